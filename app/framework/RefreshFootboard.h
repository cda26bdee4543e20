#pragma once

#include "platform/core/Behaviour.h"

/// Marks the footboard object of the scene templates. No behaviour of its own; it exists so
/// that templates naming it by type resolve.
class RefreshFootboard final : public engine::Behaviour {};
