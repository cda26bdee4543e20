#pragma once

#include "platform/core/Behaviour.h"

/// Marks a clickable object of the panel templates. No behaviour of its own: clicks are
/// handled by the widgets and listeners on the same object.
class UIClick final : public engine::Behaviour {};
