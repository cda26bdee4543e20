#pragma once

#include "platform/core/Component.h"

/// Kept on the driver model; carries nothing and does nothing.
class HumanHandIK : public engine::Component {};
