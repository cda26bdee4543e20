/*
 * Counts work down from a fixed amount and shuts at the first refusal, so even a smaller request
 * that would fit fails until Renew.
 */
#include "persistence/resources/MappingBudget.h"

MappingBudget& MappingBudget::Current() {
  static MappingBudget budget;
  return budget;
}

void MappingBudget::Renew() {
  left_ = kMaxFileWork;
  spent_ = false;
  reported_ = false;
}

bool MappingBudget::Take(std::int64_t units) {
  if (spent_ || units < 0 || units > left_) {
    spent_ = true;
    return false;
  }
  left_ -= units;
  return true;
}

bool MappingBudget::FirstRefusal() {
  if (!spent_ || reported_) return false;
  reported_ = true;
  return true;
}
