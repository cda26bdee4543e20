#pragma once

#include <memory>

#include "platform/core/World.h"
#include "platform/host/HostBridge.h"

/// Registers the application's scenes (the home scene "ChannelMain") and its built-in panel
/// templates with world, and installs bridge (may be null) as the world's host channel,
/// read at the start of every frame. The caller then loads "ChannelMain".
void RegisterApplicationScenes(engine::World& world, std::unique_ptr<engine::HostBridge> bridge);

/// On a desktop, where no host application runs: the installed host channel is wrapped in
/// the desktop's stand-in host, which answers the sign-in and scan requests with forms in
/// the window (engine::DesktopHostBridge). Call after RegisterApplicationScenes.
void InstallDesktopHost(engine::World& world);
