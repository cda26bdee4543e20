#pragma once

#include "vehicle/controls/InputControl.h"

/// The far/near light control of the driving panel: a plain on-screen control with the
/// base's press, ramp and release, and nothing of its own. The named input table does not
/// register it, so no key reads it.
class FarNearControl final : public InputControl {};
