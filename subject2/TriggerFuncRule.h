#pragma once

#include <memory>
#include <span>

#include "persistence/teaching/TeachingEnums.h"

struct DistanceOption;
struct TriggerCond;

/// How each trigger function judges a measured distance. Completion and state distances
/// are centimetres (the signed distance to the region along the part's direction times
/// 100: positive while the region lies ahead); prior-condition distances are metres.
class TriggerFuncRule {
 public:
  /// Half-widths of the stop window of a Near condition: how far past the line and short
  /// of it a stop still counts, before the condition's own tolerance widens both.
  static constexpr float kNearPastCm = 33.0f;
  static constexpr float kNearShortCm = 35.0f;

  /// The condition in slot; a record read from a file may lack one, which is judged as an
  /// empty condition (created in place).
  static TriggerCond& Condition(std::shared_ptr<TriggerCond>& slot);

  /// BiggerThan completion: the point has passed the region by more than distance_cm.
  [[nodiscard]] static bool PassedBy(float d_cm, float distance_cm) { return d_cm < -distance_cm; }
  /// Near completion: within the window from 33 cm past to 35 cm short, each widened by
  /// tolerance_cm.
  [[nodiscard]] static bool InNearWindow(float d_cm, float tolerance_cm) {
    return d_cm >= -kNearPastCm - tolerance_cm && d_cm <= tolerance_cm + kNearShortCm;
  }
  /// Near failure: beyond the far edge of the window.
  [[nodiscard]] static bool PastNearWindow(float d_cm, float tolerance_cm) {
    return d_cm < -kNearPastCm - tolerance_cm;
  }
  /// Prior condition: LessThan when the region is at most distance_m ahead; BiggerThan when
  /// more than distance_m has been driven in the step; the other functions never.
  [[nodiscard]] static bool PriorReached(TriggerFunc func, float ahead_m, float driven_m, float distance_m);
  /// Stop-line deduction of a parking stop: farther than half of tolerance_min either way.
  [[nodiscard]] static bool OffStopLine(float d_cm, float tolerance_min_cm) {
    return d_cm > tolerance_min_cm / 2.0f || d_cm < -tolerance_min_cm / 2.0f;
  }

  /// The verdict of a distance state.
  struct StateVerdict {
    bool violated = false;
    /// Index of the exceeded option in the options given; -1 for none.
    int option = -1;
  };
  /// A BiggerThan or LessThan state at d_cm. options must be sorted by ascending distance; null entries
  /// never match.
  /// Without options: BiggerThan is violated beyond distance_cm, LessThan while the region
  /// lies ahead closer than distance_cm. With options, BiggerThan reports the largest option
  /// below d_cm, LessThan the smallest option above |d_cm|. Other functions: not violated.
  [[nodiscard]] static StateVerdict DistanceState(TriggerFunc func, float d_cm, float distance_cm,
                                                  std::span<const std::shared_ptr<DistanceOption>> options);
};
