#pragma once

#include "platform/core/Behaviour.h"

/// Marks an object of the panel templates as left out of pointer handling. No behaviour of its
/// own; it exists so that templates naming it by type resolve.
class UIIgnore final : public engine::Behaviour {};
