#pragma once

#include "platform/math/Vector3.h"

/// One key frame handed to the native road library (60 bytes when marshalled): the curve
/// parameter, the position and the two tangents, each already scaled by its strength.
struct SplineKeyFrame {
  float extra0 = 0.0f;
  float extra1 = 0.0f;
  float time = 0.0f;
  engine::Vector3 pos;
  engine::Vector3 extra_vec;
  engine::Vector3 in_tangent;
  engine::Vector3 out_tangent;

  SplineKeyFrame() = default;
  SplineKeyFrame(float time_, const engine::Vector3& pos_) : time(time_), pos(pos_) {}
};
