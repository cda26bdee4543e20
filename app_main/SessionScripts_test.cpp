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
#include "subject2/BasicsBase.h"
#include "subject2/BasicsCourse.h"
#include "subject2/SubjectBasicsManager.h"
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
        // The learner's school bound by its code and its package downloaded, then reverse
        // parking stopped with the car's front still out of the bay ("倒库不入", the whole
        // score); the car put back, the second attempt clean. The restart empties the error
        // list, so only the score tells of the mistake.
        {"subject2_reverse_parking_failed.txt", {"计分：0"}, {"倒车入库", "再来一次", "返回菜单"}, 0},
        // The same school; reverse parking (a school package's card) driven clean: straight
        // back into the bay, out over the end line.
        {"subject2_reverse_parking_clean.txt",
         {SessionPlayer::BoundSchoolName()},
         {"倒车入库", "再来一次", "返回菜单"},
         100},
        // Lesson A with the guided tutorial of a first start: moved off, stopped over the blue
        // line, backed to the red line, the parking steps; the tutorial's end screen, no upload.
        {"lesson_a_whole.txt",
         {"练习完成", "结束", "本次新手教学指导完成。", "再练一次", "返回菜单"},
         {},
         -1},
        // Lesson C without the tutorial: the lead car followed straight and through the curve,
        // then the parking steps; the driving panel stays on "结束", no upload.
        {"lesson_c_whole.txt", {"结束", "计分：100"}, {}, -1},
        // Lesson A as above, back to the menu, then lesson B as the tutorial goes on with it:
        // into bay 2, backed into bay 3, the parking steps; the tutorial's end screen, no upload.
        {"lesson_b_whole.txt", {"结束", "本次新手教学指导完成。", "再练一次", "返回菜单"}, {}, -1},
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

// ---- lessons ----------------------------------------------------------------------------

/// Steps frames (nothing recorded but their time) until a visible text contains part.
bool ShowsWithin(SessionPlayer& player, scripttest::ScriptDriver& driver, const std::string& part,
                 double seconds) {
  return driver.Until(seconds, [&player, &part] { return player.Shows(part); });
}

#define ASSERT_SHOWN(part, seconds) \
  ASSERT_TRUE(ShowsWithin(player, driver, part, seconds)) << (part) << ", " << ScriptMakerWhere()

/// Lesson A as a first-time learner gets it (the guided tutorial kept): moved off, stopped
/// over the blue line, backed to the red line and stopped, then the parking steps to the end
/// of the tutorial.
void DriveLessonAWithTheTutorial(SessionPlayer& player) {
  ReachHome(player, true);
  ASSERT_TRUE(player.Tap("基础练习"));
  ASSERT_TRUE(player.WaitFor("基础练习A"));
  player.Advance(1.0);
  ASSERT_TRUE(player.Tap("基础练习A"));
  ASSERT_TRUE(player.WaitFor("系安全带", 30));
  player.Advance(10.0);
  scripttest::ScriptDriver driver(player);
  driver.StartTheCar();
  ASSERT_SHOWN("挂一档", 1.0);
  driver.Gear(GearsControl::kManualFirst);
  ASSERT_SHOWN("松手刹", 2.0);
  driver.ToggleHandbrake();
  ASSERT_SHOWN("慢抬离合", 2.0);
  driver.Brake(false);
  driver.ClutchRegrabUp(2.0);
  ASSERT_SHOWN("车头盖过蓝线停车", 60.0);
  ASSERT_SHOWN("离合踩到底", 60.0);
  driver.ClutchToTheFloor();
  ASSERT_SHOWN("踩刹车", 2.0);
  driver.Brake(true);
  ASSERT_SHOWN("挂空挡", 2.0);
  player.Advance(1.0);
  driver.Gear(GearsControl::kManualNeutral);
  const float blue_z = CarStateInfo::Instance->FrontPoint().z;
  ASSERT_SHOWN("挂倒档", 2.0);
  driver.Gear(GearsControl::kManualR);
  ASSERT_SHOWN("慢抬离合", 2.0);
  driver.Brake(false);
  driver.ClutchRegrabUp(2.0);
  ASSERT_SHOWN("车头看到红线停车", 60.0);
  ASSERT_SHOWN("离合踩到底", 60.0);
  driver.ClutchToTheFloor();
  ASSERT_SHOWN("踩刹车", 2.0);
  driver.Brake(true);
  ASSERT_SHOWN("挂空挡", 2.0);
  player.Advance(1.0);
  driver.Gear(GearsControl::kManualNeutral);
  // Backed well behind the blue line's stop.
  EXPECT_LT(CarStateInfo::Instance->FrontPoint().z, blue_z - 3.0f) << ScriptMakerWhere();
  ASSERT_SHOWN("练习完成", 2.0);
  ASSERT_SHOWN("拉起手刹", 2.0);
  driver.ToggleHandbrake();
  ASSERT_SHOWN("关闭发动机", 2.0);
  driver.StopTheEngine();
  ASSERT_SHOWN("本次新手教学指导完成", 3.0);
  player.Advance(2.0);
}

