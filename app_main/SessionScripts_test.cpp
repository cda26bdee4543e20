// The shipped input scripts (content/scripts/) played through the whole application on our
// built school, from a first start to the result screen, and the script format itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/framework/ExtendManager.h"
#include "app/framework/GameContext.h"
#include "app_main/testing/InputScript.h"
#include "app_main/testing/ScriptDriver.h"
#include "app_main/testing/SessionPlayer.h"
#include "hud/ActualCombatPanel.h"
#include "hud/ErrorScore.h"
#include "hud/SafetyButton.h"
#include "hud/SummaryPanel.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/RuntimeEditor.h"
#include "subject2/BasicsBase.h"
#include "subject2/BasicsCourse.h"
#include "subject2/Subject2Runtime.h"
#include "subject2/SubjectBasicsManager.h"
#include "subject3/ItemSession.h"
#include "subject3/LightGroupPanel.h"
#include "subject3/S3TrafficLight.h"
#include "subject3/Subject3RTLogic.h"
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
      "gone \"科目二\"\n"
      "t=3 end\n";
  std::string error;
  const auto script = InputScript::Parse(text, error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->lines.size(), 8u);
  EXPECT_EQ(script->lines[0].kind, ScriptLine::Kind::Host);
  EXPECT_EQ(script->lines[0].text, "2,learner,token,0");
  EXPECT_EQ(script->lines[1].kind, ScriptLine::Kind::Down);
  EXPECT_FLOAT_EQ(script->lines[1].y, 540.0f);
  EXPECT_EQ(script->lines[2].pointer, 1);
  EXPECT_FALSE(script->lines[3].has_position);
  EXPECT_EQ(script->lines[4].text, "科目二");
  EXPECT_DOUBLE_EQ(script->lines[4].timeout_s, 20.0);
  EXPECT_DOUBLE_EQ(script->lines[5].time_s, 0.0);  // times restart after a wait
  EXPECT_EQ(script->lines[6].kind, ScriptLine::Kind::Gone);
  EXPECT_EQ(script->lines[6].text, "科目二");

  const auto again = InputScript::Parse(script->Write(), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->Write(), script->Write());
  // One mouse pointer and the keys.
  const auto desk =
      InputScript::Parse("# at a desk\nmode desk\nt=0.1 key W down\nt=0.2 key Space up\n", error);
  ASSERT_TRUE(desk) << error;
  EXPECT_TRUE(desk->desk);
  ASSERT_EQ(desk->lines.size(), 2u);
  EXPECT_EQ(desk->lines[0].kind, ScriptLine::Kind::Key);
  EXPECT_TRUE(desk->lines[0].key_down);
  EXPECT_EQ(InputScript::KeyNamed(desk->lines[1].text), engine::KeyCode::Space);
  EXPECT_FALSE(desk->lines[1].key_down);
  EXPECT_EQ(desk->Write(), "mode desk\nt=0.100 key W down\nt=0.200 key Space up\n");
  // A recorder injects positions as they will read back, bit for bit.
  for (const float x : {900.5f, 1234.567f, -0.04f, 333.35f}) {
    ScriptLine line;
    line.x = x;
    InputScript one;
    one.lines.push_back(line);
    const auto read = InputScript::Parse(one.Write(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->lines[0].x, InputScript::AsWritten(x)) << x;
  }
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
      {"gone 科目二\n", "line 1: gone needs a quoted text"},
      {"gone \"近光\" -1\n", "line 1: bad gone timeout"},
      {"down 1 2\n", "line 1: expected \"t=\" or \"wait\""},
      {"t=1 host\n", "line 1: host without a message"},
      {"t=1 key F1 down\n", "line 1: expected a key name and down or up"},
      {"t=1 key W\n", "line 1: expected a key name and down or up"},
      {"t=1 up\nmode desk\n", "line 2: \"mode desk\" is the only mode, on the first line"},
      {"mode touch\n", "line 1: \"mode desk\" is the only mode, on the first line"},
      {"mode desk\nt=1 down#1 1 2\n", "line 2: a desk script has one pointer, the mouse"},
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
  /// The car's least speed at the end (km/h); 0 when it is not checked.
  float min_kmh = 0.0f;
};

bool Contains(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&part](const std::string& text) { return text.find(part) != std::string::npos; });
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

/// The error lines a session logged, a line each; empty when it logged none.
std::string ErrorLines(const engine::LogCapture& log) {
  std::string lines;
  for (const engine::LogCapture::Line& line : log.Lines())
    if (line.level == engine::LogLevel::Error) lines += "\n  " + line.text;
  return lines;
}

/// The deductions a Subject 3 result text lists, a line each with its points last:
/// "      1. 起步未开启左转向灯  -10 " or "全程限速60 超速1次：-10"; the error without its
/// number and points.
std::vector<std::pair<std::string, int>> Subject3Deductions(const std::string& text) {
  std::vector<std::pair<std::string, int>> found;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    std::string line = text.substr(from, end - from);
    from = end + 1;
    line.erase(line.find_last_not_of(' ') + 1);
    const std::size_t minus = line.rfind('-');
    if (minus == std::string::npos || minus + 1 == line.size() ||
        line.find_first_not_of("0123456789", minus + 1) != std::string::npos)
      continue;
    std::string error = line.substr(0, minus);
    if (error.ends_with("：")) error.resize(error.size() - std::string_view("：").size());
    error.erase(error.find_last_not_of(' ') + 1);
    error.erase(0, error.find_first_not_of(' '));
    if (const std::size_t dot = error.find(". ");
        dot != std::string::npos && error.find_first_not_of("0123456789") == dot)
      error.erase(0, dot + 2);
    if (error.empty()) continue;
    found.emplace_back(error, std::stoi(line.substr(minus + 1)));
  }
  return found;
}

class ShippedScript : public ::testing::TestWithParam<Expected> {};

