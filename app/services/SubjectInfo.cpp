/*
 * Builds a session record from a card's numbers; even an untouched card, st 0 and ie 0, yields
 * Subject3 practice.
 */
#include "app/services/SubjectInfo.h"

#include "app/services/SubjectInformation.h"

SubjectInfo SubjectInfo::ForCard(const SubjectInformation& card) {
  SubjectInfo info;
  info.subject_type = card.st == 2 ? DataType::SubjectType::Subject2 : DataType::SubjectType::Subject3;
  info.isExam = card.ie == 1;
  return info;
}
