#pragma once

#include <functional>

#include "subject3/Subject3ActionNormal.h"

class TriggerCheck;

/// The whole-course route error of the items that watch the car's route (lane change,
/// overtaking, U-turn, crossing turns) and the walk over the assist triggers they share.
class RouteWatch {
 public:
  /// Route-error kind of the whole-course list.
  static constexpr int kRouteErrorKind = 14;

  /// Counts the route error and shows it once on the whole-course list, when the settings
  /// deduct for route errors; true when it was counted. Safe without a session.
  static bool Record(const Subject3ActionNormal& item);
  /// Calls visit(trigger, type) for each assist trigger of the registry, in registry order,
  /// that still exists and carries a trigger region. visit answers false to stop the walk.
  static void ForEachAssist(const Subject3ActionNormal::TriggerMap& assist,
                            const std::function<bool(TriggerCheck& trigger, int type)>& visit);
  /// The same for the centre-line triggers ("道路中线", type 23) only.
  static void ForEachCentreLine(const Subject3ActionNormal::TriggerMap& assist,
                                const std::function<bool(TriggerCheck& line)>& visit);
};
