#pragma once

#include "platform/core/Behaviour.h"

/// Marks a group of buttons in the panel templates. No behaviour of its own; it exists so that
/// templates naming it by type resolve.
class ButtonGroup final : public engine::Behaviour {};
