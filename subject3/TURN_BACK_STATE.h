/*
 * Gives the U-turn sub-checks consecutive integers from 0 to 8, usable directly as list indices.
 * TURN_BACK_NUM is their count, so it must stay last.
 */
#pragma once

/// Sub-check indices of the U-turn item.
struct TURN_BACK_STATE {
  static constexpr int MAX_GEAR_LIMIT = 0;
  static constexpr int TURN_BACK_LIGHT = 1;
  static constexpr int TURN_LIGHT_TIME = 2;
  static constexpr int MAX_BRAKE_DIST = 3;
  static constexpr int NEED_CAR_HORN = 4;
  static constexpr int NEED_STOP_CAR = 5;
  static constexpr int TURN_BACK_OUTSIDE = 6;
  static constexpr int MIN_SPEED_LIMIT = 7;
  static constexpr int TURN_LIMIT_SPEED = 8;
  static constexpr int TURN_BACK_NUM = 9;
};
