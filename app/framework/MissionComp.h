#pragma once

#include "platform/core/Behaviour.h"

/// Marks a mission row of the panel templates. No behaviour of its own; it exists so that
/// templates naming it by type resolve.
class MissionComp final : public engine::Behaviour {};
