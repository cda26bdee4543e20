#pragma once

#include "platform/core/Behaviour.h"

/// Marks the feedback object of the panel templates shown for a correct operation. No
/// behaviour of its own; it exists so that templates naming it by type resolve.
class CorrectUI final : public engine::Behaviour {};
