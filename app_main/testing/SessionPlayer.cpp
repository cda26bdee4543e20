/*
 * Runs the application inside a test and feeds it scripted input, either replaying an InputScript
 * or recording one from live gestures. Play and the recording calls share Inject and StepWait, so
 * a gesture reaches the session the same way when recorded and when replayed. Time is counted in
 * frames: StepFrame advances the world, and Play places each timed line relative to anchor_, the
 * frame where it began or where the last wait was met. The constructor needs its order: statics
 * reset, scenes registered, school service started, first scene loaded last.
 */
#include "app_main/testing/SessionPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/framework/ChannelMain.h"
#include "app/framework/FrameworkTestScene.h"
#include "app/framework/GameContext.h"
#include "app/media/SpeechManager.h"
#include "app/startup/ApplicationScenes.h"
#include "hud/SettlementPanel.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputInjector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistry.h"
#include "roads/RoadsModule.h"
#include "scene/StartupTestScene.h"
#include "scene/TeachingScenes.h"
#include "subject2/Subject2Scene.h"
#include "subject2/SubjectBasicsScene.h"
#include "subject3/Subject3Scene.h"
#include "tests/support/TestTree.h"

namespace scripttest {
namespace {

namespace fs = std::filesystem;

/// Script coordinates (top-left origin) to screen pixels (bottom-left origin).
engine::Vector2 ToScreen(float x, float y) {
  // Only y is flipped: on a screen 1080 pixels high, a script y of 100 becomes 980. CentreOf makes
  // the opposite flip when a position is recorded.
  return {x, static_cast<float>(engine::Screen::Height()) - y};
}

void CollectTexts(const engine::Transform& node, std::vector<std::string>& out) {
  const engine::SceneObject& object = node.Owner();
  // An inactive node ends the walk for its whole subtree, so texts below a hidden parent are left
  // out.
  if (!object.ActiveInHierarchy()) return;
  if (const engine::Text* text = object.GetComponent<engine::Text>();
      text != nullptr && text->IsActiveAndEnabled() && !text->GetText().empty()) {
    out.push_back(text->GetText());
  }
  // Depth first, a parent's text before its children's, so the list follows the order of the
  // hierarchy.
  for (const engine::Transform* child : node.Children()) CollectTexts(*child, out);
}

/// The text a clip speaks: the key of a recorded clip, the speech of a voice file (named after
/// its file), else the clip's name.
std::string TextOf(const engine::AudioClip& clip) {
  // Recorded clips are matched by object identity, not by name, so two clips with the same name
  // stay distinct.
  for (const auto& [text, recorded] : GameContext::teaching_audios)
    if (recorded.get() == &clip) return text;
  for (const auto& [id, file] : GameContext::configVoice) {
    // Folder and extension are ignored: a file "voices/12.mp3" matches a clip named "12". If the
    // matching id has no speech text, the search goes on to the next entry.
    if (fs::path(file).stem().string() != clip.Name()) continue;
    if (std::string text = SpeechUtility::GetSpeechById(id); !text.empty()) return text;
  }
  return clip.Name();
}

}  // namespace

SessionPlayer::SessionPlayer(const fs::path& school_out) {
  // Scene statics outlive a player within one test process, so they are reset before anything is
  // set up here and again in the destructor.
  startuptest::ResetSceneStatics();
  // Our school's package and built-in resources, with the package's own password.
  engine::Settings::Set("folders.streaming_assets", (school_out / "StreamingAssets").string());
  engine::Settings::Set("folders.resources", (school_out / "Resources").string());
  engine::Settings::Unset("archive.package_password");
  // The canvas as the application's home scene lays it out.
  auto& scaler = GetCanvas().Owner().AddComponent<engine::CanvasScaler>();
  scaler.SetMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1920.0f, 1080.0f});
  scaler.SetMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
  // The real teaching scenes with their subject runtimes, as the executable registers them.
  TeachingScenes::RuntimeFactories runtimes = Subject2Scene::Factories();
  // Adds to the table that Subject2Scene began. This must come before the next statement, which
  // moves the table away.
  Subject3Scene::Register(runtimes);
  TeachingScenes::Register(GetWorld(), std::move(runtimes));
  SubjectBasicsScene::Register(GetWorld());
  RoadsModule::Register();

  // Started before the first scene loads, so the application already has the local server's
  // address when that scene begins.
  StartSchoolService(school_out);
  (void)engine::InputInjector(GetWorld());
  GetWorld().Scenes().LoadScene(ChannelMain::kSceneName);
}

