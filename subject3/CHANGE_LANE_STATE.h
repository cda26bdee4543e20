#pragma once

/// Sub-check indices of the lane-change item.
struct CHANGE_LANE_STATE {
  static constexpr int CHANGE_LANE_TURN_LIGHT = 0;
  static constexpr int CHANGE_LANE_TURN_LIGHT_TIME = 1;
  /// The indicator phase has finished; skipped on the checklist.
  static constexpr int CHANGE_LANE_WARNING = 2;
  static constexpr int CHANGE_LANE_ANGLE_LIMIT = 3;
  static constexpr int CHANGE_LANE_MERGEING = 4;
  static constexpr int CHANGE_LANE_NUM = 5;
};
