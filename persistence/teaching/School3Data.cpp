/*
 * Assigns the Subject 3 defaults, replacing the whole flag vector.
 */
#include "persistence/teaching/School3Data.h"

void School3Data::InitDatas() {
  detect_events = {true, false, false, true, true, true, true, true, true, true, true};
  total_time = 10;
  power_time = 3;
  follow_speed = 50.0f;
}
