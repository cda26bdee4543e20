#pragma once

#include "platform/core/Behaviour.h"

/// Marks a custom-skinned widget of the panel templates. No behaviour of its own; it exists so
/// that templates naming it by type resolve.
class CustomUIBase final : public engine::Behaviour {};
