#include "app/framework/GameContext.h"

#include <gtest/gtest.h>

#include "app/framework/SubjectInfo.h"
#include "app/services/SubjectInformation.h"
#include "persistence/context/RuntimeContext.h"

namespace {

using DataType::GearMode;

TEST(GameContextTest, SetSelectCarFollowsTheVehicleTable) {
  struct Case {
    int vehicle;
    bool automatic_asked;
    bool automatic;
    const char* engine_cfg;
    GearMode gears_mode;  // for vehicle 20003; others keep the previous value
  };
  const Case cases[] = {
      {20003, true, false, "manual_slow", GearMode::SlowSpeed},
      {20003, false, false, "manual_gear", GearMode::HighSpeed},
      {20001, true, true, "auto_gear", GearMode::HighSpeed},
      {20001, false, false, "manual_gear", GearMode::HighSpeed},
  };
  std::vector<std::pair<int, bool>> told;
  GameContext::ClearSelectCarListeners();
  GameContext::AddSelectCarListener(
      [&](int selcar_id, bool automatic) { told.emplace_back(selcar_id, automatic); });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.vehicle) + (c.automatic_asked ? " automatic" : " manual"));
    GameContext::SetSelectCar(c.vehicle, c.automatic_asked);
    EXPECT_EQ(GameContext::VehicleID, std::to_string(c.vehicle));
    EXPECT_EQ(GameContext::Automatic, c.automatic);
    EXPECT_EQ(GameContext::EngineCfg, c.engine_cfg);
    EXPECT_EQ(GameContext::GearsMode(), c.gears_mode);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), std::make_pair(c.vehicle - 20000, c.automatic));
    EXPECT_EQ(RuntimeContext::selcar_id, c.vehicle - 20000);
  }
  GameContext::ClearSelectCarListeners();
  EXPECT_FALSE(GameContext::LoadCarAuto());
}

TEST(SubjectInfoTest, CardsOtherThanSubjectTwoRunAsSubjectThree) {
  struct Case {
    std::uint8_t st;
    std::uint8_t ie;
    DataType::SubjectType type;
    bool exam;
  };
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
    EXPECT_EQ(info.subject_type, c.type) << int(c.st);
    EXPECT_EQ(info.isExam, c.exam) << int(c.st);
  }
}

}  // namespace
