#pragma once

#include "platform/core/Behaviour.h"

/// Marks an object of the panel templates that reacts to hovering. No behaviour of its own:
/// enter and exit are handled by the widgets and listeners on the same object.
class UIHover final : public engine::Behaviour {};
