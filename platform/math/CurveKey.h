#pragma once

namespace engine {

/// One key of a key-framed curve: time, value and the tangents on either side.
struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

}  // namespace engine
