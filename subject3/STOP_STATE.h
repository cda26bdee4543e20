/*
 * Numbers the stopping checks from 0 to 10 without gaps; STOP_STATE_NUM is their count and one
 * past the last index, so a new check must raise it.
 */
#pragma once

/// Sub-check indices of the pull-over and final-stop items.
struct STOP_STATE {
  static constexpr int STATE_RIGHT_LIGHT = 0;
  static constexpr int RIGHT_LIGHT_TIME = 1;
  static constexpr int STATE_SIDELINE_DIST = 2;
  static constexpr int STATE_WITH_GEAR0 = 3;
  static constexpr int STATE_HANDBRAKE = 4;
  static constexpr int STATE_CLOSE_RIGHT = 5;
  static constexpr int STATE_FLAMEOUT = 6;
  static constexpr int STATE_START_TIP = 7;
  static constexpr int STATE_LEFT_LIGHT = 8;
  static constexpr int LEFT_LIGHT_TIME = 9;
  static constexpr int STATE_GEAR_AGAIN = 10;
  static constexpr int STOP_STATE_NUM = 11;
};
