/*
 * Tests for an empty list first, since front() needs an entry.
 */
#include "persistence/teaching/SubjectData.h"

std::shared_ptr<SubjectField> SubjectData::GetFirstField() const {
  return subject_fields.empty() ? nullptr : subject_fields.front();
}
