// The shipped input scripts (content/scripts/) played through the whole application on our
// built school, from a first start to the result screen, and the script format itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app_main/testing/InputScript.h"
#include "app_main/testing/SessionPlayer.h"
#include "hud/ActualCombatPanel.h"
#include "hud/SafetyButton.h"
#include "platform/ui/RectTransform.h"
#include "vehicle/controls/PedalControl.h"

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

class ShippedScript : public ::testing::TestWithParam<Expected> {};

TEST_P(ShippedScript, EndsWhereItWasRecorded) {
  const Expected& expected = GetParam();
  // The school is part of the default build: a missing one is a broken build, not a skip.
  ASSERT_TRUE(SessionPlayer::SchoolBuilt(kSchool)) << "our school is not built in " << kSchool;
  std::string error;
  const auto script = InputScript::Load((kScripts / expected.script).string(), error);
  ASSERT_TRUE(script) << error;

  SessionPlayer player(kSchool);
  ASSERT_TRUE(player.Play(*script, error)) << error;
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
  const nlohmann::json sent = nlohmann::json::parse(uploads.front().body, nullptr, false);
  ASSERT_TRUE(sent.is_object()) << uploads.front().body;
  EXPECT_EQ(sent.value("score", -1), expected.score) << uploads.front().body;
}

INSTANTIATE_TEST_SUITE_P(Sessions, ShippedScript,
                         ::testing::ValuesIn(std::vector<Expected>{
                             // Lesson A from the first start: belt, brake and engine, up to the gear prompt.
                             {"lesson_a_start.txt", {"挂一档", "计分：100"}, {}, -1},
                             // A Subject 2 practice entered from the menu, the car started and waiting.
                             {"subject2_practice_start.txt", {"计分：100", "暂停"}, {}, -1},
                         }),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                           std::string name = fs::path(info.param.script).stem().string();
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// ---- making the shipped scripts -------------------------------------------------------------

/// Centre of a control of the driving panel, in script coordinates.
engine::Vector2 CentreOf(const engine::Component* control) {
  return SessionPlayer::CentreOf(engine::RectTransform::Ensure(control->Owner()));
}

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

/// Fastens the belt, holds the brake (pointer 1) and turns the key for 1.5 s.
void StartTheCar(SessionPlayer& player) {
  ActualCombatPanel* panel = ActualCombatPanel::Instance.Get();
  ASSERT_NE(panel, nullptr);
  // The belt button's attention spot meets the prompt box's top edge: tap its upper part.
  engine::Vector2 belt = CentreOf(panel->safetyButton.Get());
  belt.y -= 40.0f;
  player.Down(belt);
  player.Advance(0.1);
  player.Up();
  player.Advance(2.0);
  player.Down(CentreOf(panel->brake.Get()), 1);
  player.Advance(3.0);
  player.Down(SessionPlayer::CentreOf(*panel->engineTran0));
  player.Advance(1.5);
  player.Up();
  player.Advance(3.0);
}

void Save(const SessionPlayer& player, const fs::path& path) {
  std::ofstream(path, std::ios::binary)
      << "# Recorded by session_scripts_tests --gtest_filter=ScriptMaker.* with DF_RECORD_SCRIPTS set.\n"
      << player.Recorded().Write();
}

// Writes the shipped scripts into $DF_RECORD_SCRIPTS (content/scripts/ to refresh them) by
// driving the application against its visible widgets; skipped otherwise.
TEST(ScriptMaker, RecordsTheShippedScripts) {
  const char* out = std::getenv("DF_RECORD_SCRIPTS");
  if (out == nullptr || !SessionPlayer::SchoolBuilt(kSchool)) GTEST_SKIP() << "set DF_RECORD_SCRIPTS";
  {
    SessionPlayer player(kSchool);
    ReachHome(player, true);
    ASSERT_TRUE(player.Tap("基础练习"));
    ASSERT_TRUE(player.WaitFor("基础练习A"));
    player.Advance(1.0);
    ASSERT_TRUE(player.Tap("基础练习A"));
    ASSERT_TRUE(player.WaitFor("系安全带", 30));
    player.Advance(10.0);  // the loading panel and the lesson's title go
    StartTheCar(player);
    ASSERT_TRUE(player.Shows("挂一档"));
    Save(player, fs::path(out) / "lesson_a_start.txt");
  }
  {
    SessionPlayer player(kSchool);
    ReachHome(player, false);
    ASSERT_TRUE(player.Tap("科目二"));
    ASSERT_TRUE(player.WaitFor("直角转弯"));
    player.Advance(1.0);
    ASSERT_TRUE(player.Tap("直角转弯"));
    ASSERT_TRUE(player.WaitFor("开始练习"));
    player.Advance(1.0);
    ASSERT_TRUE(player.Tap("开始练习"));
    ASSERT_TRUE(player.WaitFor("计分：100", 30));
    player.Advance(10.0);
    StartTheCar(player);
    Save(player, fs::path(out) / "subject2_practice_start.txt");
  }
}

}  // namespace
