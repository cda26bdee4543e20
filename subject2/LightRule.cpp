/*
 * Copies the car's lamps and controls into a LightsState and judges such copies against a wanted
 * lamp set. LightsOpen looks at a single state, while LightRight compares two, so its snapshot has
 * to be taken before the learner acts.
 */
#include "subject2/LightRule.h"

#include "vehicle/CarStateInfo.h"

LightsState LightRule::Read(const CarStateInfo& car) {
  LightsState state;
  // Lamps are read from the bound car's lamp controller; an unbound facade has none.
  if (!car.SelectCar) return state;
  state.NearLightOn = car.NearLightsOn();
  state.FarLightOn = car.FarLightsOn();
  state.CautionLightOn = car.CautionLightOn();
  state.DoubleLightOn = car.DoubleFlashLightsOn();
  state.LeftLightOn = car.TurnLeftLightsOn();
  state.RightLightOn = car.TurnRightLightsOn();
  state.FogLightOn = car.FogLightsOn();
  state.ClearLightOn = car.OutlineLightOn();
  state.HornPressed = car.StateCarHorn();
  state.WiperStateOn = car.StateWiper();
  state.BeltySafeOn = !car.BeltStateOff();
  return state;
}

bool LightRule::LightsOpen(int light_type, const LightsState& now, bool all_off) {
  switch (light_type) {
    // Indicator sets look at their own lamp alone, so another lamp left on does not fail them
    // here; LightRight covers wrongly touched controls for 4 and 8.
    case 4:
    case 5:
      return now.LeftLightOn;
    case 8:
    case 9:
      return now.RightLightOn;
    case 0:
      return all_off;
    default:
      break;
  }
  const auto wants = [light_type](int bit) { return (light_type & bit) != 0; };
  if (now.NearLightOn != wants(1)) return false;
  // With bit 32 the high beam may be in either state: 33 (32 + 1) needs the low beam on and
  // ignores FarLightOn, while 17 (16 + 1) fails if it is on.
  if (!wants(32) && now.FarLightOn != wants(2)) return false;
  return now.LeftLightOn == wants(4) && now.RightLightOn == wants(8) && now.ClearLightOn == wants(16) &&
         now.FogLightOn == wants(64) && now.DoubleLightOn == wants(128);
}

bool LightRule::LightRight(int light_type, const LightsState& snapshot, const LightsState& now) {
  if (light_type != 4 && light_type != 8) return true;
  // Counts a change from off to on, so a control already on in the snapshot, or switched off
  // since, is not held against the learner.
  const auto switched_on = [](bool before, bool after) { return after && before != after; };
  if (switched_on(snapshot.NearLightOn, now.NearLightOn) ||
      switched_on(snapshot.FarLightOn, now.FarLightOn) ||
      switched_on(snapshot.CautionLightOn, now.CautionLightOn)) {
    return false;
  }
  const bool other_indicator = light_type == 8 ? switched_on(snapshot.LeftLightOn, now.LeftLightOn)
                                               : switched_on(snapshot.RightLightOn, now.RightLightOn);
  if (other_indicator) return false;
  return !(switched_on(snapshot.ClearLightOn, now.ClearLightOn) ||
           switched_on(snapshot.DoubleLightOn, now.DoubleLightOn) ||
           switched_on(snapshot.WiperStateOn, now.WiperStateOn) ||
           switched_on(snapshot.HornPressed, now.HornPressed) ||
           switched_on(snapshot.FogLightOn, now.FogLightOn));
}
