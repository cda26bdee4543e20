#pragma once

#include "platform/core/Behaviour.h"

/// Component of the scene set-up without fields or operations; it exists so that scenes and
/// templates naming it by type resolve.
class MobileClient final : public engine::Behaviour {};