TEST_F(ScriptMaker, LessonAWhole) {
  SessionPlayer player(kSchool);
  DriveLessonAWithTheTutorial(player);
  Save(player, "lesson_a_whole.txt");
}

/// Lesson C (on the menu once the tutorial is skipped): the manual start-up, then the lead
/// car's road, straight and through the right-hand curve, kept 8 to 10 m behind it on the
/// clutch (it creeps only with the learner within 10 m), braking when too close; then the
/// parking steps.
TEST_F(ScriptMaker, LessonCWhole) {
  SessionPlayer player(kSchool);
  ReachHome(player, false);
  ASSERT_TRUE(player.Tap("基础练习"));
  ASSERT_TRUE(player.WaitFor("基础练习C"));
  player.Advance(1.0);
  ASSERT_TRUE(player.Tap("基础练习C"));
  ASSERT_TRUE(player.WaitFor("系安全带", 30));
  player.Advance(10.0);
  scripttest::ScriptDriver driver(player);
  driver.ClutchToTheFloor();
  driver.StartTheCar();
  ASSERT_SHOWN("挂一档", 1.0);
  driver.Gear(GearsControl::kManualFirst);
  ASSERT_SHOWN("松手刹", 2.0);
  driver.ToggleHandbrake();
  ASSERT_SHOWN("慢抬离合", 2.0);
  driver.Brake(false);

  const SubjectBasicsManager& lessons = *SubjectBasicsManager::Instance;
  const engine::Vector3 o = BasicsCourse::kOriginC;
  const std::vector<std::pair<float, float>> route{{0, 40},  {0, 50},  {1, 57},  {4, 63}, {8, 68},
                                                   {14, 72}, {21, 74}, {30, 75}, {70, 75}};
  std::size_t next = 0;
  bool braking = false;
  float clutch = 1.0f;
  float nearest = 1e9f;
  std::vector<std::string> headlines;
  const auto parking = [&lessons] { return lessons._basics->MaxIndex == 6; };
  for (int frame = 0; frame < 150 * 50 && !parking(); ++frame) {
    const engine::Vector3 front = CarStateInfo::Instance->FrontPoint();
    const float dx = o.x + route[next].first - front.x;
    const float dz = o.z + route[next].second - front.z;
    if (dx * dx + dz * dz < 9.0f && next + 1 < route.size()) ++next;
    const float gap = (lessons._aiCar->GetTransform().Position() -
                       CarStateInfo::Instance->SelectCar->GetTransform().Position())
                          .Magnitude();
    nearest = std::min(nearest, gap);
    if (frame % 10 == 0) {
      for (const char* headline : {"曲线跟车", "准备停车", "前方库位停车"}) {
        if (player.Shows(headline) &&
            std::find(headlines.begin(), headlines.end(), headline) == headlines.end())
          headlines.emplace_back(headline);
      }
    }
    clutch = gap < 8.0f ? 1.0f : gap < 10.0f ? 0.55f : 0.45f;
    driver.ClutchHold(clutch);
    if ((gap < 6.5f) != braking) {
      braking = !braking;
      driver.Brake(braking);
    } else {
      driver.DriveTo(o.x + route[next].first, o.z + route[next].second, 0.0f, 1.5 * SessionPlayer::kFrameS);
    }
  }
  ASSERT_TRUE(parking()) << ScriptMakerWhere();
  EXPECT_GT(nearest, 5.0f);
  EXPECT_EQ(headlines, (std::vector<std::string>{"曲线跟车", "准备停车", "前方库位停车"}));
  EXPECT_GT(CarStateInfo::Instance->FrontPoint().x, o.x + 20.0f) << ScriptMakerWhere();  // round the curve
  driver.ReleaseWheel();
  if (clutch < 1.0f) {
    ASSERT_SHOWN("离合踩到底", 1.0);
    driver.ClutchToTheFloor();
  }
  ASSERT_SHOWN("踩刹车", 1.0);
  if (!braking) driver.Brake(true);
  ASSERT_SHOWN("挂空挡", 1.0);
  player.Advance(1.0);
  driver.Gear(GearsControl::kManualNeutral);
  ASSERT_SHOWN("拉起手刹", 1.0);
  driver.ToggleHandbrake();
  ASSERT_SHOWN("关闭发动机", 1.0);
  driver.StopTheEngine();
  ASSERT_SHOWN("结束", 1.0);
  player.Advance(2.0);
  Save(player, "lesson_c_whole.txt");
}