void SessionPlayer::StartSchoolService(const fs::path& school_out) {
  // Cheap hashes: the tests sign in often, and the strength of the hash is not their subject.
  constexpr int kTestHashIterations = 1000;
  std::string error;
  // The database file lies beside the application's persistent folder, not in it, so it stays
  // apart from the application's own data.
  school_db_ =
      school::SchoolDatabase::Open(Persistent().parent_path() / "school.db", error, kTestHashIterations);
  // The failure is noted but does not stop the constructor: the first scene still loads, no
  // service runs, and Uploads returns an empty list.
  if (school_db_ == nullptr) {
    ADD_FAILURE() << error;
    return;
  }
  if (school_db_->AddLearner(kLearner, kLearnerPassword) != school::SchoolDatabase::AddStatus::kAdded)
    ADD_FAILURE() << "the school service's learner was not added";
  const std::optional<school::Learner> learner = school_db_->FindLearner(kLearner);
  learner_id_ = learner ? learner->id : 0;
  // The token the shipped scripts sign in with, valid for as long as any of them runs.
  constexpr std::int64_t kNever = std::int64_t{1} << 62;
  if (!school_db_->StoreToken(learner_id_, "token", kNever, 0)) ADD_FAILURE() << "no token for the learner";
  // School 1 is the learner's own (bound at the school's desk): scanning its code asks to
  // download its package again.
  if (!school_db_->Bind(learner_id_, 1, 0)) ADD_FAILURE() << "the learner was not bound to school 1";
  school::SchoolServiceConfig config;
  // Both packages have the same file name; the folder tells them apart. School 1 serves the one
  // under "bound", school 2 the built-in one.
  config.schools = {{1, testtree::BoundSchoolName(), BoundPackage(school_out)},
                    {2, FlowDataManager::BuiltinSchoolName(), school_out / "StreamingAssets" / "VKNQ.zip"}};
  school_ = std::make_unique<school::SchoolService>(std::move(config), *school_db_);
  if (!school_->Start(error)) ADD_FAILURE() << error;
  UseServer(school_->BaseUrl());
}

SessionPlayer::~SessionPlayer() {
  // The service stops before the application that may still be asking it.
  school_.reset();
  RoadsModule::ResetForTests();
  startuptest::ResetSceneStatics();
}

bool SessionPlayer::SchoolBuilt(const fs::path& school_out) {
  std::error_code ignored;
  // The error_code overloads make an unreadable path count as absent instead of throwing, so a
  // caller such as ScriptMaker can skip its tests.
  return fs::exists(school_out / "StreamingAssets" / "VKNQ.zip", ignored) &&
         fs::exists(BoundPackage(school_out), ignored) &&
         fs::exists(school_out / "Resources" / "ErrorVoice" / "Error.json", ignored);
}

fs::path SessionPlayer::BoundPackage(const fs::path& school_out) {
  return school_out / "bound" / "VKNQ.zip";
}

// Script time is this frame count, so frames must be stepped through here. Speech is noted after
// the world's step, to see the sound state that the frame left behind.
void SessionPlayer::StepFrame() {
  GetWorld().Step();
  ++frame_;
  NoteSpoken();
}

