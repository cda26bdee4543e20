#include "persistence/teaching/TeachingState.h"

TeachingState::TeachingState()
    : remind_times(2), remind_interval(2.0f), condition(std::make_shared<TriggerCond>()) {
  condition->distance = 30.0f;
  condition->reset_pos = 1;
}
