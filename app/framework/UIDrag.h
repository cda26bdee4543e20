#pragma once

#include "platform/core/Behaviour.h"

/// Marks a draggable object of the panel templates. No behaviour of its own: drags are
/// handled by the widgets and listeners on the same object.
class UIDrag final : public engine::Behaviour {};