/// Lesson B as the tutorial goes on after lesson A (it is on the menu only then): the same
/// start-up, forwards into bay 2, out backwards into bay 3, then the parking steps to the end
/// of the tutorial.
TEST_F(ScriptMaker, LessonBWhole) {
  SessionPlayer player(kSchool);
  DriveLessonAWithTheTutorial(player);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(player.Tap("返回菜单"));
  ASSERT_TRUE(player.WaitFor("基础练习B", 30));
  player.Advance(1.0);
  ASSERT_TRUE(player.Tap("基础练习B"));
  ASSERT_TRUE(player.WaitFor("系安全带", 30));
  player.Advance(10.0);
  scripttest::ScriptDriver driver(player);
  driver.StartTheCar();
  ASSERT_SHOWN("挂一档", 1.0);
  driver.Gear(GearsControl::kManualFirst);
  ASSERT_SHOWN("松手刹", 2.0);
  driver.ToggleHandbrake();
  ASSERT_SHOWN("慢抬离合", 2.0);
  driver.Brake(false);
  driver.ClutchRegrabUp(2.0);
  ASSERT_SHOWN("驶入2号库位", 60.0);
  ASSERT_SHOWN("离合踩到底", 60.0);
  const float bay_two_z = CarStateInfo::Instance->FrontPoint().z;
  driver.ClutchToTheFloor();
  ASSERT_SHOWN("踩刹车", 2.0);
  driver.Brake(true);
  ASSERT_SHOWN("挂空挡", 2.0);
  player.Advance(1.0);
  driver.Gear(GearsControl::kManualNeutral);
  ASSERT_SHOWN("挂倒档", 2.0);
  driver.Gear(GearsControl::kManualR);
  ASSERT_SHOWN("慢抬离合", 2.0);
  driver.Brake(false);
  driver.ClutchRegrabUp(2.0);
  ASSERT_SHOWN("驶入3号库位", 60.0);
  ASSERT_SHOWN("离合踩到底", 60.0);
  EXPECT_LT(CarStateInfo::Instance->FrontPoint().z, bay_two_z - 3.0f) << ScriptMakerWhere();
  driver.ClutchToTheFloor();
  ASSERT_SHOWN("踩刹车", 2.0);
  driver.Brake(true);
  ASSERT_SHOWN("挂空挡", 2.0);
  player.Advance(1.0);
  driver.Gear(GearsControl::kManualNeutral);
  ASSERT_SHOWN("拉起手刹", 2.0);
  driver.ToggleHandbrake();
  ASSERT_SHOWN("关闭发动机", 2.0);
  driver.StopTheEngine();
  ASSERT_SHOWN("本次新手教学指导完成", 3.0);
  player.Advance(2.0);
  Save(player, "lesson_b_whole.txt");
}

}  // namespace

// ---- reverse parking through a bound school ----------------------------------------------

