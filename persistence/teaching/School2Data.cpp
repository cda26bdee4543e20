/*
 * Fills the Subject 2 settings by plain assignment, so a repeated call overwrites earlier edits to
 * those fields, while practice_cond.check_belty is not assigned and keeps its value.
 */
#include "persistence/teaching/School2Data.h"

void School2Data::InitDatas() {
  practice_cond.enable_playback = true;
  practice_cond.show_look_assist = true;
  light_auto_off = false;
  steer_angle = 75.0f;
  slip_min_dis = 10.0f;
  slip_max_dis = 30.0f;
  show_result_time = 5.0f;
  start_delay_time = 1.0f;
  stop_check_time = 2.0f;
  min_start_velo = 0.1f;
  min_stop_velo = 0.01f;
  min_stop_time = 2.0f;
  light_off_time = 10.0f;
  light_off_dis = 10.0f;
  stall_score = 10;
  stop_score = 5;
  slip_score = 5;
  brake_score = 10;
}
