/*
 * Holds the current teaching configuration and works on its optional lists. Two local templates do
 * the list work, each given a lambda that picks the id out of a condition: FindBy serves the two
 * lookups, and DropUnbound serves ValidateOnReload. Both treat a list that is none as having no
 * entries.
 */
#include "persistence/teaching/TeachingData.h"

#include "persistence/context/RuntimeContext.h"

namespace {

std::shared_ptr<TeachingData>& Current() {
  static std::shared_ptr<TeachingData> instance;
  return instance;
}

bool EntityExists(std::int32_t id) {
  // With no lookup function set, every id counts as gone, so it must be set before
  // ValidateOnReload, which would otherwise empty all three lists.
  return RuntimeContext::GetEntityByID && RuntimeContext::GetEntityByID(id, false) != nullptr;
}

// Walks from the end so that removals keep the remaining indices valid.
template <class List, class Key>
void DropUnbound(std::optional<List>& list, Key key) {
  if (!list) return;
  for (auto i = list->size(); i-- > 0;) {
    auto& condition = (*list)[i];
    if (EntityExists(key(condition))) continue;
    // Has to come before the erase, which ends the life of the element this reference names.
    condition.NotifyRemove();
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
  }
}

template <class List, class Key, class Record>
int FindBy(const std::optional<List>& list, std::int32_t id, Key key, Record& out) {
  if (!list) return -1;
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (key((*list)[i]) == id) {
      out = (*list)[i];
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

const std::shared_ptr<TeachingData>& TeachingData::Instance() {
  if (!Current()) Current() = std::make_shared<TeachingData>();
  return Current();
}

void TeachingData::SetInstance(std::shared_ptr<TeachingData> data) {
  Current() = std::move(data);
}

void TeachingData::InitMembers() {
  version = -1;
  position_mark = 0;
  total_score = 100;
  pass_score = 80;
  total_time = 60.0f;
  // Replaces a list that is already there, so calling this on a filled configuration drops its
  // subjects.
  subjects.emplace();
  subjects->reserve(5);
}

std::shared_ptr<SubjectData> TeachingData::GetFirstSubject() const {
  return subjects && !subjects->empty() ? subjects->front() : nullptr;
}

int TeachingData::GetLookCondByID(std::int32_t id, LookingCond2& out) const {
  return FindBy(
      look_conditions, id, [](const LookingCond2& c) { return c.start_trigger; }, out);
}

int TeachingData::GetBrakingCondByID(std::int32_t id, BrakingCond& out) const {
  return FindBy(
      braking_conditions, id, [](const BrakingCond& c) { return c.trigger; }, out);
}

void TeachingData::ValidateOnReload() {
  DropUnbound(look_conditions, [](const LookingCond2& c) { return c.start_trigger; });
  DropUnbound(braking_conditions, [](const BrakingCond& c) { return c.trigger; });
  DropUnbound(weather_conditions, [](const WeatherCond& c) { return c.trigger; });
}
