/*
 * Gives bounds-checked access to a settings group's rows and resets the group.
 */
#include "subject3/RoadEditSubject.h"

RoadEditSubject::RoadEditSubject() {
  Clear();
}

const RoadEditUnitInfo* RoadEditSubject::Row(std::size_t index) const {
  return index < m_UnitList.size() ? m_UnitList[index].get() : nullptr;
}

void RoadEditSubject::Clear() {
  // Rows are shared pointers, so any other holder sees its row zeroed too.
  for (const auto& row : m_UnitList) {
    if (row) row->Clear();
  }
  m_SubjectName.clear();
  m_UnitList.clear();
}