TEST_P(ShippedScript, EndsWhereItWasRecorded) {
  const Expected& expected = GetParam();
  // The school is part of the default build: a missing one is a broken build, not a skip.
  ASSERT_TRUE(SessionPlayer::SchoolBuilt(kSchool)) << "our school is not built in " << kSchool;
  std::string error;
  const auto script = InputScript::Load((kScripts / expected.script).string(), error);
  ASSERT_TRUE(script) << error;

  // Every prompt of the session must be heard and nothing may go wrong on the way: a request
  // without a clip or an error line fails the script.
  const engine::LogCapture log;
  SessionPlayer player(kSchool);
  ASSERT_TRUE(player.Play(*script, error)) << error;
  const std::string missing = MissingClips(log);
  EXPECT_TRUE(missing.empty()) << "spoken without a voice clip:" << missing;
  EXPECT_EQ(ErrorLines(log), "");
  const std::vector<std::string> visible = player.VisibleTexts();
  for (const std::string& text : expected.shown)
    EXPECT_TRUE(Contains(visible, text)) << text << " not in " << ::testing::PrintToString(visible);
  const std::vector<std::string> result = player.ResultTexts();
  EXPECT_EQ(result.empty(), expected.rows.empty()) << ::testing::PrintToString(result);
  for (const std::string& row : expected.rows)
    EXPECT_TRUE(Contains(result, row)) << row << " not in " << ::testing::PrintToString(result);
  if (expected.min_kmh > 0.0f) {
    EXPECT_GT(scripttest::ScriptDriver::Kmh(), expected.min_kmh) << "the car moving";
  }
  const auto uploads = player.Uploads();
  if (expected.score < 0) {
    EXPECT_TRUE(uploads.empty());
    return;
  }
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads.front().score, expected.score) << uploads.front().desc;
  // The result screen, the score and the upload tell one story: every listed deduction is
  // uploaded, and the full score less the deductions is the score.
  const std::string& desc = uploads.front().desc;
  int deducted = 0;
  for (std::size_t i = 0; i + 1 < result.size(); ++i) {
    int points = 0;
    if (std::sscanf(result[i + 1].c_str(), "扣 %d分", &points) != 1) continue;
    deducted += points;
    EXPECT_NE(desc.find(result[i]), std::string::npos) << result[i] << " not uploaded in " << desc;
  }
  for (const std::string& text : result) {
    for (const auto& [error, points] : Subject3Deductions(text)) {
      deducted += points;
      EXPECT_NE(desc.find(error), std::string::npos) << error << " not uploaded in " << desc;
    }
  }
  EXPECT_EQ(std::max(0, 100 - deducted), expected.score) << ::testing::PrintToString(result);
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
        // and the second attempt is driven to the end. The mistake keeps its row.
        {"subject2_right_angle_failed.txt", {"计分：0"}, {"直角转弯", "碰触边线", "扣 100分", "再来一次"}, 0},
        // The route practice from the vehicle start into its straight-line item.
        {"subject3_route_start.txt", {"前方直线行驶，请保持直线行驶", "保持方向稳定"}, {}, -1},
        // The learner's school bound by its code and its package downloaded, then reverse
        // parking stopped with the car's front still out of the bay ("倒库不入", the whole
        // score); the car put back, the second attempt clean. The mistake keeps its row
        // through the reset.
        {"subject2_reverse_parking_failed.txt",
         {"计分：0"},
         {"倒车入库", "倒车入库完成失败", "扣 100分", "再来一次", "返回菜单"},
         0},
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
        // Lesson A from the first start at a desk, one mouse pointer and the keys: the belt
        // clicked, the engine key, first gear, the handbrake and the clutch by keys; moved off.
        {"lesson_a_desk_start.txt", {"控制离合，调整车速"}, {}, -1, 1.0f},
        // The same at a desk as a whole: C and S held for the stops, F and R for the gears;
        // the tutorial's end screen, no upload.
        {"lesson_a_desk_whole.txt",
         {"练习完成", "结束", "本次新手教学指导完成。", "再练一次", "返回菜单"},
         {},
         -1},
        // Lesson A as above, back to the menu, then lesson B as the tutorial goes on with it:
        // into bay 2, backed into bay 3, the parking steps; the tutorial's end screen, no upload.
        {"lesson_b_whole.txt", {"结束", "本次新手教学指导完成。", "再练一次", "返回菜单"}, {}, -1},
        // The school bound; the Subject 2 mock exam driven clean through its five manoeuvres
        // in turn (reverse parking, side parking, hill start, right-angle turn, curve), between
        // the fields round the ground, to its result screen after the curve's end line.
        {"subject2_exam_clean.txt", {}, {"曲线行驶", "再来一次", "返回菜单"}, 100},
        // The same exam with the hill stop 30 cm short of its line: that one row, the exam
        // driven on to its end.
        {"subject2_exam_hill_stop_short.txt",
         {},
         {"距离停车线大于30厘米", "扣 10分", "再来一次", "返回菜单"},
         90},
        // The whole route practice driven clean through every item, in its order, to the
        // result screen.
        {"subject3_route_whole.txt",
         {},
         {"科目三练习", "车辆起步", "变更车道", "掉头项目", "路口左转", "靠边停车", "终点停车", "再来一次"},
         100},
        // The school bound, its mock exam opened on the light exam; the first question answered
        // with the clearance lamps for the low beam (or the other way round): the exam fails at
        // the next step, and nothing is reported.
        {"subject3_light_exam_wrong.txt", {"考试失败 0 分，请点击退出！"}, {}, -1},
        // The school bound, its mock exam: every light question answered with the lamps it asks
        // for, then the road part driven clean from the vehicle start to the braked approach of
        // the first crossing with judged lights.
        {"subject3_mock_exam.txt", {"计分：100"}, {}, -1},
        // The whole route practice as above, moved off without the left indicator: the vehicle
        // start's deductions stay on the result screen and in the upload.
        {"subject3_route_no_start_indicator.txt",
         {},
         {"科目三练习", "车辆起步", "起步未开启左转向灯", "终点停车", "再来一次"},
         80},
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

/// A key held for seconds, then half a second more after its release.
void PressKey(SessionPlayer& player, const char* key, double seconds) {
  player.Key(key, true);
  player.Advance(seconds);
  player.Key(key, false);
  player.Advance(0.5);
}

/// Taps first, then each of next once it shows (a second after it appeared); then waits for
/// ready and 10 s more while the loading panel and the session's title go.
void OpenSession(SessionPlayer& player, const std::string& first, std::initializer_list<std::string> next,
                 const std::string& ready) {
  ASSERT_TRUE(player.Tap(first));
  for (const std::string& text : next) {
    ASSERT_TRUE(player.WaitFor(text)) << ::testing::PrintToString(player.VisibleTexts());
    player.Advance(1.0);
    ASSERT_TRUE(player.Tap(text));
  }
  ASSERT_TRUE(player.WaitFor(ready, 30));
  player.Advance(10.0);
}

/// From home into the driving session of the Subject 2 practice card, the car started.
void EnterSubject2Practice(SessionPlayer& player, const std::string& card) {
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目二", {card, "开始练习"}, "计分：100"));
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
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "基础练习", {"基础练习A"}, "系安全带"));
  scripttest::ScriptDriver(player).StartTheCar();
  ASSERT_TRUE(player.Shows("挂一档"));
  Save(player, "lesson_a_start.txt");
}

// Lesson A at a desk up to its move-off: the mouse clicks the menu and the belt, keys work
// the car (K engine, R gear up, Space handbrake, X clutch to the bite point and, let go, eased
// up).
void MoveOffLessonAAtTheDesk(SessionPlayer& player) {
  player.UseDesk();
  ReachHome(player, true);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "基础练习", {"基础练习A"}, "系安全带"));
  const ActualCombatPanel& panel = scripttest::ScriptDriver::Panel();
  engine::Vector2 belt = SessionPlayer::CentreOf(engine::RectTransform::Ensure(panel.safetyButton->Owner()));
  belt.y -= 40.0f;  // the belt button's upper part, clear of the prompt box
  player.Down(belt);
  player.Advance(0.1);
  player.Up();
  ASSERT_TRUE(player.WaitFor("启动发动机"));
  player.Advance(1.0);
  PressKey(player, "K", 1.2);
  ASSERT_TRUE(CarStateInfo::Instance->StateEngine());
  ASSERT_TRUE(player.WaitFor("挂一档"));
  player.Advance(1.0);
  PressKey(player, "R", 0.1);
  ASSERT_TRUE(player.WaitFor("松手刹"));
  player.Advance(1.0);
  PressKey(player, "Space", 0.1);
  ASSERT_TRUE(player.WaitFor("慢抬离合"));
  player.Advance(1.0);
  PressKey(player, "X", 1.5);
  ASSERT_TRUE(player.WaitFor("控制离合，调整车速"));
  ASSERT_TRUE(
      scripttest::ScriptDriver(player).Until(8.0, [] { return scripttest::ScriptDriver::Kmh() > 1.0f; }));
  player.Advance(2.0);
  ASSERT_GT(scripttest::ScriptDriver::Kmh(), 1.0f);
}

