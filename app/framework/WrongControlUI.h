#pragma once

#include "platform/core/Behaviour.h"

/// Marks the wrong-operation feedback object of the panel templates. No behaviour of its own;
/// it exists so that templates naming it by type resolve.
class WrongControlUI final : public engine::Behaviour {};
