#pragma once

/// Sub-check indices of the straight-line item.
struct STRAIGHT_LINE_STATE {
  static constexpr int STEER_ANGLE = 0;
  static constexpr int SPEED = 1;
  static constexpr int CAR_OFFSET = 2;
  static constexpr int STRAIGHT_LINE_NUM = 3;
};