// Turns the polled state of the speech output into a list with one entry for each start seen. It
// compares this frame with the previous one. A clip at 2.0 s last frame and 0.1 s now has gone
// backwards, so it is logged a second time.
void SessionPlayer::NoteSpoken() {
  const SpeechManager* speech = SpeechManager::Instance();
  const engine::AudioSource* output = speech != nullptr ? speech->AudioSourceOutput() : nullptr;
  const bool sounding = output != nullptr && output->IsPlaying() && output->Clip() != nullptr;
  if (sounding) {
    const std::shared_ptr<engine::AudioClip>& clip = output->Clip();
    // A new clip, or the same one started over.
    if (!was_sounding_ || sounding_.lock() != clip || output->GetTime() < sounding_at_s_)
      spoken_.push_back(TextOf(*clip));
    // Held weakly, so noting a clip does not keep it alive. A clip freed since then locks to null
    // and cannot be taken for the new one.
    sounding_ = clip;
    sounding_at_s_ = output->GetTime();
  }
  // Updated in silence too, so the same clip played again after a pause counts as a new start
  // wherever its position is.
  was_sounding_ = sounding;
}

void SessionPlayer::Inject(const ScriptLine& line) {
  engine::InputInjector input(GetWorld());
  // Kept under the script's own pointer id even at a desk, where the fingers share the mouse
  // pointer. An Up without a position is thus released where that finger last was.
  engine::Vector2& last = last_position_[line.pointer];
  const int pointer = desk_ ? engine::Input::kMousePointerId : line.pointer;
  switch (line.kind) {
    case ScriptLine::Kind::Down:
      last = ToScreen(line.x, line.y);
      input.PointerDown(pointer, last);
      break;
    case ScriptLine::Kind::Move:
      last = ToScreen(line.x, line.y);
      input.PointerMove(pointer, last);
      break;
    case ScriptLine::Kind::Up:
      if (line.has_position) last = ToScreen(line.x, line.y);
      input.PointerUp(pointer, last);
      break;
    case ScriptLine::Kind::Key:
      // A name that KeyNamed does not know is passed over without an error.
      if (const auto key = InputScript::KeyNamed(line.text)) {
        if (line.key_down) {
          input.KeyDown(*key);
        } else {
          input.KeyUp(*key);
        }
      }
      break;
    case ScriptLine::Kind::Host:
      Host().InjectLine(line.text);
      break;
    case ScriptLine::Kind::Type:
      input.Type(line.text);
      break;
    // These send no input. Play handles Wait and Gone before it gets here, and an End line matters
    // through its time, up to which Play steps frames.
    case ScriptLine::Kind::End:
    case ScriptLine::Kind::Wait:
    case ScriptLine::Kind::Gone:
      break;
  }
}

::testing::AssertionResult SessionPlayer::StepWait(const ScriptLine& line) {
  // Web replies and the unpacking thread need real time between frames. The frames a wait
  // steps vary with the machine; the script's next lines count from the frame it ended on.
  // A script's own limit never shortens the tests' wait for a loaded machine.
  const auto limit = std::max<std::chrono::milliseconds>(
      std::chrono::milliseconds(std::llround(line.timeout_s * 1000.0)), engine::kTestWaitLimit);
  // One comparison serves both kinds: a Wait is met when Shows is true, a Gone when it is false.
  const bool gone = line.kind == ScriptLine::Kind::Gone;
  ::testing::AssertionResult shown = apptest::WaitUntil(
      [&] { return Shows(line.text) != gone; }, [this] { StepFrame(); },
      std::string(gone ? "no" : "a") + " visible text containing \"" + line.text + "\"", limit);
  // Moved only when the wait was met. If that was on frame 500, a line timed one frame later is
  // due on frame 501, however long the wait took.
  if (shown) anchor_ = frame_;
  return shown;
}

// Plays from the current frame, so a script can follow earlier play in the same session. The first
// wait that times out ends it: error holds the reason and the remaining lines are not injected.
bool SessionPlayer::Play(const InputScript& script, std::string& error) {
  anchor_ = frame_;
  if (script.desk) {
    SitAtTheDesk();
  } else {
    desk_ = false;
  }
  for (const ScriptLine& line : script.lines) {
    if (line.kind == ScriptLine::Kind::Wait || line.kind == ScriptLine::Kind::Gone) {
      if (::testing::AssertionResult shown = StepWait(line); !shown) {
        error = shown.message();
        return false;
      }
      continue;
    }
    // Rounded because the quotient can fall just short of a whole frame. Lines due on the same
    // frame are injected in script order with no step between them.
    const long long due = anchor_ + std::llround(line.time_s / kFrameS);
    while (frame_ < due) StepFrame();
    Inject(line);
  }
  StepFrame();  // the last events take effect
  return true;
}

