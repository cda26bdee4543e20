/*
 * Numbers the start checks from 0 to 9 without gaps, so that START_STATE_NUM is both their count
 * and the size of an array indexed by them.
 */
#pragma once

/// Sub-check indices of the vehicle-start item.
struct START_STATE {
  // Lies below the first index, so it can never name a check.
  static constexpr int START_STATE_INVALID = -1;
  static constexpr int START_STATE_SAFETY_BELT = 0;
  static constexpr int START_STATE_GEAR0 = 1;
  static constexpr int START_STATE_START_ENGINE = 2;
  static constexpr int START_STATE_LEFT_LIGHT = 3;
  static constexpr int START_STATE_HORN = 4;
  static constexpr int START_STATE_GEAR1 = 5;
  static constexpr int START_STATE_HANDBRAKE = 6;
  static constexpr int START_STATE_SAFE_START = 7;
  static constexpr int START_STATE_LEFT_LIGHT_TIME = 8;
  static constexpr int START_STATE_GEAR2 = 9;
  static constexpr int START_STATE_NUM = 10;
};
