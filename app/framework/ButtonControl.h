#pragma once

#include "platform/core/Behaviour.h"

/// Marks a button of the panel templates. No behaviour of its own; it exists so that
/// templates naming it by type resolve.
class ButtonControl final : public engine::Behaviour {};
