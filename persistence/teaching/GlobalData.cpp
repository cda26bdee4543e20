/*
 * Fills a new scene's settings with their starting values and has both school blocks set up their
 * own.
 */
#include "persistence/teaching/GlobalData.h"

// event_params gets 11 values, matching kEventParamCount; default_car and hello_speech stay 0, and
// the optional lists stay none.
GlobalData::GlobalData(bool subject3)
    : brake_min_velo(0.5f), brake_max_velo(10.0f), event_params{3.0f, 7.1f, 10.0f, 12.0f, 5.0f, 0.2f,
                                                                0.0f, 2.0f, 2.0f,  2.0f,  2.0f} {
  sky_setting.useAutoTime = false;
  sky_setting.timeLine = 11.0f;
  sky_setting.intensity = 1.5f;
  sky_setting.rayLeigh = 1.2f;
  sky_setting.exposure = 1.0f;
  sky_setting.fogParam = subject3 ? 3600.0f : 1200.0f;
  sky_setting.skyColor = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
  school2_data.InitDatas();
  school3_data.InitDatas();
}
