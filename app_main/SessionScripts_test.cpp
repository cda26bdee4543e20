// The shipped input scripts (content/scripts/) played through the whole application on our
// built school, from a first start to the result screen, and the script format itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/framework/GameContext.h"
#include "app_main/testing/InputScript.h"
#include "app_main/testing/ScriptDriver.h"
#include "app_main/testing/SessionPlayer.h"
#include "hud/SummaryPanel.h"
#include "platform/base/Log.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/SteerControl.h"

namespace {

namespace fs = std::filesystem;
using scripttest::InputScript;
using scripttest::ScriptLine;
using scripttest::SessionPlayer;

const fs::path kSchool = DF_SCHOOL_OUT;
const fs::path kScripts = fs::path(DF_SOURCE_DIR) / "content/scripts";

TEST(InputScript, ParsesEveryActionAndWritesItBack) {
  const std::string text =
      "# a tap, a second finger, a host message and a wait\n"
      "t=0.5 host 2,learner,token,0\n"
      "t=1.20 down 960 540   # on the button\n"
      "t=1.24 move#1 900.5 500\n"
      "t=1.40 up\n"
      "wait \"科目二\" 20\n"
      "t=0 up#1 10 20\n"
      "t=3 end\n";
  std::string error;
  const auto script = InputScript::Parse(text, error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->lines.size(), 7u);
  EXPECT_EQ(script->lines[0].kind, ScriptLine::Kind::Host);
  EXPECT_EQ(script->lines[0].text, "2,learner,token,0");
  EXPECT_EQ(script->lines[1].kind, ScriptLine::Kind::Down);
  EXPECT_FLOAT_EQ(script->lines[1].y, 540.0f);
  EXPECT_EQ(script->lines[2].pointer, 1);
  EXPECT_FALSE(script->lines[3].has_position);
  EXPECT_EQ(script->lines[4].text, "科目二");
  EXPECT_DOUBLE_EQ(script->lines[4].timeout_s, 20.0);
  EXPECT_DOUBLE_EQ(script->lines[5].time_s, 0.0);  // times restart after a wait

  const auto again = InputScript::Parse(script->Write(), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->Write(), script->Write());
}

TEST(InputScript, RejectsMalformedLinesWithTheirNumber) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"t=1 down 10\n", "line 1: expected two coordinates"},
      {"t=2 up\nt=1 up\n", "line 2: time goes back"},
      {"t=-1 up\n", "line 1: bad time"},
      {"t=nan up\n", "line 1: bad time"},
      {"t=1 jump 1 2\n", "line 1: unknown action \"jump\""},
      {"t=1 down#12 1 2\n", "line 1: bad pointer id"},
      {"t=1 down 1e9 2\n", "line 1: expected two coordinates"},
      {"wait 科目二\n", "line 1: wait needs a quoted text"},
      {"wait \"\"\n", "line 1: wait needs a non-empty quoted text"},
      {"down 1 2\n", "line 1: expected \"t=\" or \"wait\""},
      {"t=1 host\n", "line 1: host without a message"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::string error;
  EXPECT_FALSE(InputScript::Parse(std::string(InputScript::kMaxBytes + 1, ' '), error));
}

/// What a shipped script must end in.
struct Expected {
  const char* script;
  /// Texts on screen at the script's end (each contained in one visible text).
  std::vector<std::string> shown;
  /// Texts of the result screen; empty when the script ends before one.
  std::vector<std::string> rows;
  /// The uploaded score; -1 when the session uploads nothing.
  int score = -1;
};

bool Contains(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&part](const std::string& text) { return text.find(part) != std::string::npos; });
}

/// The value of key in a form-encoded body; "(none)" when absent.
std::string FormField(const std::string& body, const std::string& key) {
  std::size_t at = 0;
  while (at <= body.size()) {
    const std::size_t end = std::min(body.find('&', at), body.size());
    const std::string pair = body.substr(at, end - at);
    if (pair.rfind(key + "=", 0) == 0) return pair.substr(key.size() + 1);
    at = end + 1;
  }
  return "(none)";
}

/// What a session asked to speak without a recorded clip (texts and speech ids), once each,
/// a line each; empty when every prompt was heard.
std::string MissingClips(const engine::LogCapture& log) {
  const std::string mark = GameContext::kNoVoiceClip;
  std::vector<std::string> missing;
  for (const engine::LogCapture::Line& line : log.Lines()) {
    const std::size_t at = line.text.find(mark);
    if (at == std::string::npos) continue;
    std::string what = line.text.substr(at + mark.size());
    if (std::find(missing.begin(), missing.end(), what) == missing.end()) missing.push_back(std::move(what));
  }
  std::string lines;
  for (const std::string& what : missing) lines += "\n  " + what;
  return lines;
}

class ShippedScript : public ::testing::TestWithParam<Expected> {};

