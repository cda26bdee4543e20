#pragma once

/// The driver's lamp inputs that the light controls write and the lamps read.
struct LightsInput {
  bool turnLeftLightsInput = false;
  bool turnRightLightsInput = false;
  bool doubleFlashLightsInput = false;
  bool fogLightsInput = false;
  bool beltSafeInput = false;
  bool farLightsInput = false;
  bool nearLightsInput = false;
  bool outlineLightInput = false;
  bool cautionLightInput = false;
  bool light_enable = false;
};