TEST_F(ScriptMaker, LessonADeskStart) {
  SessionPlayer player(kSchool);
  ASSERT_NO_FATAL_FAILURE(MoveOffLessonAAtTheDesk(player));
  Save(player, "lesson_a_desk_start.txt");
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
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目三", {"全程练习", "开始练习"}, "计分：100"));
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

/// The lessons' start-up after the engine: first gear, handbrake off, brake let go, each on
/// its prompt.
void FirstGearOffTheHandbrake(SessionPlayer& player, scripttest::ScriptDriver& driver) {
  ASSERT_SHOWN("挂一档", 2.0);
  driver.Gear(GearsControl::kManualFirst);
  ASSERT_SHOWN("松手刹", 2.0);
  driver.ToggleHandbrake();
  ASSERT_SHOWN("慢抬离合", 2.0);
  driver.Brake(false);
}

/// The tutorial's stop once target shows: clutch to the floor, brake, neutral, each on its
/// prompt.
void StopOn(SessionPlayer& player, scripttest::ScriptDriver& driver, const char* target) {
  ASSERT_SHOWN(target, 60.0);
  ASSERT_SHOWN("离合踩到底", 60.0);
  driver.ClutchToTheFloor();
  ASSERT_SHOWN("踩刹车", 2.0);
  driver.Brake(true);
  ASSERT_SHOWN("挂空挡", 2.0);
  player.Advance(1.0);
  driver.Gear(GearsControl::kManualNeutral);
}

/// Reverse gear, brake let go, clutch eased up, each on its prompt.
void BackOffInReverse(SessionPlayer& player, scripttest::ScriptDriver& driver) {
  ASSERT_SHOWN("挂倒档", 2.0);
  driver.Gear(GearsControl::kManualR);
  ASSERT_SHOWN("慢抬离合", 2.0);
  driver.Brake(false);
  driver.ClutchRegrabUp(2.0);
}

/// The parking steps that end a lesson of the tutorial: handbrake, engine off, its end screen.
void ParkToTheTutorialsEnd(SessionPlayer& player, scripttest::ScriptDriver& driver) {
  ASSERT_SHOWN("拉起手刹", 2.0);
  driver.ToggleHandbrake();
  ASSERT_SHOWN("关闭发动机", 2.0);
  driver.StopTheEngine();
  ASSERT_SHOWN("本次新手教学指导完成", 3.0);
  player.Advance(2.0);
}

/// Lesson A as a first-time learner gets it (the guided tutorial kept): moved off, stopped
/// over the blue line, backed to the red line and stopped, then the parking steps to the end
/// of the tutorial.
void DriveLessonAWithTheTutorial(SessionPlayer& player) {
  ReachHome(player, true);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "基础练习", {"基础练习A"}, "系安全带"));
  scripttest::ScriptDriver driver(player);
  driver.StartTheCar();
  ASSERT_NO_FATAL_FAILURE(FirstGearOffTheHandbrake(player, driver));
  driver.ClutchRegrabUp(2.0);
  ASSERT_NO_FATAL_FAILURE(StopOn(player, driver, "车头盖过蓝线停车"));
  const float blue_z = CarStateInfo::Instance->FrontPoint().z;
  ASSERT_NO_FATAL_FAILURE(BackOffInReverse(player, driver));
  ASSERT_NO_FATAL_FAILURE(StopOn(player, driver, "车头看到红线停车"));
  // Backed well behind the blue line's stop.
  EXPECT_LT(CarStateInfo::Instance->FrontPoint().z, blue_z - 3.0f) << ScriptMakerWhere();
  ASSERT_SHOWN("练习完成", 2.0);
  ASSERT_NO_FATAL_FAILURE(ParkToTheTutorialsEnd(player, driver));
}

TEST_F(ScriptMaker, LessonAWhole) {
  SessionPlayer player(kSchool);
  DriveLessonAWithTheTutorial(player);
  Save(player, "lesson_a_whole.txt");
}

/// The tutorial's stop at the desk once target shows (each prompt a wait of the script): C holds the clutch
/// down, S the brake, gear_key to neutral.
void StopOnAtTheDesk(SessionPlayer& player, const char* target, const char* gear_key) {
  ASSERT_TRUE(player.WaitFor(target, 60.0));
  ASSERT_TRUE(player.WaitFor("离合踩到底", 60.0));
  player.Key("C", true);
  ASSERT_TRUE(player.WaitFor("踩刹车", 2.0));
  player.Key("S", true);
  ASSERT_TRUE(player.WaitFor("挂空挡", 2.0));
  player.Advance(1.0);
  PressKey(player, gear_key, 0.1);
}

// Lesson A as a whole at a desk: moved off, stopped over the blue line, backed to the red
// line and stopped, then the parking steps to the tutorial's end screen.
TEST_F(ScriptMaker, LessonADeskWhole) {
  SessionPlayer player(kSchool);
  ASSERT_NO_FATAL_FAILURE(MoveOffLessonAAtTheDesk(player));
  ASSERT_NO_FATAL_FAILURE(StopOnAtTheDesk(player, "车头盖过蓝线停车", "F"));
  ASSERT_TRUE(player.WaitFor("挂倒档", 2.0));
  player.Advance(1.0);  // the stick still travels to neutral: a tap meanwhile is dropped
  PressKey(player, "F", 0.1);
  ASSERT_TRUE(player.WaitFor("慢抬离合", 2.0));
  player.Key("S", false);
  player.Key("X", true);  // from the floor to the bite point, then eased up
  player.Key("C", false);
  player.Advance(1.5);
  player.Key("X", false);
  ASSERT_NO_FATAL_FAILURE(StopOnAtTheDesk(player, "车头看到红线停车", "R"));
  ASSERT_TRUE(player.WaitFor("练习完成", 2.0));
  ASSERT_TRUE(player.WaitFor("拉起手刹", 2.0));
  PressKey(player, "Space", 0.1);
  ASSERT_TRUE(player.WaitFor("关闭发动机", 2.0));
  PressKey(player, "K", 1.2);
  ASSERT_TRUE(player.WaitFor("本次新手教学指导完成", 3.0));
  player.Advance(2.0);
  Save(player, "lesson_a_desk_whole.txt");
}

/// Lesson C (on the menu once the tutorial is skipped): the manual start-up, then the lead
/// car's road, straight and through the right-hand curve, kept 8 to 10 m behind it on the
/// clutch (it creeps only with the learner within 10 m), braking when too close; then the
/// parking steps.
TEST_F(ScriptMaker, LessonCWhole) {
  SessionPlayer player(kSchool);
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "基础练习", {"基础练习C"}, "系安全带"));
  scripttest::ScriptDriver driver(player);
  driver.ClutchToTheFloor();
  driver.StartTheCar();
  ASSERT_NO_FATAL_FAILURE(FirstGearOffTheHandbrake(player, driver));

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
  ASSERT_NO_FATAL_FAILURE(FirstGearOffTheHandbrake(player, driver));
  driver.ClutchRegrabUp(2.0);
  ASSERT_NO_FATAL_FAILURE(StopOn(player, driver, "驶入2号库位"));
  const float bay_two_z = CarStateInfo::Instance->FrontPoint().z;
  ASSERT_NO_FATAL_FAILURE(BackOffInReverse(player, driver));
  ASSERT_NO_FATAL_FAILURE(StopOn(player, driver, "驶入3号库位"));
  EXPECT_LT(CarStateInfo::Instance->FrontPoint().z, bay_two_z - 3.0f) << ScriptMakerWhere();
  ASSERT_NO_FATAL_FAILURE(ParkToTheTutorialsEnd(player, driver));
  Save(player, "lesson_b_whole.txt");
}

}  // namespace

// ---- reverse parking through a bound school ----------------------------------------------

