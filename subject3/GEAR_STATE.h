/*
 * Numbers the slots from 0 without gaps, so a slot added in between shifts those after it, and the
 * last constant must stay one above the highest index.
 */
#pragma once

/// Sub-check indices of the gear-change item.
struct GEAR_STATE {
  static constexpr int GEAR_STATE_GEAR_WARNING = 0;
  static constexpr int GEAR_STATE_GEAR_CHANGE0 = 1;
  static constexpr int GEAR_STATE_GEAR_CHANGE1 = 2;
  static constexpr int GEAR_STATE_GEAR_CHANGE2 = 3;
  static constexpr int GEAR_STATE_GEAR_CHANGE3 = 4;
  static constexpr int GEAR_STATE_GEAR_CHANGE4 = 5;
  static constexpr int GEAR_STATE_GEAR_CHANGE5 = 6;
  static constexpr int GEAR_STATE_INTERNAL = 7;
  static constexpr int GEAR_STATE_MAX_COUNT = 8;
  static constexpr int GEAR_STATE_NUM = 9;
};