std::vector<std::string> SessionPlayer::VisibleTexts() {
  // Each wait asks this every frame: the world's list of enabled graphics holds every text a
  // walk of the active hierarchy would find, without the walk.
  std::vector<std::string> texts;
  const auto* registry = GetWorld().FindService<engine::UiRegistry>();
  // With no registry nothing counts as visible: a Wait keeps waiting, while the condition of a
  // Gone holds.
  if (registry == nullptr) return texts;
  for (engine::Graphic* graphic : registry->Graphics()) {
    if (const auto* text = dynamic_cast<const engine::Text*>(graphic);
        text != nullptr && !text->GetText().empty()) {
      texts.push_back(text->GetText());
    }
  }
  return texts;
}

// Matches a case-sensitive part of one single text; words split over two Text components are not
// found together. An empty part matches as soon as any text is visible.
bool SessionPlayer::Shows(std::string_view part) {
  const std::vector<std::string> texts = VisibleTexts();
  return std::any_of(texts.begin(), texts.end(),
                     [part](const std::string& text) { return text.find(part) != std::string::npos; });
}

// Walks the settlement panel alone, so texts elsewhere on the screen are not mixed in. The list is
// empty while the panel is absent or inactive.
std::vector<std::string> SessionPlayer::ResultTexts() {
  std::vector<std::string> texts;
  if (SettlementPanel* result = Panel<SettlementPanel>();
      result != nullptr && result->Owner().ActiveInHierarchy()) {
    CollectTexts(result->GetTransform(), texts);
  }
  return texts;
}

std::vector<school::ExamResult> SessionPlayer::Uploads() {
  return school_db_ ? school_db_->AllResults(learner_id_) : std::vector<school::ExamResult>{};
}

// ---- recording ----------------------------------------------------------------------------

void SessionPlayer::Record(ScriptLine line) {
  // Recording steps no frame, so gestures made without an Advance between them get the same time
  // and replay within one frame.
  line.time_s = SinceAnchor();
  // The session sees the positions its script will give on replay: over a long drive even a
  // tenth of a pixel on the wheel adds up to metres.
  line.x = InputScript::AsWritten(line.x);
  line.y = InputScript::AsWritten(line.y);
  // Injected before it is stored, because the next statement moves the line's contents away.
  Inject(line);
  recorded_.lines.push_back(std::move(line));
}

void SessionPlayer::Down(const engine::Vector2& at, int pointer) {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Down;
  line.pointer = pointer;
  line.x = at.x;
  line.y = at.y;
  Record(line);
}

void SessionPlayer::Move(const engine::Vector2& to, int pointer) {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Move;
  line.pointer = pointer;
  line.x = to.x;
  line.y = to.y;
  Record(line);
}

void SessionPlayer::Up(int pointer) {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Up;
  line.pointer = pointer;
  // The line carries no coordinates, so Inject lifts the finger at its last Down or Move position,
  // both live and on replay.
  line.has_position = false;
  Record(line);
}

void SessionPlayer::Key(const std::string& name, bool down) {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Key;
  line.text = name;
  line.key_down = down;
  Record(line);
  const auto held = std::find(keys_held_.begin(), keys_held_.end(), name);
  // A name is listed at most once, however often it is pressed. Play injects its key lines
  // directly, so KeyHeld reflects recorded gestures only.
  if (down && held == keys_held_.end()) keys_held_.push_back(name);
  if (!down && held != keys_held_.end()) keys_held_.erase(held);
}

bool SessionPlayer::KeyHeld(std::string_view name) const {
  return std::find(keys_held_.begin(), keys_held_.end(), name) != keys_held_.end();
}

void SessionPlayer::UseDesk() {
  SitAtTheDesk();
  // Stored in the recording too, so that Play sits at the desk before it replays these lines.
  recorded_.desk = true;
}

void SessionPlayer::SitAtTheDesk() {
  // The desktop host is installed once per player. A later touch script clears desk_ but leaves
  // the host in place, so desk_host_ remembers it separately.
  if (!desk_host_) InstallDesktopHost(GetWorld());
  desk_host_ = true;
  desk_ = true;
}