TEST_P(ShippedScript, EndsWhereItWasRecorded) {
  const Expected& expected = GetParam();
  // The school is part of the default build: a missing one is a broken build, not a skip.
  ASSERT_TRUE(SessionPlayer::SchoolBuilt(kSchool)) << "our school is not built in " << kSchool;
  std::string error;
  const auto script = InputScript::Load((kScripts / expected.script).string(), error);
  ASSERT_TRUE(script) << error;

  // Every prompt of the session must be heard: a request without a clip fails the script.
  const engine::LogCapture log;
  SessionPlayer player(kSchool);
  ASSERT_TRUE(player.Play(*script, error)) << error;
  const std::string missing = MissingClips(log);
  EXPECT_TRUE(missing.empty()) << "spoken without a voice clip:" << missing;
  const std::vector<std::string> visible = player.VisibleTexts();
  for (const std::string& text : expected.shown)
    EXPECT_TRUE(Contains(visible, text)) << text << " not in " << ::testing::PrintToString(visible);
  const std::vector<std::string> result = player.ResultTexts();
  EXPECT_EQ(result.empty(), expected.rows.empty()) << ::testing::PrintToString(result);
  for (const std::string& row : expected.rows)
    EXPECT_TRUE(Contains(result, row)) << row << " not in " << ::testing::PrintToString(result);
  const auto uploads = player.Uploads();
  if (expected.score < 0) {
    EXPECT_TRUE(uploads.empty());
    return;
  }
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(FormField(uploads.front().body, "score"), std::to_string(expected.score)) << uploads.front().body;
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, ShippedScript,
    ::testing::ValuesIn(std::vector<Expected>{
        // Lesson A from the first start: belt, brake and engine, up to the gear prompt.
        {"lesson_a_start.txt", {"挂一档", "计分：100"}, {}, -1},
        // A Subject 2 practice entered from the menu, the car started and waiting.
        {"subject2_practice_start.txt", {"计分：100", "暂停"}, {}, -1},
        // The right-angle turn driven clean to the result screen.
        {"subject2_right_angle_clean.txt", {}, {"直角转弯", "再来一次", "返回菜单"}, 100},
        // A first attempt on the inner edge line costs the whole score; the car is put back
        // and the second attempt is driven to the end.
        {"subject2_right_angle_failed.txt", {"计分：0"}, {"直角转弯", "再来一次"}, 0},
        // The route practice from the vehicle start into its straight-line item.
        {"subject3_route_start.txt", {"前方直线行驶，请保持直线行驶", "保持方向稳定"}, {}, -1},
    }),
    [](const ::testing::TestParamInfo<Expected>& param_info) {
      std::string name = fs::path(param_info.param.script).stem().string();
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// ---- making the shipped scripts -------------------------------------------------------------

/// From the first start to home, signed in by the host; the guided tutorial skipped unless
/// keep_tutorial.
void ReachHome(SessionPlayer& player, bool keep_tutorial) {
  ASSERT_TRUE(player.WaitFor("欢迎使用", 60));
  player.Advance(2.5);  // the loading panel fades out
  player.SendHost("2,learner,token,0");
  player.Advance(0.5);
  if (!keep_tutorial) {
    ASSERT_TRUE(player.Tap("跳过引导"));
    player.Advance(0.5);
  }
}

/// From home into the driving session of the Subject 2 practice card, the car started.
void EnterSubject2Practice(SessionPlayer& player, const std::string& card) {
  ReachHome(player, false);
  ASSERT_TRUE(player.Tap("科目二"));
  ASSERT_TRUE(player.WaitFor(card));
  player.Advance(1.0);
  ASSERT_TRUE(player.Tap(card));
  ASSERT_TRUE(player.WaitFor("开始练习"));
  player.Advance(1.0);
  ASSERT_TRUE(player.Tap("开始练习"));
  ASSERT_TRUE(player.WaitFor("计分：100", 30));
  player.Advance(10.0);
  scripttest::ScriptDriver(player).StartTheCar();
}

/// Clutch down, first gear, handbrake off, brake let go, clutch eased up: the car creeps off.
void MoveOff(scripttest::ScriptDriver& driver) {
  driver.ClutchDown();
  driver.Gear(GearsControl::kManualFirst);
  driver.ToggleHandbrake();
  driver.Brake(false);
  driver.ClutchUp(2.0);
}

std::string ScriptMakerWhere() {
  const engine::Vector3 front = CarStateInfo::Instance->FrontPoint();
  return "front at x " + std::to_string(front.x) + " z " + std::to_string(front.z);
}

void Save(const SessionPlayer& player, const std::string& name) {
  const char* out = std::getenv("DF_RECORD_SCRIPTS");
  std::ofstream(fs::path(out) / name, std::ios::binary)
      << "# Recorded by session_scripts_tests --gtest_filter=ScriptMaker.* with DF_RECORD_SCRIPTS set.\n"
      << player.Recorded().Write();
}

/// The recorder: writes the shipped scripts into $DF_RECORD_SCRIPTS (content/scripts/ to
/// refresh them) by driving the application against its visible widgets and the car's state.
class ScriptMaker : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DF_RECORD_SCRIPTS") == nullptr || !SessionPlayer::SchoolBuilt(kSchool))
      GTEST_SKIP() << "set DF_RECORD_SCRIPTS";
  }
};

