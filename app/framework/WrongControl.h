#pragma once

#include "platform/core/Behaviour.h"

/// Marks a control of the templates that shows a wrong operation. No behaviour of its own; it
/// exists so that templates naming it by type resolve.
class WrongControl final : public engine::Behaviour {};
