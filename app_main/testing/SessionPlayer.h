#pragma once

// Test support: the whole application in-process, headless, from its first start on our
// built school, driven by recorded input scripts (app_main/testing/InputScript.h) frame by
// frame; it reads what the screens show and what the application uploads. It can also record
// a script from a drive programmed against the visible widgets.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app_main/testing/InputScript.h"
#include "platform/math/Vector2.h"
#include "school_service/SchoolDatabase.h"
#include "school_service/SchoolService.h"
#include "screens/ScreensTestScene.h"

namespace engine {
class AudioClip;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace scripttest {

class SessionPlayer : public screenstest::ScreensScene {
 public:
  static constexpr double kFrameS = 0.02;

  /// school_out: the folder the build writes our school into (StreamingAssets/ and
  /// Resources/). The persistent data starts empty in a temporary folder; our school's
  /// service runs on a loopback port with a database of its own there: school 1 is the
  /// bound package under BoundSchoolName(), school 2 our built-in one, and the learner
  /// kLearner (password kLearnerPassword), bound to school 1, holds the token "token" that
  /// the scripts' host message "2,learner,token,0" signs in with.
  explicit SessionPlayer(const std::filesystem::path& school_out);
  ~SessionPlayer();

  static constexpr const char* kLearner = "learner";
  static constexpr const char* kLearnerPassword = "learner-password";

  /// The scanned code of the service's school 1, the learner's own ("3,<code>" from
  /// the host binds it); its package is ours under another school's name.
  static constexpr const char* kBoundSchoolCode = "https://school.example/bind?id=1";

  /// Whether the school's package and resources are there to run on.
  [[nodiscard]] static bool SchoolBuilt(const std::filesystem::path& school_out);
  /// The package the service hands out for school 1.
  [[nodiscard]] static std::filesystem::path BoundPackage(const std::filesystem::path& school_out);

  /// Plays script from the current frame; false with error set when a wait timed out.
  bool Play(const InputScript& script, std::string& error);

  /// Every active text on screen (empty texts left out), in the order they were enabled.
  [[nodiscard]] std::vector<std::string> VisibleTexts();
  /// Whether a visible text contains part.
  [[nodiscard]] bool Shows(std::string_view part);
  /// The texts of the result screen while it is shown, else empty.
  [[nodiscard]] std::vector<std::string> ResultTexts();
  /// The voice prompts the session played, in order, each by its text: a recorded clip by its
  /// key, a voice file by its speech's text (its file name when no speech has it).
  [[nodiscard]] const std::vector<std::string>& Spoken() const { return spoken_; }
  /// The results the service stored for kLearner ("question/examresult2"), oldest first.
  [[nodiscard]] std::vector<school::ExamResult> Uploads();
  /// The school service the application talks to.
  [[nodiscard]] school::SchoolService& SchoolServer() { return *school_; }

  // ---- recording: each call acts like the script line it appends to Recorded() ----
  void Down(const engine::Vector2& at, int pointer = 0);
  void Move(const engine::Vector2& to, int pointer = 0);
  void Up(int pointer = 0);
  void SendHost(const std::string& message);
  /// A key (by its script name) pressed or released.
  void Key(const std::string& name, bool down);
  /// Whether the key named name is held by the recording.
  [[nodiscard]] bool KeyHeld(std::string_view name) const;
  /// From now on pointer 0 is the mouse, the desktop host's forms stand in for the phone's
  /// host application, and the recording is a desk script.
  void UseDesk();
  /// Whether the player is at a desk (UseDesk, or playing a desk script).
  [[nodiscard]] bool Desk() const { return desk_; }
  /// Text typed on the keyboard (into the focused field).
  void Type(const std::string& text);
  /// Steps the frames of seconds (at least one frame).
  void Advance(double seconds);
  /// Steps (in real time, for web replies) until a visible text contains part; a failure
  /// naming part when it never shows (within timeout_s, and never less than the tests' limit).
  ::testing::AssertionResult WaitFor(const std::string& part, double timeout_s = 10.0);
  /// As WaitFor, until no visible text contains part: for a screen that goes with nothing new
  /// in its place.
  ::testing::AssertionResult WaitGone(const std::string& part, double timeout_s = 10.0);
  /// Taps the centre of the visible text containing label (down, 0.1 s, up); false when none.
  bool Tap(std::string_view label);
  /// Taps the centre of the visible text that reads exactly label; false when none.
  bool TapExactly(std::string_view label);
  /// The name the service's school 1 goes by (the bound package's school).
  [[nodiscard]] static std::string BoundSchoolName();
  /// Script coordinates of the centre of rect on screen.
  [[nodiscard]] static engine::Vector2 CentreOf(const engine::RectTransform& rect);
  /// The script recorded so far (with an end line at the current frame when asked).
  [[nodiscard]] InputScript Recorded(bool with_end = true) const;

  /// Frames since the start of the player.
  [[nodiscard]] long long Frame() const { return frame_; }

 private:
  void Inject(const ScriptLine& line);
  void StepFrame();
  /// Notes a prompt that has begun to sound on the voice player's output since the last frame.
  void NoteSpoken();
  ::testing::AssertionResult StepWait(const ScriptLine& line);
  /// A wait line played and, when it was met, recorded.
  ::testing::AssertionResult RecordWait(ScriptLine::Kind kind, const std::string& part, double timeout_s);
  [[nodiscard]] double SinceAnchor() const { return static_cast<double>(frame_ - anchor_) * kFrameS; }
  void Record(ScriptLine line);
  bool TapWhere(const std::function<bool(const std::string&)>& matches);

  void StartSchoolService(const std::filesystem::path& school_out);
  /// Pointer 0 becomes the mouse and the desktop host is installed (once).
  void SitAtTheDesk();

  std::unique_ptr<school::SchoolDatabase> school_db_;
  std::unique_ptr<school::SchoolService> school_;
  std::int64_t learner_id_ = 0;
  long long frame_ = 0;
  long long anchor_ = 0;
  engine::Vector2 last_position_[InputScript::kMaxPointers];
  InputScript recorded_;
  /// Pointer 0 is the mouse.
  bool desk_ = false;
  bool desk_host_ = false;
  /// Keys held by the recording, by script name.
  std::vector<std::string> keys_held_;
  std::vector<std::string> spoken_;
  /// The clip last seen sounding, and where it was.
  std::weak_ptr<engine::AudioClip> sounding_;
  float sounding_at_s_ = 0.0f;
  bool was_sounding_ = false;
};

}  // namespace scripttest