/// The right-angle turn of our field, driven clean: up the lane left of its centre (118.25 to
/// 121.75), the wheel turned full right with the front at z 8.5 (the car's wide sweep keeps its
/// outer wheels off the outer edge line at z 11 and its inner ones clear of the inner corner),
/// steered along the new lane once within 20° of it, on over its end line (x 128).
void TurnTheRightAngle(SessionPlayer& player, scripttest::ScriptDriver& driver) {
  const auto done = [&player] { return !player.ResultTexts().empty(); };
  ASSERT_TRUE(driver.DriveTo(119.5f, 8.5f, 0.3f, 30.0, done)) << ScriptMakerWhere();
  for (int frame = 0; frame < 1500 && !done(); ++frame) {
    if (CarStateInfo::Instance->SelectCar->GetTransform().Forward().x > 0.94f) break;
    driver.SteerStep(SteerControl::kMaxAngle);
  }
  EXPECT_TRUE(driver.DriveTo(135.0f, 9.25f, 0.5f, 30.0, done) || done()) << ScriptMakerWhere();
  driver.ReleaseWheel();
  ASSERT_TRUE(driver.Until(10.0, done)) << ScriptMakerWhere();
  player.Advance(2.0);
}

TEST_F(ScriptMaker, LessonAStart) {
  SessionPlayer player(kSchool);
  ReachHome(player, true);
  ASSERT_TRUE(player.Tap("基础练习"));
  ASSERT_TRUE(player.WaitFor("基础练习A"));
  player.Advance(1.0);
  ASSERT_TRUE(player.Tap("基础练习A"));
  ASSERT_TRUE(player.WaitFor("系安全带", 30));
  player.Advance(10.0);  // the loading panel and the lesson's title go
  scripttest::ScriptDriver(player).StartTheCar();
  ASSERT_TRUE(player.Shows("挂一档"));
  Save(player, "lesson_a_start.txt");
}

TEST_F(ScriptMaker, Subject2PracticeStart) {
  SessionPlayer player(kSchool);
  EnterSubject2Practice(player, "直角转弯");
  Save(player, "subject2_practice_start.txt");
}

TEST_F(ScriptMaker, RightAngleClean) {
  SessionPlayer player(kSchool);
  EnterSubject2Practice(player, "直角转弯");
  scripttest::ScriptDriver driver(player);
  MoveOff(driver);
  TurnTheRightAngle(player, driver);
  Save(player, "subject2_right_angle_clean.txt");
}

// Turning early from the lane's centre puts the inner wheels on the inner edge line: the car
// is put back at the start; the second attempt is clean and ends on the result screen.
TEST_F(ScriptMaker, RightAngleFailed) {
  SessionPlayer player(kSchool);
  EnterSubject2Practice(player, "直角转弯");
  scripttest::ScriptDriver driver(player);
  MoveOff(driver);
  const auto touched = [] { return !Common::SummaryPanel::Instance().errorScores.empty(); };
  ASSERT_TRUE(driver.DriveTo(120.0f, 5.25f, 0.5f, 30.0, touched) &&
              driver.DriveTo(123.0f, 9.25f, 0.8f, 30.0, touched));
  driver.ReleaseWheel();
  ASSERT_TRUE(touched()) << ScriptMakerWhere();
  ASSERT_TRUE(driver.Until(20.0, [] { return CarStateInfo::Instance->FrontPoint().z < -6.0f; }))
      << ScriptMakerWhere();
  player.Advance(3.0);
  driver.StartTheCar();
  MoveOff(driver);
  TurnTheRightAngle(player, driver);
  Save(player, "subject2_right_angle_failed.txt");
}

// The route practice from the vehicle start: the start check list (belt, engine, left
// indicator held, first gear, handbrake off), moving off down the lane on x 0 and into the
// straight-line item.
TEST_F(ScriptMaker, RouteStart) {
  SessionPlayer player(kSchool);
  ReachHome(player, false);
  ASSERT_TRUE(player.Tap("科目三"));
  ASSERT_TRUE(player.WaitFor("全程练习"));
  player.Advance(1.0);
  ASSERT_TRUE(player.Tap("全程练习"));
  ASSERT_TRUE(player.WaitFor("开始练习"));
  player.Advance(1.0);
  ASSERT_TRUE(player.Tap("开始练习"));
  ASSERT_TRUE(player.WaitFor("计分：100", 30));
  player.Advance(10.0);
  scripttest::ScriptDriver driver(player);
  driver.StartTheCar();
  ASSERT_TRUE(player.Shows("开启左转向灯"));
  driver.Indicator(true);
  player.Advance(3.5);
  MoveOff(driver);
  const auto straight_line = [&player] { return player.Shows("前方直线行驶"); };
  for (int leg = 0; leg < 30 && !straight_line(); ++leg)
    driver.DriveTo(0.0f, CarStateInfo::Instance->FrontPoint().z + 8.0f, 0.1f, 2.0, straight_line);
  driver.ReleaseWheel();
  ASSERT_TRUE(straight_line()) << ScriptMakerWhere();
  player.Advance(1.0);
  Save(player, "subject3_route_start.txt");
}

}  // namespace
