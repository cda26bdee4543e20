/*
 * Runs ForCard over a table of st and ie pairs and compares both fields of the resulting record.
 */
#include "app/services/SubjectInfo.h"

#include <gtest/gtest.h>

#include "app/services/SubjectInformation.h"

namespace {

TEST(SubjectInfoTest, CardsOtherThanSubjectTwoRunAsSubjectThree) {
  struct Case {
    std::uint8_t st;
    std::uint8_t ie;
    DataType::SubjectType type;
    bool exam;
  };
  // The last row covers both fallbacks at once: st 1 is not 2, and ie 2 is not 1.
  const Case cases[] = {
      {2, 1, DataType::SubjectType::Subject2, true},
      {3, 0, DataType::SubjectType::Subject3, false},
      {4, 1, DataType::SubjectType::Subject3, true},  // the light-use exam
      {1, 2, DataType::SubjectType::Subject3, false},
  };
  for (const Case& c : cases) {
    SubjectInformation card;
    card.st = c.st;
    card.ie = c.ie;
    const SubjectInfo info = SubjectInfo::ForCard(card);
    // The cast prints the failing st as a number; a std::uint8_t would be streamed as a character.
    EXPECT_EQ(info.subject_type, c.type) << int(c.st);
    EXPECT_EQ(info.isExam, c.exam) << int(c.st);
  }
}

}  // namespace
