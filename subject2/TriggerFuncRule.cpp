/*
 * Turns measured distances into verdicts for a trigger function, keeping nothing between calls. A
 * function without a rule here ends as not reached or not violated.
 */
#include "subject2/TriggerFuncRule.h"

#include <cmath>

#include "persistence/teaching/DistanceOption.h"
#include "persistence/teaching/TriggerCond.h"

TriggerCond& TriggerFuncRule::Condition(std::shared_ptr<TriggerCond>& slot) {
  if (!slot) slot = std::make_shared<TriggerCond>();
  return *slot;
}

bool TriggerFuncRule::PriorReached(TriggerFunc func, float ahead_m, float driven_m, float distance_m) {
  switch (func) {
    case TriggerFunc::LessThan:
      // The limit itself counts, and so does a region already behind (negative ahead_m). The
      // driven distance below must exceed its limit.
      return ahead_m <= distance_m;
    case TriggerFunc::BiggerThan:
      return driven_m > distance_m;
    default:
      return false;
  }
}

TriggerFuncRule::StateVerdict TriggerFuncRule::DistanceState(
    TriggerFunc func, float d_cm, float distance_cm,
    std::span<const std::shared_ptr<DistanceOption>> options) {
  StateVerdict verdict;
  const int count = static_cast<int>(options.size());
  if (func == TriggerFunc::BiggerThan) {
    if (options.empty()) {
      verdict.violated = d_cm > distance_cm;
      return verdict;
    }
    // Scanning down from the largest makes the first match the largest one exceeded: options 30,
    // 60, 90 at 70 cm give index 1.
    for (int i = count - 1; i >= 0; --i) {
      const auto& option = options[static_cast<std::size_t>(i)];
      if (option && option->distance < d_cm) return {true, i};
    }
    return verdict;
  }
  if (func == TriggerFunc::LessThan) {
    if (options.empty()) {
      verdict.violated = d_cm > 0.0f && d_cm < distance_cm;
      return verdict;
    }
    // Unlike the case without options, a region behind counts too: options 30, 60 at -40 cm give
    // index 1.
    const float magnitude = std::fabs(d_cm);
    for (int i = 0; i < count; ++i) {
      const auto& option = options[static_cast<std::size_t>(i)];
      if (option && option->distance > magnitude) return {true, i};
    }
  }
  return verdict;
}
