#pragma once

/// One key of a height curve: time, value and the slopes on either side.
struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inSlope = 0.0f;
  float outSlope = 0.0f;
};