namespace {

/// From home, the learner's school bound by its scanned code and its package downloaded
/// (the stand-in server's school 1, ours under another name); back home on it.
void BindTheSchool(SessionPlayer& player) {
  player.SendHost(std::string("3,") + SessionPlayer::kBoundSchoolCode);
  ASSERT_TRUE(player.WaitFor("点击重新下载", 20));
  player.Advance(1.0);
  ASSERT_TRUE(player.TapExactly("确认"));
  ASSERT_TRUE(player.WaitFor("点击确认下载", 20));
  player.Advance(1.0);
  ASSERT_TRUE(player.TapExactly("确认"));
  // Home titled with the bound school once its package is in place.
  ASSERT_TRUE(player.WaitFor(SessionPlayer::BoundSchoolName(), 120))
      << ::testing::PrintToString(player.VisibleTexts());
  player.Advance(2.0);
}

std::string ReverseWhere() {
  const CarStateInfo& info = *CarStateInfo::Instance;
  const engine::Vector3 at = info.SelectCar->GetTransform().Position();
  return "car at x " + std::to_string(at.x) + " z " + std::to_string(at.z);
}

/// From the first start, the school bound, into its reverse parking practice, the car started.
void EnterReverseParking(SessionPlayer& player) {
  ReachHome(player, false);
  BindTheSchool(player);
  ASSERT_TRUE(player.Tap("科目二"));
  ASSERT_TRUE(player.WaitFor("倒车入库")) << ::testing::PrintToString(player.VisibleTexts());
  player.Advance(1.0);
  ASSERT_TRUE(player.Tap("倒车入库"));
  ASSERT_TRUE(player.WaitFor("开始练习"));
  player.Advance(1.0);
  ASSERT_TRUE(player.Tap("开始练习"));
  ASSERT_TRUE(player.WaitFor("计分：100", 30));
  player.Advance(10.0);
  scripttest::ScriptDriver(player).StartTheCar();
}

float CarZ() {
  return CarStateInfo::Instance->SelectCar->GetTransform().Position().z;
}

/// Reverse gear, handbrake off, brake let go, clutch eased up: the car backs off the start
/// mark (z 0) straight toward the bay behind it.
void BackOff(scripttest::ScriptDriver& driver) {
  driver.ClutchDown();
  driver.Gear(GearsControl::kManualR);
  driver.ToggleHandbrake();
  driver.Brake(false);
  driver.ClutchUp(2.0);
}

/// Stopped where the car's centre passed stop_z (clutch and brake down, 3 s held), then first
/// gear and out of the bay over the end line to the result screen.
void StopThenDriveOut(SessionPlayer& player, scripttest::ScriptDriver& driver, float stop_z) {
  ASSERT_TRUE(driver.Until(30.0, [stop_z] { return CarZ() < stop_z; })) << ReverseWhere();
  driver.ClutchDown();
  driver.Brake(true);
  player.Advance(3.0);
  driver.Gear(GearsControl::kManualFirst);
  driver.Brake(false);
  driver.ClutchUp(2.0);
  ASSERT_TRUE(driver.Until(40.0, [&player] { return !player.ResultTexts().empty(); }))
      << ReverseWhere() << " " << ::testing::PrintToString(player.VisibleTexts());
  player.Advance(2.0);
}

// Straight back into the 4.9 m bay, the car's centre stopped 2.25 m behind the start mark
// (wholly inside it), then out over the end line.
TEST_F(ScriptMaker, ReverseParkingClean) {
  SessionPlayer player(kSchool);
  EnterReverseParking(player);
  scripttest::ScriptDriver driver(player);
  BackOff(driver);
  StopThenDriveOut(player, driver, -2.25f);
  EXPECT_TRUE(Common::SummaryPanel::Instance().errorScores.empty());
  Save(player, "subject2_reverse_parking_clean.txt");
}

// Stopped with the car's centre 1.2 m behind the start mark, its front still out of the bay:
// "倒库不入" costs the whole score and the car is put back on the start mark; the engine
// started again, the second attempt is clean and ends on the result screen.
TEST_F(ScriptMaker, ReverseParkingFailed) {
  SessionPlayer player(kSchool);
  EnterReverseParking(player);
  scripttest::ScriptDriver driver(player);
  BackOff(driver);
  ASSERT_TRUE(driver.Until(30.0, [] { return CarZ() < -1.0f; })) << ReverseWhere();
  driver.ClutchDown();
  driver.Brake(true);
  ASSERT_TRUE(driver.Until(10.0, [&player] { return player.Shows("计分：0"); })) << ReverseWhere();
  ASSERT_TRUE(driver.Until(20.0, [] { return CarZ() > 4.5f; })) << ReverseWhere();
  // The fingers let go of the pedals the reset put back.
  driver.Brake(false);
  driver.ClutchUp(0.1);
  player.Advance(3.0);
  driver.StartTheCar();
  BackOff(driver);
  StopThenDriveOut(player, driver, -2.25f);
  EXPECT_TRUE(player.Shows("计分：0"));
  Save(player, "subject2_reverse_parking_failed.txt");
}

}  // namespace