void SessionPlayer::Type(const std::string& text) {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Type;
  line.text = text;
  Record(line);
}

void SessionPlayer::SendHost(const std::string& message) {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Host;
  line.text = message;
  Record(line);
}

void SessionPlayer::Advance(double seconds) {
  // At least one frame passes, even for zero seconds, so input injected before the call is seen by
  // the world before whatever follows.
  const long long frames = std::max(1LL, std::llround(seconds / kFrameS));
  for (long long i = 0; i < frames; ++i) StepFrame();
}

::testing::AssertionResult SessionPlayer::WaitFor(const std::string& part, double timeout_s) {
  return RecordWait(ScriptLine::Kind::Wait, part, timeout_s);
}

::testing::AssertionResult SessionPlayer::WaitGone(const std::string& part, double timeout_s) {
  return RecordWait(ScriptLine::Kind::Gone, part, timeout_s);
}

::testing::AssertionResult SessionPlayer::RecordWait(ScriptLine::Kind kind, const std::string& part,
                                                     double timeout_s) {
  ScriptLine line;
  line.kind = kind;
  line.text = part;
  line.timeout_s = timeout_s;
  ::testing::AssertionResult met = StepWait(line);
  // A wait that timed out is left out of the recording. No time is set on the line, since Play
  // does not use one for waits; later lines count from the frame where this one was met.
  if (met) recorded_.lines.push_back(line);
  return met;
}

// Takes the midpoint of two opposite corners and returns it in script coordinates. On a screen
// 1080 high, corner heights of 100 and 200 give 1080 - 150 = 930, which ToScreen turns back into
// 150.
engine::Vector2 SessionPlayer::CentreOf(const engine::RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  const engine::Vector2 a = engine::RectTransformUtility::WorldToScreenPoint(corners[0]);
  const engine::Vector2 c = engine::RectTransformUtility::WorldToScreenPoint(corners[2]);
  const float height = static_cast<float>(engine::Screen::Height());
  return {(a.x + c.x) * 0.5f, height - (a.y + c.y) * 0.5f};
}

// Any text containing the label will do, so "Exam" can also hit "Exam room". TapExactly is for
// labels that are part of others.
bool SessionPlayer::Tap(std::string_view label) {
  return TapWhere([label](const std::string& text) { return text.find(label) != std::string::npos; });
}

bool SessionPlayer::TapExactly(std::string_view label) {
  return TapWhere([label](const std::string& text) { return text == label; });
}

std::string SessionPlayer::BoundSchoolName() {
  return testtree::BoundSchoolName();
}

bool SessionPlayer::TapWhere(const std::function<bool(const std::string&)>& matches) {
  const engine::RectTransform* found = nullptr;
  GetWorld().ForEachSceneObject(false, [&](engine::SceneObject& object) {
    const engine::Text* text = object.GetComponent<engine::Text>();
    if (text == nullptr || !object.ActiveInHierarchy() || !matches(text->GetText())) return true;
    found = object.GetComponent<engine::RectTransform>();
    // Returning true continues the walk. It stops at the first matching text whose object has a
    // RectTransform, so with several matches the walk's order decides.
    return found == nullptr;
  });
  // Without a match nothing is recorded and no frame passes, so a caller can test the result and
  // try again.
  if (found == nullptr) return false;
  const engine::Vector2 at = CentreOf(*found);
  Down(at);
  // Keeps press and release on different frames, so the control sees the finger down before it is
  // lifted.
  Advance(0.1);
  Up();
  return true;
}

InputScript SessionPlayer::Recorded(bool with_end) const {
  InputScript script = recorded_;
  if (with_end) {
    ScriptLine end;
    end.kind = ScriptLine::Kind::End;
    // Keeps the time that passed after the last gesture: on replay Play steps on to this moment.
    // The line goes into the copy only, so recording can continue afterwards.
    end.time_s = SinceAnchor();
    script.lines.push_back(end);
  }
  return script;
}

}  // namespace scripttest
