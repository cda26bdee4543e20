#pragma once

#include "platform/core/Behaviour.h"

/// Marks an object of a video layout; it has no behaviour of its own.
class AutoVideoPlayer final : public engine::Behaviour {};
