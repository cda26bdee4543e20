#pragma once

#include <cstdint>

/// The speech id range in which new ids are handed out.
enum class Scenerio : std::int32_t {
  TeachNormal = 0,  // 200001 to 299999: teaching file and Subject 3 configuration texts
  TeachExtra = 1,   // 300001 to 399999: light-exam configuration texts
  SceneShared = 2,  // above 400000: scene file texts
};
