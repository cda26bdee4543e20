#pragma once

/// Sub-check indices of the overtaking item.
struct OVERTAKE_STATE {
  static constexpr int LEFT_LIGHT = 0;
  static constexpr int LEFT_LIGHT_TIME = 1;
  /// The left indicator has been judged; skipped on the checklist.
  static constexpr int LEFT_WARNING = 2;
  static constexpr int LEFT_ANGLE = 3;
  static constexpr int MERGE_LEFT = 4;
  static constexpr int RIGHT_LIGHT = 5;
  static constexpr int RIGHT_LIGHT_TIME = 6;
  static constexpr int VALID_DISTANCE = 7;
  static constexpr int SPEED_LIMIT = 8;
  /// The speed in the left lane has been judged; skipped on the checklist.
  static constexpr int RIGHT_WARNING = 9;
  static constexpr int RIGHT_ANGLE = 10;
  static constexpr int MERGE_RIGHT = 11;
  static constexpr int OVERTAKE_STATE_NUM = 12;
};
