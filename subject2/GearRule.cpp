/*
 * Both methods switch on a step's target code, but PointsTheWay checks the direction of travel
 * while IsTarget compares the exact gear index for codes 0, 1 and 3.
 */
#include "subject2/GearRule.h"

bool GearRule::PointsTheWay(int target_gear, bool automatic, int gear, int lever) {
  switch (target_gear) {
    case 0:
    case 1:
    case 2:
      return automatic ? lever == kLeverD : gear > kNeutral;
    case 3:
      return automatic ? lever == kLeverR : gear == kReverse;
    default:
      return false;
  }
}

bool GearRule::IsTarget(int target_gear, bool automatic, int gear, std::string& remind) {
  switch (target_gear) {
    case 0:
      // The automatic flag changes only the wording: gear index 2 passes here and fails target 1
      // with either gearbox.
      remind = automatic ? "请保持前进挡行驶" : "请保持一挡行驶";
      return gear == kFirst;
    case 1:
      remind = automatic ? "请保持前进挡行驶" : "请保持二挡行驶";
      return gear == kSecond;
    case 2:
      remind = "请保持前进挡行驶";
      return gear > kNeutral;
    case 3:
      remind = "请保持倒挡行驶";
      return gear == kReverse;
    default:
      return true;
  }
}
