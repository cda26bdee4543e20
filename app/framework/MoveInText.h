#pragma once

#include "platform/core/Behaviour.h"

/// Marks a text of the panel templates that slides in. No behaviour of its own; it exists so
/// that templates naming it by type resolve.
class MoveInText final : public engine::Behaviour {};