namespace {

/// From home, the learner's school bound by its scanned code and its package downloaded
/// (the school service's school 1, ours under another name); back home on it.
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
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目二", {"倒车入库", "开始练习"}, "计分：100"));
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

// ---- route: the whole Subject 3 route ----
namespace {

using engine::Vector2;

/// Points of an arc about (cx, cz), radius r, from angle a0 to a1 (degrees from +x toward +z).
std::vector<Vector2> Arc(float cx, float cz, float r, float a0, float a1) {
  std::vector<Vector2> points;
  const int steps = std::max(2, static_cast<int>(std::fabs(a1 - a0) / 10.0f));
  for (int i = 0; i <= steps; ++i) {
    const float a =
        (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * engine::Mathf::kPi / 180.0f;
    points.push_back({cx + r * std::cos(a), cz + r * std::sin(a)});
  }
  return points;
}

std::vector<Vector2> Join(std::initializer_list<std::vector<Vector2>> parts) {
  std::vector<Vector2> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Vector2 Front() {
  const engine::Vector3 front = CarStateInfo::Instance->FrontPoint();
  return {front.x, front.z};
}

/// The traffic light nearest to (x, z).
const S3TrafficLight* LightNear(float x, float z) {
  const S3TrafficLight* best = nullptr;
  float best_d = 1e9f;
  for (const S3TrafficLight* light :
       CarStateInfo::Instance->SelectCar->GetWorld().FindObjectsOfType<S3TrafficLight>()) {
    const engine::Vector3 at = light->GetTransform().Position();
    const float d = (at.x - x) * (at.x - x) + (at.z - z) * (at.z - z);
    if (d < best_d) {
      best_d = d;
      best = light;
    }
  }
  return best;
}

/// The learner on our route: lane following at a speed, the stops, gear changes and lamps.
class RouteDrive {
 public:
  explicit RouteDrive(SessionPlayer& player) : player_(player), driver_(player) {}

  scripttest::ScriptDriver& Driver() { return driver_; }

  /// Follows path at kmh until done (or its end); fails the test on time out.
  void Go(const std::vector<Vector2>& path, float kmh, const std::function<bool()>& done = {},
          float max_wheel = 540.0f, float lookahead = 8.0f) {
    const auto watched = [this, &done] {
      Watch();
      return done && done();
    };
    const bool ok = driver_.FollowLane(path, kmh, 90.0, watched, max_wheel, lookahead);
    EXPECT_TRUE(ok) << Where();
    Log();
  }
  /// Brakes along path until the car is below kmh (a firm press, as the approach rows ask).
  void SlowTo(const std::vector<Vector2>& path, float kmh) {
    Go(path, 0.0f, [kmh] { return scripttest::ScriptDriver::Kmh() < kmh; });
    driver_.PedalsOff();
  }
  /// How far the right wheels sit right of the car's centre line, metres.
  static float WheelOffset() {
    const CarStateInfo& car = *CarStateInfo::Instance;
    const engine::Vector3 d = car.FRWPoint() - car.SelectCar->GetTransform().Position();
    const engine::Vector3 right = car.BodyRight();
    return d.x * right.x + d.z * right.z;
  }
  /// Prints the running score whenever it changes, with where the car is.
  void Watch() {
    std::string score = scripttest::ScriptDriver::Panel().dynamicScore->GetText();
    if (const Subject3RTLogic* logic = ItemSession::Logic()) {
      for (int kind = 0; kind < Subject3RTLogic::kNormalKinds; ++kind) {
        const int n = logic->m_NormalState[static_cast<std::size_t>(kind)];
        if (n > 0) score += " kind" + std::to_string(kind) + "x" + std::to_string(n);
      }
    }
    if (score == score_) return;
    score_ = score;
    std::string shown;
    for (const std::string& text : player_.VisibleTexts())
      if (text.size() < 90) shown += " |" + text;
    const CarStateInfo& car = *CarStateInfo::Instance;
    std::printf("route: score now %s at %s stall %d texts%s\n", score.c_str(), Where().c_str(),
                car.stateCarStall ? 1 : 0, shown.c_str());
  }
  /// Clutch down and brake until the car stands, wheel let go.
  void Stop() {
    driver_.Throttle(false);
    if (!clutch_down_) driver_.ClutchDown();
    clutch_down_ = true;
    driver_.Brake(true);
    driver_.Until(15.0, [] { return scripttest::ScriptDriver::Kmh() < 0.05f; });
    driver_.ReleaseWheel();
    player_.Advance(0.5);
  }
  /// From standing with the clutch down and the brake held: first gear, brake off, clutch eased
  /// up with the throttle, second gear at 10 km/h.
  void MoveOff() {
    driver_.Gear(GearsControl::kManualFirst);
    driver_.Brake(false);
    driver_.ClutchUp(1.5);
    clutch_down_ = false;
    driver_.Throttle(true);
    driver_.Until(10.0, [] { return scripttest::ScriptDriver::Kmh() > 10.0f; });
    driver_.ShiftTo(GearsControl::kManualFirst + 1);
  }
  /// Waits standing until the light near (x, z) is green.
  void WaitForGreen(float x, float z) {
    const S3TrafficLight* light = LightNear(x, z);
    if (light == nullptr || light->IsGreenLight()) return;
    Stop();
    driver_.Until(90.0, [light] { return light->IsGreenLight(); });
    MoveOff();
  }
  void Log() {
    int score = 100;
    std::string errors;
    for (const ErrorScore& e : Common::SummaryPanel::Instance().errorScores) {
      score -= e.score;
      errors += " [" + e.error + " -" + std::to_string(e.score) + "]";
    }
    std::printf("route: %s kmh %.1f score %d%s\n", Where().c_str(),
                static_cast<double>(scripttest::ScriptDriver::Kmh()), score, errors.c_str());
  }
  static std::string Where() { return ScriptMakerWhere(); }

 private:
  SessionPlayer& player_;
  scripttest::ScriptDriver driver_;
  bool clutch_down_ = false;
  std::string score_;
};

/// Our route driven through every item, in its order, from the car standing at the start with
/// its engine off to the result screen: lane centres (3.5 m lanes either side of each road's
/// centre line), 25 km/h between items and slower in them, the indicator 3 s before each turn,
/// lane change and stop.
struct RouteRun {
  /// Only as far as the braked approach to the first crossing with judged lights.
  bool up_to_the_lights = false;
  /// The left indicator on before moving off.
  bool start_indicator = true;
};

void DriveTheRoute(SessionPlayer& player, RouteRun run) {
  RouteDrive route(player);
  scripttest::ScriptDriver& driver = route.Driver();
  const auto front_z_past = [](float z) { return [z] { return Front().y >= z; }; };
  const auto front_z_below = [](float z) { return [z] { return Front().y <= z; }; };
  const auto front_x_below = [](float x) { return [x] { return Front().x <= x; }; };
  const auto front_x_past = [](float x) { return [x] { return Front().x >= x; }; };
  constexpr int kSecond = GearsControl::kManualFirst + 1;
  constexpr int kThird = GearsControl::kManualFirst + 2;

  // Vehicle start: belt, engine in neutral, left indicator, horn, clutch and first gear,
  // handbrake off, moving off with the indicator on 3 s, second gear soon.
  driver.StartTheCar();
  if (run.start_indicator) driver.Indicator(true);
  driver.Horn(0.6);
  player.Advance(3.0);
  driver.ClutchDown();
  driver.Gear(GearsControl::kManualFirst);
  driver.ToggleHandbrake();
  driver.Brake(false);
  driver.ClutchUp(2.0);
  const std::vector<Vector2> east_outer{{0.0f, 0.0f}, {0.0f, 240.0f}};
  route.Go(east_outer, 12.0f, front_z_past(12.0f));
  driver.ShiftTo(kSecond);
  if (run.start_indicator) driver.IndicatorOff();
  // Straight line (z 40..140): steady at 25 km/h, the wheel barely moved.
  route.Go(east_outer, 25.0f, front_z_past(150.0f), 25.0f);
  // Gear change (z 160): up to third, back to second.
  route.Go(east_outer, 25.0f, front_z_past(165.0f));
  driver.ShiftTo(kThird);
  route.Go(east_outer, 28.0f, front_z_past(185.0f));
  driver.ShiftTo(kSecond);
  // Lane change (item z 240): left indicator before the item, over to the inner lane more
  // than 3 s into it (the item times the indicator from its start).
  route.Go(east_outer, 25.0f, front_z_past(222.0f));
  driver.Indicator(true);
  const std::vector<Vector2> change_left{{0.0f, 200.0f}, {0.0f, 272.0f}, {-3.5f, 290.0f}, {-3.5f, 1000.0f}};
  route.Go(change_left, 20.0f, front_z_past(292.0f), 90.0f);
  driver.IndicatorOff();
  const std::vector<Vector2>& inner = change_left;
  // Crosswalk (brake trigger z 345): braked on the approach.
  route.Go(inner, 20.0f, front_z_past(325.0f));
  route.SlowTo(inner, 16.0f);
  route.Go(inner, 15.0f, front_z_past(355.0f));
  // Bus stop (brake trigger z 420): braked, horn.
  route.Go(inner, 22.0f, front_z_past(400.0f));
  route.SlowTo(inner, 16.0f);
  driver.Horn(0.5);
  route.Go(inner, 15.0f, front_z_past(430.0f));
  // Straight through crossing E (brake trigger z 485, stop line 487): braked, on green.
  route.Go(inner, 22.0f, front_z_past(463.0f));
  route.SlowTo(inner, 16.0f);
  if (run.up_to_the_lights) return;
  route.Go(inner, 16.0f, front_z_past(480.0f));
  route.WaitForGreen(0.0f, 487.0f);
  route.Go(inner, 20.0f, front_z_past(530.0f));
  // Back to the outer lane after the crossing: right indicator 3 s, then over.
  driver.Indicator(false);
  const std::vector<Vector2> back_right{{-3.5f, 520.0f}, {-3.5f, 552.0f}, {0.0f, 568.0f}, {0.0f, 1000.0f}};
  route.Go(back_right, 20.0f, front_z_past(568.0f), 90.0f);
  driver.IndicatorOff();
  // School zone (brake trigger z 600): braked, horn.
  route.Go(back_right, 22.0f, front_z_past(578.0f));
  route.SlowTo(back_right, 16.0f);
  driver.Horn(0.5);
  route.Go(back_right, 15.0f, front_z_past(640.0f));
  // Meeting (item z 680, brake trigger 700): braked, horn, the right wheels close to the side
  // line (x 1.75) from 5 to 25 m into the item.
  const float keep_x = 1.45f - RouteDrive::WheelOffset();
  const std::vector<Vector2> keep_right{{0.0f, 640.0f},   {0.0f, 660.0f}, {keep_x, 676.0f},
                                        {keep_x, 712.0f}, {0.0f, 725.0f}, {0.0f, 1000.0f}};
  route.Go(keep_right, 20.0f, front_z_past(680.0f));
  route.SlowTo(keep_right, 16.0f);
  driver.Horn(0.5);
  route.Go(keep_right, 12.0f, front_z_past(735.0f));
  // Overtaking (item z 780): left indicator 3 s, out to the inner lane, right indicator 3 s,
  // back.
  route.Go(back_right, 20.0f, front_z_past(760.0f));
  driver.Indicator(true);
  const std::vector<Vector2> overtake{{0.0f, 760.0f}, {0.0f, 795.0f}, {-3.5f, 812.0f}, {-3.5f, 1000.0f}};
  route.Go(overtake, 20.0f, front_z_past(815.0f), 180.0f);
  driver.IndicatorOff();
  driver.Indicator(false);
  const std::vector<Vector2> overtake_back{{-3.5f, 815.0f}, {-3.5f, 845.0f}, {0.0f, 862.0f}, {0.0f, 980.0f}};
  route.Go(overtake_back, 20.0f, front_z_past(862.0f), 180.0f);
  driver.IndicatorOff();
  // The corner onto the north road, westward in its outer lane (z 1005.25).
  const std::vector<Vector2> north_west =
      Join({{{0.0f, 860.0f}},
            Arc(-25.25f, 980.0f, 25.25f, 0.0f, 90.0f),
            {{-160.0f, 1005.25f}, {-180.0f, 1001.75f}, {-230.0f, 1001.75f}}});
  route.Go(north_west, 15.0f, front_x_below(-40.0f), 540.0f, 4.0f);
  route.Go(north_west, 20.0f, front_x_below(-130.0f));
  // U-turn (item x -155, brake trigger -195, opening -190..-220, zebra -220): left indicator,
  // slowed under 15 before the item, over to the inner lane, braked, round at the opening.
  driver.Indicator(true);
  route.SlowTo(north_west, 12.0f);
  route.Go(north_west, 12.0f, front_x_below(-172.0f));
  route.SlowTo(north_west, 9.0f);
  driver.ShiftTo(GearsControl::kManualFirst, 1.0);
  route.Go(north_west, 7.0f, front_x_below(-203.0f));
  const std::vector<Vector2> uturn = Join({Arc(-207.0f, 998.0f, 4.0f, 90.0f, 270.0f),
                                           {{-202.0f, 995.5f}, {-190.0f, 994.75f}, {-30.0f, 994.75f}}});
  route.Go(
      uturn, 7.0f, [] { return CarStateInfo::Instance->SelectCar->GetTransform().Forward().x > 0.95f; },
      540.0f, 4.0f);
  driver.IndicatorOff();
  route.Go(uturn, 10.0f, front_x_past(-185.0f), 540.0f, 4.0f);
  driver.ShiftTo(kSecond);
  // Back east, round the corner south (lane x -10.5); the right turn at E (item z 600, brake
  // trigger 515) into the middle street's outer lane (z 505.25).
  const std::vector<Vector2> east_south =
      Join({{{-200.0f, 994.75f}}, Arc(-25.25f, 980.0f, 14.75f, 90.0f, 0.0f), {{-10.5f, 700.0f}}});
  route.Go(east_south, 15.0f, front_z_below(960.0f), 540.0f, 4.0f);
  route.Go(east_south, 20.0f, front_z_below(700.0f));
  const std::vector<Vector2> right_turn = Join({{{-10.5f, 700.0f}},
                                                Arc(-16.5f, 511.25f, 6.0f, 0.0f, -90.0f),
                                                {{-60.0f, 505.25f}, {-300.0f, 505.25f}}});
  route.Go(right_turn, 22.0f, front_z_below(570.0f));
  driver.Indicator(false);
  route.Go(right_turn, 20.0f, front_z_below(540.0f));
  route.SlowTo(right_turn, 15.0f);
  route.Go(right_turn, 10.0f, front_x_below(-30.0f), 540.0f, 3.0f);
  driver.IndicatorOff();
  // The left turn at W (item x -305, brake trigger -390, stop line -392): left indicator,
  // inner lane (z 503.5), braked, on green, into the west road's inner lane (x -407).
  route.Go(right_turn, 22.0f, front_x_below(-300.0f));
  driver.Indicator(true);
  const std::vector<Vector2> left_turn = Join({{{-300.0f, 505.25f}, {-322.0f, 505.25f}, {-337.0f, 503.5f}},
                                               Arc(-397.0f, 493.5f, 10.0f, 90.0f, 180.0f),
                                               {{-407.0f, 300.0f}}});
  route.Go(left_turn, 20.0f, front_x_below(-368.0f));
  route.SlowTo(left_turn, 15.0f);
  route.Go(left_turn, 12.0f, front_x_below(-386.0f));
  route.WaitForGreen(-392.0f, 503.5f);
  route.Go(left_turn, 12.0f, front_z_below(480.0f), 540.0f, 4.0f);
  driver.IndicatorOff();
  // The quiet bus stop (brake trigger z 380), school zone (260) and crosswalk (135): braked.
  const std::vector<Vector2> west_inner{{-407.0f, 490.0f}, {-407.0f, 110.0f}};
  route.Go(west_inner, 22.0f, front_z_below(400.0f));
  route.SlowTo(west_inner, 16.0f);
  route.Go(west_inner, 15.0f, front_z_below(370.0f));
  route.Go(west_inner, 22.0f, front_z_below(280.0f));
  route.SlowTo(west_inner, 16.0f);
  route.Go(west_inner, 15.0f, front_z_below(250.0f));
  route.Go(west_inner, 22.0f, front_z_below(155.0f));
  route.SlowTo(west_inner, 16.0f);
  route.Go(west_inner, 15.0f, front_z_below(125.0f));
  // Back to the outer lane (x -410.5), the corner east onto the south road (lane z -105.25).
  driver.Indicator(false);
  const std::vector<Vector2> south_east = Join({{{-407.0f, 125.0f}, {-407.0f, 95.0f}, {-410.5f, 78.0f}},
                                                Arc(-385.25f, -80.0f, 25.25f, 180.0f, 270.0f),
                                                {{-330.0f, -105.25f}}});
  route.Go(south_east, 20.0f, front_z_below(78.0f));
  driver.IndicatorOff();
  route.Go(south_east, 15.0f, front_x_past(-370.0f), 540.0f, 4.0f);
  route.Go(south_east, 20.0f, front_x_past(-330.0f));
  // Pull over (item x -305): right indicator 3 s, the right wheels near the side line
  // (z -107), stop, neutral, handbrake, indicator off; then the restart.
  const float side_z = -107.0f + 0.3f + RouteDrive::WheelOffset();
  driver.Indicator(false);
  const std::vector<Vector2> pull_over{
      {-330.0f, -105.25f}, {-298.0f, -105.25f}, {-283.0f, side_z}, {-200.0f, side_z}};
  route.Go(pull_over, 12.0f, front_x_past(-272.0f));
  route.Stop();
  driver.Gear(GearsControl::kManualNeutral);
  driver.ToggleHandbrake();
  driver.IndicatorOff();
  player.Advance(3.0);
  route.Log();
  driver.Indicator(true);
  player.Advance(3.5);
  driver.ToggleHandbrake();
  route.MoveOff();
  const std::vector<Vector2> south_road{{-272.0f, side_z}, {-255.0f, -105.25f}, {-100.0f, -105.25f}};
  route.Go(south_road, 20.0f, front_x_past(-250.0f));
  driver.IndicatorOff();
  route.Go(south_road, 22.0f, front_x_past(-135.0f));
  // Final stop (item x -105): right indicator 3 s, to the side line, stop, neutral,
  // handbrake, indicator off, engine off.
  driver.Indicator(false);
  const std::vector<Vector2> final_stop{
      {-135.0f, -105.25f}, {-100.0f, -105.25f}, {-85.0f, side_z}, {0.0f, side_z}};
  route.Go(final_stop, 12.0f, front_x_past(-75.0f));
  route.Stop();
  driver.Gear(GearsControl::kManualNeutral);
  driver.ToggleHandbrake();
  driver.IndicatorOff();
  driver.StopTheEngine();
  route.Log();
  const auto result = [&player] { return !player.ResultTexts().empty(); };
  EXPECT_TRUE(driver.Until(30.0, result)) << ::testing::PrintToString(player.VisibleTexts());
  player.Advance(2.0);
  std::printf("route: result %s\n", ::testing::PrintToString(player.ResultTexts()).c_str());
}

// The route practice driven through every item of our route, in its order, to the result
// screen.
TEST_F(ScriptMaker, RouteWhole) {
  SessionPlayer player(kSchool);
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目三", {"全程练习", "开始练习"}, "计分：100"));
  DriveTheRoute(player, {});
  Save(player, "subject3_route_whole.txt");
}

// The route practice as above, moved off without the left indicator: the vehicle start's
// deduction is on the result screen and in the upload.
TEST_F(ScriptMaker, RouteNoStartIndicator) {
  SessionPlayer player(kSchool);
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目三", {"全程练习", "开始练习"}, "计分：100"));
  RouteRun run;
  run.start_indicator = false;
  DriveTheRoute(player, run);
  Save(player, "subject3_route_no_start_indicator.txt");
}

// ---- the Subject 3 mock exam: the light-use exam, then the road part ----

/// The learner at the light exam's panel: taps its lamp controls by their names and keeps
/// track of the hazard lamps and the indicator stalk, which the lamp knob does not reset.
class LampPanel {
 public:
  explicit LampPanel(SessionPlayer& player) : player_(player), driver_(player) {}

  [[nodiscard]] LightGroupPanel& Panel() {
    const auto panels = player_.GetWorld().FindObjectsOfType<LightGroupPanel>();
    EXPECT_FALSE(panels.empty());
    return *panels.front();
  }
  /// The control named name pressed for seconds and let go.
  void Press(const char* name, double seconds = 0.1) {
    const engine::Button* button =
        ExtendManager::FindChindComponentByName<engine::Button>(Panel().thisUIPanel->GetTransform(), name);
    ASSERT_NE(button, nullptr) << name;
    const engine::RectTransform* rect = button->Owner().GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << name;
    player_.Down(SessionPlayer::CentreOf(*rect));
    player_.Advance(seconds);
    player_.Up();
    player_.Advance(0.3);
  }
  /// Everything off, then the lamps of lamps switched on.
  void SwitchOn(const std::vector<LightTab>& lamps) {
    const auto wanted = [&lamps](LightTab tab) {
      return std::find(lamps.begin(), lamps.end(), tab) != lamps.end();
    };
    if (hazard_) Press("LightWarn");
    if (indicating_) Press("LightRes");
    hazard_ = indicating_ = false;
    Press("OffLighting");
    if (wanted(LightTab::near) || wanted(LightTab::distant) || wanted(LightTab::swap)) Press("Near");
    if (wanted(LightTab::range)) Press("Range");
    if (wanted(LightTab::fog)) Press("PointerFog");
    if (wanted(LightTab::swap)) {
      Press("Swap", 0.4);  // flashed: held and let go
    } else if (wanted(LightTab::distant)) {
      Press("Distant");
    }
    if (wanted(LightTab::left) || wanted(LightTab::right)) {
      Press(wanted(LightTab::left) ? "LightLeft" : "LightRight");
      indicating_ = true;
    }
    if (wanted(LightTab::warn)) {
      Press("LightWarn");
      hazard_ = true;
    }
  }
  /// Waits for the next answer window: the question asked in it, or none when the exam is over
  /// (all answered or failed). The script waits for the question's text: the panel shows each
  /// judgement for seconds of real time, which a replay does not keep frame for frame.
  std::optional<LightData> NextQuestion() {
    LightGroupPanel& panel = Panel();
    // A clean exam hands over to the road part at once: the panel goes with its last words.
    const auto over = [this, &panel] {
      return !panel.IsActiveAndEnabled() || player_.Shows(LightGroupPanel::kEndText) ||
             player_.Shows(LightGroupPanel::kExamFailText);
    };
    const auto index = static_cast<std::size_t>(panel.status);
    if (!panel.lightGroupDatas || index >= panel.lightGroupDatas->size()) {
      EXPECT_TRUE(driver_.Until(60.0, over)) << ::testing::PrintToString(player_.VisibleTexts());
      return std::nullopt;
    }
    LightData next = (*panel.lightGroupDatas)[index];
    EXPECT_TRUE(player_.WaitFor(next.content, 60));
    EXPECT_TRUE(driver_.Until(60.0, [&panel, &over] { return panel.isStartLightGroup || over(); }))
        << ::testing::PrintToString(player_.VisibleTexts());
    if (!panel.isStartLightGroup) return std::nullopt;
    return next;
  }
  /// Waits for the answer window to close.
  void AwaitJudgement() {
    LightGroupPanel& panel = Panel();
    EXPECT_TRUE(driver_.Until(20.0, [&panel] { return !panel.isStartLightGroup; }));
  }

 private:
  SessionPlayer& player_;
  scripttest::ScriptDriver driver_;
  bool hazard_ = false;
  bool indicating_ = false;
};

/// From the first start, the school bound (its package brings the exam card), into the Subject 3
/// mock exam up to its light exam's opening instruction, the low
/// beam switched on for it.
void OpenTheMockExam(SessionPlayer& player, LampPanel& lamps) {
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(BindTheSchool(player));
  ASSERT_TRUE(player.Tap("科目三"));
  for (const char* text : {"模拟考试", "开始练习"}) {
    ASSERT_TRUE(player.WaitFor(text)) << ::testing::PrintToString(player.VisibleTexts());
    player.Advance(1.0);
    ASSERT_TRUE(player.Tap(text));
  }
  ASSERT_TRUE(player.WaitFor(LightGroupPanel::kOpeningText, 60));
  player.Advance(0.5);
  lamps.Press("Near");
}

// The light exam with its first question answered with the clearance lamps where the low beam
// was asked (or the other way round): the exam fails at the next step, nothing is uploaded.
TEST_F(ScriptMaker, LightExamWrong) {
  SessionPlayer player(kSchool);
  LampPanel lamps(player);
  ASSERT_NO_FATAL_FAILURE(OpenTheMockExam(player, lamps));
  const auto question = lamps.NextQuestion();
  ASSERT_TRUE(question);
  const bool range_asked = std::find(question->lightTab.begin(), question->lightTab.end(), LightTab::range) !=
                           question->lightTab.end();
  lamps.SwitchOn({range_asked ? LightTab::near : LightTab::range});
  lamps.AwaitJudgement();
  ASSERT_TRUE(player.WaitFor(LightGroupPanel::kExamFailText, 20));
  player.Advance(3.0);
  Save(player, "subject3_light_exam_wrong.txt");
}

// The mock exam: every light question answered with the lamps it asks for, then the road part
// driven clean up to the first crossing with judged lights. Its lights run on the scene's clock
// from the start, and the light exam holds each judgement for seconds of real time, which a
// replay does not keep frame for frame: past that point a replay would meet the lights in
// another phase than the recording did.
TEST_F(ScriptMaker, MockExam) {
  SessionPlayer player(kSchool);
  LampPanel lamps(player);
  ASSERT_NO_FATAL_FAILURE(OpenTheMockExam(player, lamps));
  while (const auto question = lamps.NextQuestion()) {
    std::printf("light: %s\n", question->content.c_str());
    lamps.SwitchOn(question->lightTab);
    lamps.AwaitJudgement();
  }
  ASSERT_FALSE(player.Shows(LightGroupPanel::kExamFailText));
  // The driving panel lies under the light exam's from the start: the road part begins when
  // the light exam's controls go, after its last judgement held for seconds of real time.
  ASSERT_TRUE(player.WaitGone("近光", 30));
  player.Advance(3.0);
  RouteRun run;
  run.up_to_the_lights = true;
  DriveTheRoute(player, run);
  player.Advance(1.0);
  ASSERT_TRUE(player.Shows("计分：100"));
  Save(player, "subject3_mock_exam.txt");
}

}  // namespace

// ---- the Subject 2 mock exam ----
namespace {

Subject2Runtime* ExamRuntime() {
  const RuntimeEditor* host = RuntimeEditor::Instance.Get();
  return host != nullptr ? host->Owner().GetComponent<Subject2Runtime>() : nullptr;
}

engine::Vector3 RearAxle() {
  const CarStateInfo& car = *CarStateInfo::Instance;
  return (car.RLWPoint() + car.RRWPoint()) * 0.5f;
}

/// Join without the repeated point where one part starts at the last one's end: a segment of
/// no length would hold the lane follower on it.
std::vector<Vector2> Path(std::initializer_list<std::vector<Vector2>> parts) {
  std::vector<Vector2> path;
  for (const Vector2& point : Join(parts))
    if (path.empty() || (point - path.back()).Magnitude() > 0.1f) path.push_back(point);
  return path;
}

/// An arc for the front to follow that bulges outwards by up to half a metre in its middle:
/// the rear wheels run inside the front's track, so they keep off the inner edge.
std::vector<Vector2> WideArc(float cx, float cz, float r, float a0, float a1) {
  std::vector<Vector2> points;
  constexpr int kSteps = 18;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(kSteps);
    const float a = (a0 + (a1 - a0) * t) * engine::Mathf::kPi / 180.0f;
    const float radius = r + 0.5f * std::sin(engine::Mathf::kPi * t);
    points.push_back({cx + radius * std::cos(a), cz + radius * std::sin(a)});
  }
  return points;
}

/// Whether the front is on a field's road (x past road_x) heading in, 6 m before its entry line.
bool Entering(float road_x) {
  const engine::Vector3 front = CarStateInfo::Instance->FrontPoint();
  return front.x > road_x && front.z > -12.0f && front.z < 0.0f;
}

float HeadingX() {
  return CarStateInfo::Instance->SelectCar->GetTransform().Forward().x;
}

/// The learner in the exam: forward legs between the fields at a steady creep, the stops, and
/// a print of the exam's state whenever it changes.
class ExamDrive {
 public:
  explicit ExamDrive(SessionPlayer& player) : driver_(player) {}

  scripttest::ScriptDriver& Driver() { return driver_; }

  void Watch() {
    const Subject2Runtime* runtime = ExamRuntime();
    std::string state = "no session";
    if (runtime != nullptr) {
      state = (runtime->step ? runtime->step->name : std::string("-")) +
              (runtime->waiting_field ? " (waiting)" : "") + " score " + std::to_string(runtime->user_score);
    }
    for (const ErrorScore& e : Common::SummaryPanel::Instance().errorScores)
      state += " [" + e.error + " -" + std::to_string(e.score) + "]";
    const CarStateInfo& car = *CarStateInfo::Instance;
    state += std::string(car.StateHandbrake() ? " handbrake" : "") + (car.StateEngine() ? " engine" : "");
    if (state == state_) return;
    state_ = state;
    std::printf("exam: %s, %s\n", state.c_str(), ScriptMakerWhere().c_str());
  }
  /// Follows path forwards at kmh until done or its end; fails the test on time out.
  void Go(const std::vector<Vector2>& path, float kmh, const std::function<bool()>& done = {},
          float lookahead = 4.0f) {
    const auto watched = [this, &done] {
      Watch();
      return done && done();
    };
    EXPECT_TRUE(driver_.FollowLane(FromHere(path), kmh, 120.0, watched, 540.0f, lookahead))
        << ScriptMakerWhere();
  }
  /// path from the segment nearest the front on: a leg goes on from where the last one ended.
  static std::vector<Vector2> FromHere(const std::vector<Vector2>& path) {
    const engine::Vector3 front = CarStateInfo::Instance->FrontPoint();
    const Vector2 at{front.x, front.z};
    std::size_t best = 0;
    float best_d = 1e9f;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      const Vector2 d = path[i + 1] - path[i];
      const float t = std::clamp(
          ((at.x - path[i].x) * d.x + (at.y - path[i].y) * d.y) / (d.x * d.x + d.y * d.y), 0.0f, 1.0f);
      const float distance = (path[i] + d * t - at).Magnitude();
      if (distance < best_d) {
        best_d = distance;
        best = i;
      }
    }
    return {path.begin() + static_cast<std::ptrdiff_t>(best), path.end()};
  }
  /// Throttle off, clutch down and brake until the car stands.
  void Stop() {
    driver_.Throttle(false);
    driver_.ClutchDown();
    driver_.Brake(true);
    driver_.Until(15.0, [this] {
      Watch();
      return scripttest::ScriptDriver::Kmh() < 0.05f;
    });
  }
  /// From standing (clutch and brake down) in gear: brake let go, clutch eased up.
  void Off(int gear) {
    driver_.Gear(gear);
    driver_.Brake(false);
    driver_.ClutchUp(1.5);
  }
  /// Steps seconds with the state printed.
  void Wait(double seconds) {
    driver_.Until(seconds, [this] {
      Watch();
      return false;
    });
  }
  /// Reverses with the wheel held at angle until done.
  bool Reverse(float angle, const std::function<bool()>& done, double seconds = 30.0) {
    for (int frame = 0; frame < static_cast<int>(seconds / SessionPlayer::kFrameS); ++frame) {
      Watch();
      if (done()) return true;
      driver_.SteerStep(angle);
    }
    return false;
  }

 private:
  scripttest::ScriptDriver driver_;
  std::string state_;
};

/// Moving off on the ramp without rolling back: the brake let go (the handbrake holds), first
/// gear, the throttle, the clutch at its bite, the handbrake let off, the clutch eased up.
void HillMoveOff(ExamDrive& drive) {
  scripttest::ScriptDriver& driver = drive.Driver();
  driver.Brake(false);
  driver.Gear(GearsControl::kManualFirst);
  driver.Throttle(true);
  driver.ClutchHold(CarStateInfo::Instance->ClutchPoint() + 0.02f);
  drive.Wait(0.5);
  driver.ToggleHandbrake();
  driver.ClutchUp(1.0);
}

/// The exam, from the menu card to its result screen. hill_short: how far short of the stop
/// line the front is stopped on the ramp, metres.
void DriveTheExam(SessionPlayer& player, float hill_short) {
  ReachHome(player, false);
  ASSERT_NO_FATAL_FAILURE(BindTheSchool(player));
  ASSERT_NO_FATAL_FAILURE(OpenSession(player, "科目二", {"模拟考试", "开始"}, "计分：100"));
  ExamDrive exam(player);
  scripttest::ScriptDriver& driver = exam.Driver();
  driver.StartTheCar();
  exam.Wait(3.0);
  constexpr int kFirst = GearsControl::kManualFirst;

  // Reverse parking: straight back into the bay behind the start mark, stopped 3 s, out.
  BackOff(driver);
  ASSERT_TRUE(driver.Until(30.0, [&exam] {
    exam.Watch();
    return CarZ() < -2.25f;
  })) << ReverseWhere();
  exam.Stop();
  exam.Wait(3.0);
  exam.Off(kFirst);
  // Round to the side parking road (x 40.5), heading +z from below its entry line.
  const std::vector<Vector2> to_side = Path({{{0.0f, 0.0f}, {0.0f, 14.0f}},
                                             Arc(8.0f, 14.0f, 8.0f, 180.0f, 90.0f),
                                             {{20.0f, 22.0f}},
                                             Arc(20.0f, 14.0f, 8.0f, 90.0f, 0.0f),
                                             {{28.0f, -20.0f}},
                                             Arc(34.25f, -20.0f, 6.25f, 180.0f, 360.0f),
                                             {{40.5f, -12.0f}, {40.5f, 30.0f}}});
  exam.Go(to_side, 8.0f, [] { return CarStateInfo::Instance->FrontPoint().z < -17.0f; });
  exam.Go(to_side, 6.0f, [] { return Entering(38.0f); });
  exam.Go(to_side, 5.0f, [] { return RearAxle().x > 38.0f && RearAxle().z > 4.9f; });
  exam.Stop();
  exam.Wait(1.0);
  // Side parking: back into the bay to the right, the wheel full right to half the shift,
  // full left until straight, back to the bay's middle, stopped 3 s.
  driver.Gear(GearsControl::kManualR);
  driver.Brake(false);
  driver.ClutchUp(1.5);
  ASSERT_TRUE(exam.Reverse(SteerControl::kMaxAngle, [] { return RearAxle().x > 41.55f; }))
      << ScriptMakerWhere();
  ASSERT_TRUE(exam.Reverse(-SteerControl::kMaxAngle, [] { return std::fabs(HeadingX()) < 0.02f; }))
      << ScriptMakerWhere();
  ASSERT_TRUE(exam.Reverse(0.0f, [] { return CarZ() < 0.2f; })) << ScriptMakerWhere();
  exam.Stop();
  driver.ReleaseWheel();
  exam.Wait(3.0);
  exam.Off(kFirst);
  // Out of the bay, round to the hill's road (x 79.8) heading +z.
  const std::vector<Vector2> to_hill = Path({{{43.0f, 3.0f}, {40.5f, 9.0f}, {40.0f, 16.0f}},
                                             Arc(48.0f, 16.0f, 8.0f, 180.0f, 90.0f),
                                             {{62.0f, 24.0f}},
                                             Arc(62.0f, 16.0f, 8.0f, 90.0f, 0.0f),
                                             {{70.0f, -18.0f}},
                                             Arc(74.9f, -18.0f, 4.9f, 180.0f, 360.0f),
                                             {{79.8f, -12.0f}, {79.8f, 40.0f}}});
  exam.Go(to_hill, 8.0f, [] { return Entering(78.0f); });
  // Hill start: up the ramp, stopped with the front on the line (z 4), the handbrake pulled;
  // the clutch at its bite with the throttle, the handbrake let off, on over the top.
  exam.Go(to_hill, 6.0f,
          [hill_short] { return CarStateInfo::Instance->FrontPoint().z > 3.72f - hill_short; });
  exam.Stop();
  driver.ToggleHandbrake();
  exam.Wait(3.0);
  std::printf("exam: hill stop, %s\n", ScriptMakerWhere().c_str());
  HillMoveOff(exam);
  const std::vector<Vector2> to_angle = Path({{{79.8f, 0.0f}, {79.8f, 36.0f}},
                                              Arc(87.8f, 36.0f, 8.0f, 180.0f, 90.0f),
                                              {{96.0f, 44.0f}},
                                              Arc(96.0f, 36.0f, 8.0f, 90.0f, 0.0f),
                                              {{104.0f, -24.0f}},
                                              Arc(111.6f, -24.0f, 7.6f, 180.0f, 360.0f),
                                              {{119.2f, -12.0f}, {119.2f, 30.0f}}});
  exam.Go(to_angle, 8.0f, [] { return CarStateInfo::Instance->FrontPoint().z > 10.0f; });
  driver.Throttle(false);
  exam.Go(to_angle, 8.0f, [] { return Entering(118.0f); });
  exam.Go(to_angle, 4.0f, [] { return CarStateInfo::Instance->FrontPoint().z > 0.0f; });
  driver.Throttle(false);
  // Right-angle turn as in practice, then round to the curve's road (x 160) heading +z.
  const auto done = [] { return ExamRuntime() != nullptr && ExamRuntime()->waiting_field; };
  ASSERT_TRUE(driver.DriveTo(119.2f, 8.0f, 0.3f, 30.0, [&exam] {
    exam.Watch();
    return false;
  })) << ScriptMakerWhere();
  for (int frame = 0; frame < 1500; ++frame) {
    exam.Watch();
    if (HeadingX() > 0.94f) break;
    driver.SteerStep(SteerControl::kMaxAngle);
  }
  exam.Watch();
  const std::vector<Vector2> to_curve = Path({{{124.0f, 9.25f}, {140.0f, 9.25f}},
                                              Arc(140.0f, 1.25f, 8.0f, 90.0f, 0.0f),
                                              {{148.0f, -22.0f}},
                                              Arc(154.0f, -22.0f, 6.0f, 180.0f, 360.0f),
                                              {{160.0f, -12.0f}, {160.0f, 0.0f}},
                                              WideArc(169.0f, 0.0f, 9.0f, 180.0f, 90.0f),
                                              WideArc(169.0f, 18.0f, 9.0f, 270.0f, 360.0f),
                                              {{178.0f, 40.0f}}});
  exam.Go(
      to_curve, 7.0f, [] { return CarStateInfo::Instance->FrontPoint().x > 130.0f; }, 2.0f);
  EXPECT_TRUE(done()) << "the right-angle turn has not ended";
  exam.Go(to_curve, 8.0f, [] { return Entering(158.0f); });
  // Curve driving: the S on its centre line, slowly, on over the end line.
  exam.Go(
      to_curve, 4.0f, [&player] { return !player.ResultTexts().empty(); }, 2.0f);
  exam.Stop();
  driver.ReleaseWheel();
  ASSERT_TRUE(driver.Until(30.0, [&player] { return !player.ResultTexts().empty(); }))
      << ::testing::PrintToString(player.VisibleTexts());
  player.Advance(2.0);
  std::printf("exam: result %s\n", ::testing::PrintToString(player.ResultTexts()).c_str());
}

TEST_F(ScriptMaker, ExamClean) {
  SessionPlayer player(kSchool);
  ASSERT_NO_FATAL_FAILURE(DriveTheExam(player, 0.0f));
  EXPECT_TRUE(Common::SummaryPanel::Instance().errorScores.empty());
  Save(player, "subject2_exam_clean.txt");
}

// The same exam with the hill stop 30 cm short of its line: the hill start's stop-line row,
// and the exam goes on to its end.
TEST_F(ScriptMaker, ExamHillStopShort) {
  SessionPlayer player(kSchool);
  ASSERT_NO_FATAL_FAILURE(DriveTheExam(player, 0.3f));
  EXPECT_EQ(Common::SummaryPanel::Instance().errorScores.size(), 1u);
  Save(player, "subject2_exam_hill_stop_short.txt");
}

}  // namespace
