// The shipped input scripts (content/scripts/) played through the whole application on our
// built school, from a first start to the result screen, and the script format itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/framework/GameContext.h"
#include "app_main/testing/InputScript.h"
#include "app_main/testing/ScriptDriver.h"
#include "app_main/testing/SessionPlayer.h"
#include "platform/base/Log.h"
#include "tests/support/TestTree.h"

namespace {

namespace fs = std::filesystem;
using scripttest::InputScript;
using scripttest::ScriptLine;
using scripttest::SessionPlayer;

const fs::path kSchool = testtree::SchoolOut();
const fs::path kScripts = testtree::SourceDir() / "content/scripts";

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
  const auto desk = InputScript::Parse(
      "# at a desk\nmode desk\nt=0.1 key W down\nt=0.2 key Space up\nt=0.3 type \"a b-c\"\n", error);
  ASSERT_TRUE(desk) << error;
  EXPECT_TRUE(desk->desk);
  ASSERT_EQ(desk->lines.size(), 3u);
  EXPECT_EQ(desk->lines[0].kind, ScriptLine::Kind::Key);
  EXPECT_TRUE(desk->lines[0].key_down);
  EXPECT_EQ(InputScript::KeyNamed(desk->lines[1].text), engine::KeyCode::Space);
  EXPECT_FALSE(desk->lines[1].key_down);
  EXPECT_EQ(desk->lines[2].kind, ScriptLine::Kind::Type);
  EXPECT_EQ(desk->lines[2].text, "a b-c");
  EXPECT_EQ(desk->Write(), "mode desk\nt=0.100 key W down\nt=0.200 key Space up\nt=0.300 type \"a b-c\"\n");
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
      {"t=1 type learner\n", "line 1: type needs a non-empty quoted text"},
      {"t=1 type \"\"\n", "line 1: type needs a non-empty quoted text"},
      {"t=1 type \"a\"b\"\n", "line 1: type needs a non-empty quoted text"},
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
  /// Voice prompts the session must have played (each contained in one spoken text).
  std::vector<std::string> spoken = {};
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
  for (const std::string& prompt : expected.spoken)
    EXPECT_TRUE(Contains(player.Spoken(), prompt))
        << prompt << " not spoken in " << ::testing::PrintToString(player.Spoken());
  const std::vector<std::string> result = player.ResultTexts();
  EXPECT_EQ(result.empty(), expected.rows.empty()) << ::testing::PrintToString(result);
  for (const std::string& row : expected.rows)
    EXPECT_TRUE(Contains(result, row)) << row << " not in " << ::testing::PrintToString(result);
  if (expected.min_kmh > 0.0f) {
    EXPECT_GT(scripttest::ScriptDriver::Kmh(), expected.min_kmh) << "the car moving";
  }
  const auto uploads = player.Uploads();
  // A failed exam ends without a result screen and reports nothing.
  if (Contains(visible, "考试失败")) {
    EXPECT_TRUE(result.empty()) << ::testing::PrintToString(result);
    EXPECT_TRUE(uploads.empty());
  }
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
  if (!std::string_view(expected.script).starts_with("subject3_")) return;
  // A Subject 3 result shows its score after the title, and the upload lists no deduction
  // the screen does not.
  ASSERT_GE(result.size(), 2u);
  EXPECT_EQ(result[1], std::to_string(expected.score)) << ::testing::PrintToString(result);
  for (const auto& deduction : Subject3Deductions(desc))
    EXPECT_TRUE(Contains(result, deduction.first))
        << deduction.first << " uploaded, not on the result screen";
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
        // The school bound; side parking driven clean: past the bay, backed into it to the
        // right, out over the end line.
        {"subject2_side_parking_clean.txt", {}, {"侧方停车", "再来一次", "返回菜单"}, 100},
        // The school bound; the hill start driven clean: stopped with the front on the line,
        // the handbrake pulled, moved off without rolling back, on over the top.
        {"subject2_hill_start_clean.txt", {}, {"坡道起步", "再来一次", "返回菜单"}, 100},
        // The curve driven clean on the S's centre line.
        {"subject2_curve_clean.txt", {}, {"曲线行驶", "再来一次", "返回菜单"}, 100},
        // The hill stop 60 cm short of the line, outside the judged window: the step fails with
        // the whole score and the car is put back; the second attempt on the line is clean.
        // The failure keeps its row.
        {"subject2_hill_stop_outside.txt",
         {"计分：0"},
         {"坡道起步", "坡道起步完成失败", "扣 100分", "再来一次"},
         0,
         0.0f,
         {"车辆未停在规定位置", "车辆位置即将为您虫置"}},
        // The school bound; reverse parking backed off with the handbrake still on: its points
        // go and the car is put back at the start mark; the engine started again, the second
        // attempt is clean. The mistake keeps its row and its points.
        {"subject2_reverse_parking_back_to_start.txt",
         {"计分：90"},
         {"倒车入库", "车辆起步不松手刹", "扣 10分", "再来一次"},
         90,
         0.0f,
         {"错误，没有松手刹就起步"}},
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
        // for, then the road part driven clean through every item to the result screen.
        {"subject3_mock_exam.txt",
         {},
         {"科目三考试", "车辆起步", "路口直行", "掉头项目", "路口左转", "终点停车", "再来一次"},
         100},
        // The whole route practice as above, moved off without the left indicator: the vehicle
        // start's deductions stay on the result screen and in the upload.
        {"subject3_route_no_start_indicator.txt",
         {},
         {"科目三练习", "车辆起步", "起步未开启左转向灯", "终点停车", "再来一次"},
         80},
        // The whole route practice as above, the lane change made without the indicator (the
        // lane line crossed without it, too) and the school zone passed at 35 km/h in fourth
        // gear: every deduction listed.
        {"subject3_route_lane_change_school_zone.txt",
         {},
         {"科目三练习", "车辆骑轧道路中心线 1次：-100", "变更车道未开启转向灯  -100",
          "接近学校行驶中超过了3档  -100", "车速超过了30迈  -100", "终点停车", "再来一次"},
         0},
        // The whole route practice as above, straight on at crossing E on red: the whole-course
        // traffic-light row.
        {"subject3_route_red_light.txt",
         {},
         {"科目三练习", "不按交通信号灯通行 1次：-100", "路口直行", "终点停车", "再来一次"},
         0},
        // The right-angle turn at a desk, one mouse pointer and the keys: the mouse on the menu
        // and the belt, the keys on the car (the wheel by the steering keys); clean to the
        // result screen.
        {"subject2_right_angle_desk_clean.txt", {}, {"直角转弯", "再来一次", "返回菜单"}, 100},
        // A person at the window from the first start, one mouse pointer and the keys: signed
        // in through the desktop host's sign-in form (name and password typed), the school
        // bound through its code form, every card of the home menu opened and left (科目一/四 by
        // the desk host's notice), then the
        // right-angle turn clean to its result screen; the upload is in the school service's
        // database.
        {"desk_person_at_the_window.txt",
         {SessionPlayer::BoundSchoolName()},
         {"直角转弯", "再来一次", "返回菜单"},
         100},
        // The whole route practice at a desk: the pedals, clutch, gears, indicators, horn and
        // wheel by the keys, through every item to the result screen, clean.
        {"subject3_route_desk_whole.txt",
         {},
         {"科目三练习", "车辆起步", "变更车道", "掉头项目", "路口左转", "靠边停车", "终点停车", "再来一次"},
         100},
    }),
    [](const ::testing::TestParamInfo<Expected>& param_info) {
      std::string name = fs::path(param_info.param.script).stem().string();
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

}  // namespace
