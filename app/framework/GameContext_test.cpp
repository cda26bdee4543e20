#include "app/framework/GameContext.h"

#include <gtest/gtest.h>

#include <vector>

#include "persistence/context/RuntimeContext.h"
#include "platform/base/Log.h"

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

TEST(GameContextTest, ARecordedClipMissWarnsOnceNamingTheText) {
  GameContext::teaching_audios.clear();
  GameContext::teaching_audios["挂一档"] = engine::AudioClip::Create("m1", 1, 16000, std::vector<float>(160));
  GameContext::teaching_audios["熄火了"] = nullptr;
  engine::LogCapture log;
  EXPECT_NE(GameContext::RecordedClip("挂一档"), nullptr);
  EXPECT_EQ(GameContext::RecordedClip(""), nullptr);
  EXPECT_TRUE(log.Lines().empty());
  // A text without a clip, or with an entry that never loaded, is named once per request.
  EXPECT_EQ(GameContext::RecordedClip("挂二档"), nullptr);
  EXPECT_EQ(GameContext::RecordedClip("熄火了"), nullptr);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.Lines()[0].text, "no voice clip for \"挂二档\"");
  EXPECT_EQ(log.Lines()[1].text, "no voice clip for \"熄火了\"");
  GameContext::teaching_audios.clear();
}

}  // namespace
