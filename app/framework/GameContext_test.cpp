#include "app/framework/GameContext.h"

#include <gtest/gtest.h>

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

}  // namespace
