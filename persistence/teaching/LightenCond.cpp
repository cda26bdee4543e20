/*
 * Gives a lamp step its defaults and sorts and names its lamp bit set; the class methods build on
 * two local helpers.
 */
#include "persistence/teaching/LightenCond.h"

namespace {

bool IsSingle(std::int32_t type) {
  switch (type) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
    case 64:
    case 128:
      return true;
    default:
      return false;
  }
}

// The default branch stands for 128, so callers must check with IsSingle first.
std::string SingleLightName(std::int32_t type) {
  switch (type) {
    case 1:
      return "近光灯";
    case 2:
      return "远光灯";
    case 4:
      return "左转灯";
    case 8:
      return "右转灯";
    case 16:
      return "示廓灯";
    case 32:
      return "远近交替灯";
    case 64:
      return "雾灯";
    default:
      return "双闪灯";
  }
}

}  // namespace

// Leaves completed, need_horn, close_trigger and when_light as they were.
void LightenCond::Reset() {
  light_type = 0;
  act_score = 10;
  speech_id = 0;
  keep_time = 3.0f;
  delay_time = 0.0f;
  light_event = LightEvent::打开;
}

bool LightenCond::isTurnLight() const {
  return light_type == 4 || light_type == 5 || light_type == 8 || light_type == 9;
}

bool LightenCond::IsSingleLight() const {
  return IsSingle(light_type);
}

std::string LightenCond::GetLightName() const {
  std::int32_t type = light_type;
  if (!IsSingle(type)) {
    if (type == 0) return "关闭所有灯光";
    // Drops the low beam: 5 becomes 4 and is named 左转灯, while 6 stays 6, two lamps, and gives
    // 灯光组合.
    type &= ~1;
  }
  return IsSingle(type) ? SingleLightName(type) : std::string("灯光组合");
}
