#pragma once

#include "platform/core/Behaviour.h"

/// Marks the black cover image of the panel templates. No behaviour of its own; it exists so
/// that templates naming it by type resolve.
class BlackMask final : public engine::Behaviour {};
