/*
 * Runs the light exam on its panel: it asks the drawn questions in turn, lets the learner work the
 * lamp controls and marks each answer. ResetLightGroup starts a run, and the ends of two opening
 * sounds lead through BeginLight to SbjectLight, which raises isStep. Update answers that flag
 * with RunLogicLogic, which asks a question; when its voice ends, LightLogic opens the answer
 * window, FixedUpdate closes it, and LightLogic marks the answer and raises isStep again. The
 * controls keep two shared records: lightStateBox holds the lamps to be judged, and lightTabBox
 * logs presses to catch early ones.
 */
#include "subject3/LightGroupPanel.h"

#include <algorithm>
#include <filesystem>

#include "app/framework/AssetLoadManager.h"
#include "app/framework/EventTriggerListener.h"
#include "app/framework/GameContext.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/SourceManager.h"
#include "hud/ActualCombatPanel.h"
#include "hud/NeighbourPanels.h"
#include "hud/PopupPanel.h"
#include "persistence/context/RuntimeApplication.h"
#include "platform/base/Folders.h"
#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "subject3/LightGroupDataManager.h"
#include "subject3/LightHint.h"
#include "subject3/Subject3Runtime.h"

namespace {

// These are slots in lightView and must follow the order of kViewNames, because GetModule fills
// slot i from name i.
constexpr int kViewBackground = 0;
constexpr int kViewTurnL = 1;
constexpr int kViewTurnR = 2;
constexpr int kViewRange = 3;
constexpr int kViewDistant = 4;
constexpr int kViewNear = 5;
constexpr int kViewFog0 = 6;
constexpr int kViewFog1 = 7;
constexpr std::array<const char*, 8> kViewNames = {"LightingView", "ViewTurnL", "ViewTurnR", "ViewRange",
                                                   "ViewDistant",  "ViewNear",  "ViewFog0",  "ViewFog1"};

// Slots in lightControl, which follow the order of kButtonNames.
constexpr int kStartButton = 11;
constexpr int kFogKnob = 4;
// InstallInputEvent pairs these names by position with its list of handlers, so an entry added or
// moved here must be added or moved there too.
constexpr std::array<const char*, 13> kButtonNames = {
    "OffLighting", "Range",      "Near",      "Distant",  "PointerFog",  "Swap", "ResNear",
    "LightWarn",   "LightRight", "LightLeft", "LightRes", "StartButton", "Back"};
constexpr const char* kPictureFolder = "LightGroupBG";
// How long a mark stays on screen before the next step, in real seconds.
constexpr float kResultSeconds = 3.0f;

// OnOffLighting builds lightStateBox from this list, giving each lamp one entry that starts as
// off.
constexpr std::array<LightTab, 8> kAllTabs = {LightTab::near,  LightTab::distant, LightTab::left,
                                              LightTab::right, LightTab::range,   LightTab::swap,
                                              LightTab::fog,   LightTab::warn};

void SetShown(engine::Button* button, bool shown) {
  if (button != nullptr) button->Owner().SetActive(shown);
}

}  // namespace

LightGroupPanel::LightGroupPanel() {
  UILayer = UIPanelLayerRelevs::MaskLayer;
}

// ---- Creation and wiring -------------------------------------------------------------

void LightGroupPanel::Started() {
  // A run reset on the frame the panel was first shown has wired the panel and drawn its
  // questions already; drawing again would swap the questions under the running run.
  if (wired_) return;
  LoadLightGroup();
  GetModule();
  InstallInputEvent();
  // Needs both the views and the pictures, so it comes last; pictures that arrive later call it
  // again.
  ShowLampsOffUntilARun();
}

void LightGroupPanel::OnEnable() {
  if (UIPanelManager::Instance().IsExistUIPanelPool<GuidePanel>())
    UIPanelManager::Instance().DestoryAnnularViewUI<GuidePanel>();
}

void LightGroupPanel::LoadLightGroup() {
  // Shared with LightGroupDataManager, not copied. It is null when nothing can be drawn, which
  // RunLogicLogic reports when it comes to ask a question.
  lightGroupDatas = LightGroupDataManager::Instance().GetLightGroup();
  lightTabBox.clear();

  lightTexture2D = {};
  const std::filesystem::path folder = engine::Folders::PersistentData() / kPictureFolder;
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) {
    // Pictures arrive over later frames; once all seven are in they are put in slot order
    // by name, and a failed one leaves the rest in arrival order.
    auto arrived = std::make_shared<std::vector<std::shared_ptr<engine::Texture2D>>>();
    // A picture may arrive after the panel is gone, so the callback goes through this reference
    // and checks it instead of using the panel directly.
    engine::Ref<LightGroupPanel> self(this);
    for (int i = 0; i < 7; ++i) {
      const std::string file = (folder / ("LG0" + std::to_string(i) + ".png")).string();
      AssetLoadManager::Instance().OuterTexture(
          "file://" + file,
          [self, arrived](std::shared_ptr<engine::Texture2D> picture) {
            LightGroupPanel* panel = self.Get();
            if (panel == nullptr || !picture) return;
            arrived->push_back(std::move(picture));
            const std::size_t slot = arrived->size() - 1;
            // Until the set is complete the slot follows arrival: the third picture goes to slot 2
            // whatever its name.
            if (slot < panel->lightTexture2D.size()) panel->lightTexture2D[slot] = arrived->back();
            if (arrived->size() != 7) return;
            for (const auto& loaded : *arrived) {
              const std::string& name = loaded->Name();
              // "LG04" has four characters and ends in 4, so it goes to slot 4. A name of another
              // form is not moved.
              if (name.size() == 4 && name.starts_with("LG0") && name[3] >= '0' && name[3] <= '6')
                panel->lightTexture2D[static_cast<std::size_t>(name[3] - '0')] = loaded;
            }
            panel->ShowLampsOffUntilARun();
          },
          {});
    }
  } else {
    // Without the folder the same seven names are loaded directly, and each goes straight to its
    // own slot.
    for (int i = 0; i < 7; ++i) {
      lightTexture2D[static_cast<std::size_t>(i)] =
          AssetLoadManager::Instance().LoadTexture2D("LG0" + std::to_string(i), kPictureFolder, false);
    }
  }
}

void LightGroupPanel::ShowLampsOffUntilARun() {
  // Before the first run the view would be a blank white box: it shows the road with every
  // lamp off, as the run's own start does.
  const engine::Image* view = lightingView.Get();
  // A view that already has a sprite is left alone, so a late call from the picture callback does
  // not replace what the lamp controls have put there.
  if (view != nullptr && view->GetSprite() == nullptr && lightTexture2D[0]) ShowBackground(0);
}

// Looks up the parts of the panel by name. The views are looked up on each call; the other
// references are filled in only while they are empty, so one that is already set stays.
void LightGroupPanel::GetModule() {
  if (!thisUIPanel) return;
  const engine::Transform& root = thisUIPanel->GetTransform();
  for (std::size_t i = 0; i < kViewNames.size(); ++i)
    lightView[i] = engine::Ref<engine::Image>(
        ExtendManager::FindChindComponentByName<engine::Image>(root, kViewNames[i]));
  lightingView = lightView[kViewBackground];
  lightLeft = lightView[kViewTurnL];
  lightRight = lightView[kViewTurnR];
  if (!rocking)
    rocking =
        engine::Ref<engine::Image>(ExtendManager::FindChindComponentByName<engine::Image>(root, "Rocking"));
  if (!showLightHint)
    showLightHint = engine::Ref<LightHint>(thisUIPanel->GetComponentInChildren<LightHint>(true));
  if (!beginIntroduce) {
    if (engine::Transform* intro =
            ExtendManager::FindChindComponentByName<engine::Transform>(root, "BeginIntroduce"))
      beginIntroduce = engine::Ref<engine::SceneObject>(&intro->Owner());
  }
  if (!termination)
    termination = engine::Ref<engine::Button>(
        ExtendManager::FindChindComponentByName<engine::Button>(root, "Termination"));
  if (!back)
    back =
        engine::Ref<engine::Button>(ExtendManager::FindChindComponentByName<engine::Button>(root, "Return"));
}

// Adds the listeners once. Without the wired_ check a second call would add them again and each
// click would run its handler twice. The flag stays false while there is no thisUIPanel, so a
// later call can still do the wiring.
void LightGroupPanel::InstallInputEvent() {
  if (wired_ || !thisUIPanel) return;
  wired_ = true;
  const engine::Transform& root = thisUIPanel->GetTransform();
  for (std::size_t i = 0; i < kButtonNames.size(); ++i)
    lightControl[i] = engine::Ref<engine::Button>(
        ExtendManager::FindChindComponentByName<engine::Button>(root, kButtonNames[i]));
  // Entry i serves kButtonNames[i]. An empty entry gets no click listener: Swap needs press and
  // release and is wired in SwapButtonEvent, and the way back is wired below through the button
  // named "Return".
  const std::array<std::function<void()>, 13> actions = {[this] { OnOffLighting(); },
                                                         [this] { OnRange(); },
                                                         [this] { OnNear(); },
                                                         [this] { OnDistant(); },
                                                         [this] { OnFog(); },
                                                         {},
                                                         [this] { OnResNear(); },
                                                         [this] { TurnLightState('W'); },
                                                         [this] { TurnLightState('R'); },
                                                         [this] { TurnLightState('L'); },
                                                         [this] { TurnLightState('S'); },
                                                         [this] { ResetLightGroup(false); },
                                                         {}};
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (!actions[i]) continue;
    if (engine::Button* button = lightControl[i].Get()) button->OnClick().AddListener(actions[i]);
  }
  SwapButtonEvent();
  if (engine::Button* button = termination.Get())
    button->OnClick().AddListener([this] { TerminationOfTheTeaching(); });
  if (engine::Button* button = back.Get()) button->OnClick().AddListener([this] { OpenPopupPanel(); });
}

// Press and release call the same method, which tells them apart by toggling isSwap. The flash
// therefore lasts as long as the button is held.
void LightGroupPanel::SwapButtonEvent() {
  engine::Button* swap = lightControl[5].Get();
  if (swap == nullptr) return;
  EventTriggerListener& listener = EventTriggerListener::Get(swap->Owner());
  listener.onDown = [this](engine::SceneObject&, engine::PointerEventData&) { OnSwap(); };
  listener.onUp = [this](engine::SceneObject&, engine::PointerEventData&) { OnSwap(); };
}

void LightGroupPanel::OpenPopupPanel() {
  if (PopupPanel* popup = UIPanelManager::Instance().ShowActivateAnnularViewUI<PopupPanel>()) popup->Show();
}

// ---- The run ---------------------------------------------------------------------------

void LightGroupPanel::ResetLightGroup(bool isExam) {
  // A failed exam is over: practising on the same panel must not turn it into a pass. A
  // new exam (the session's restart) starts afresh.
  if (!isExam && exam_failed_) {
    engine::Log::Warning("light exam failed: restart the session to take it again");
    return;
  }
  // Reset on the frame the panel was first shown (the session's exam), before its own start
  // step: find the views and buttons now, or the exam's start button stays on screen.
  if (!wired_) {
    GetModule();
    InstallInputEvent();
  }
  // Routines are stopped and run_ is raised before any state is reset, so neither a waiting
  // routine nor a sound still playing from the previous run can act on the new one.
  StopAllRoutines();
  ++run_;
  lightLogic = {};
  if (engine::SceneObject* intro = beginIntroduce.Get()) intro->SetActive(true);
  status = 0;
  lightState = 0;
  turnLightstateBox = 'S';
  isVie = false;
  timeInterval = kAnswerWindow;
  startInterval = 0.0f;
  isStep = false;
  isStartLightGroup = false;
  isFog = false;
  isSwap = false;
  error.clear();
  configuration_error_ = false;
  // Describes the present run and is set on each reset, whereas isExamS3 is not lowered here when
  // a practice follows.
  run_is_exam_ = isExam;
  if (isExam) {
    SetShown(lightControl[kStartButton].Get(), false);
    isExamS3 = true;
    exam_failed_ = false;
  }
  OnOffLighting();
  // Draws again for each run, which also picks up a question file that has changed since the last
  // one.
  LoadLightGroup();
  // The rest of the start hangs on the end of this sound; InRun drops the step if the run has been
  // replaced by then.
  SourceManager::Instance().PlayMusic("BeginLight", InRun([this] { BeginLight(); }));
}

void LightGroupPanel::BeginLight() {
  if (engine::SceneObject* intro = beginIntroduce.Get()) intro->SetActive(false);
  SetShown(termination.Get(), true);
  SetShown(lightControl[kStartButton].Get(), false);
  if (LightHint* hint = showLightHint.Get()) {
    hint->ClearHint();
    hint->Show(kOpeningText);
  }
  // The opening instruction stays up while this sound plays, and its end starts the SbjectLight
  // routine.
  SourceManager::Instance().PlayMusic("50064", InRun([this] { ClickBeinLight(); }));
}

void LightGroupPanel::ClickBeinLight() {
  // The sound may end while the panel is inactive. No routine is started then, and the run goes no
  // further until it is reset.
  if (!IsActiveAndEnabled()) return;
  StartRoutine("SbjectLight", SbjectLight());
}

// Gives the learner three seconds to put lights on, marks the opening instruction, and two seconds
// later asks for the first question. The mark is for display: nothing is added to error, so a
// wrong opening does not fail an exam.
engine::Routine LightGroupPanel::SbjectLight() {
  co_await engine::Wait::Seconds(3.0f);
  if (LightHint* hint = showLightHint.Get()) {
    hint->ClearHint();
    // Either view will do here, unlike the questions, which are judged on the exact set of lamps.
    const bool lit = ViewShown(kViewNear) || ViewShown(kViewRange);
    hint->Show(kOpeningText, lit ? LightHint::kRight : LightHint::kWrong);
  }
  co_await engine::Wait::Seconds(2.0f);
  isStep = true;
}

// isStep is a request for one step. RunLogicLogic lowers it first, so a question is asked once and
// not on each frame.
void LightGroupPanel::Update() {
  if (!isStep) return;
  RunLogicLogic();
}

// Ends a run that cannot go on. With both flags lowered neither Update nor FixedUpdate moves it
// further, and an exam counts as failed, so missing questions or voices cannot lead to a pass. The
// termination button is shown as the way out.
void LightGroupPanel::ReportConfigurationError(const std::string& text) {
  configuration_error_ = true;
  if (run_is_exam_) exam_failed_ = true;
  isStep = false;
  isStartLightGroup = false;
  if (LightHint* hint = showLightHint.Get()) {
    hint->ClearHint();
    hint->Show(text, LightHint::kWarning);
  }
  SetShown(termination.Get(), true);
}

// Takes the next step, testing in a fixed order: failed exam, no questions, end of the list,
// missing voice, and last the question itself. Failure is tested before the end of the list, so an
// error in the last question still fails the exam. A practice goes through the whole list whatever
// its errors.
void LightGroupPanel::RunLogicLogic() {
  isStep = false;
  LightHint* hint = showLightHint.Get();
  if (run_is_exam_ && !error.empty()) {
    exam_failed_ = true;
    if (hint != nullptr) {
      hint->Owner().SetActive(true);
      hint->Show(kExamFailText, LightHint::kWrong);
    }
    StopRoutine(lightLogic);
    return;
  }
  if (hint != nullptr) hint->ClearHint();
  // Without questions there is no exam to pass: say so instead of waving the learner on.
  if (!lightGroupDatas || lightGroupDatas->empty()) {
    engine::Log::Warning("light exam has no questions: check the school's light-exam file");
    ReportConfigurationError(kNoQuestionsText);
    return;
  }
  const int count = static_cast<int>(lightGroupDatas->size());
  // status counts the answer windows that have closed. With five questions it is 0 to 4 while they
  // are asked and 5 at the end.
  if (status >= count) {
    if (hint != nullptr) hint->Show(kEndText);
    SourceManager::Instance().PlayMusic("50065");
    StopRoutine(lightLogic);
    // Only an exam in a scene with a Subject3Runtime goes on to the road part. Otherwise the panel
    // stays up with the end text.
    if (Subject3Runtime::Instance && run_is_exam_) {
      RuntimeApplication::IsPlaying = true;
      UIPanelManager::Instance().HideViewUI<LightGroupPanel>();
      static_cast<void>(UIPanelManager::Instance().ShowActivateAnnularViewUI<ActualCombatPanel>());
    }
    return;
  }
  const LightData& question = (*lightGroupDatas)[static_cast<std::size_t>(status)];
  // The length of the press log before the voice starts; LightLogics compares against it when the
  // voice has ended.
  sum = static_cast<int>(lightTabBox.size());
  const auto voice = GameContext::configVoice.find(question.id);
  if (voice == GameContext::configVoice.end()) {
    engine::Log::Warning(kMissingVoiceLog);
    if (run_is_exam_) error.push_back(kNoVoiceText);
    ReportConfigurationError(kNoVoiceText);
    return;
  }
  if (hint != nullptr) hint->Show(question.content);
  // The answer window opens through LightLogics, so it cannot start before the voice has been
  // heard to its end.
  SourceManager::Instance().OuterMusic(voice->second, InRun([this] { LightLogics(); }));
}

void LightGroupPanel::LightLogics() {
  SourceManager::Instance().PlayMusic("ding");
  // A longer log means that a control was used before the signal: with sum 4, one press during the
  // voice makes it 5. The error is recorded here, and isVie makes LightLogic skip its own marking,
  // so the question is not counted twice.
  if (static_cast<int>(lightTabBox.size()) > sum) {
    if (LightHint* hint = showLightHint.Get()) {
      hint->ClearHint();
      hint->Show(kEarlyAnswerText, LightHint::kWarning);
    }
    error.emplace_back(kEarlyAnswerText);
    isVie = true;
  }
  if (!IsActiveAndEnabled()) return;
  // The handle is kept so that a failed, finished or terminated run can stop the routine.
  lightLogic = StartRoutine("LightLogic", LightLogic());
}

engine::Routine LightGroupPanel::LightLogic() {
  sum = static_cast<int>(lightTabBox.size());
  // Opens the answer window. FixedUpdate counts it down, lowers this flag and raises status, which
  // ends the wait below.
  isStartLightGroup = true;
  while (isStartLightGroup) co_await engine::Wait::NextFrame();
  if (isVie) {
    isVie = false;
  } else {
    // status has already been raised when the window closed, so the question just asked is one
    // before it: after the first window status is 1 and the index is 0.
    const int index = status - 1;
    if (lightGroupDatas && index >= 0 && index < static_cast<int>(lightGroupDatas->size())) {
      const LightData& question = (*lightGroupDatas)[static_cast<std::size_t>(index)];
      const bool right = Judge(question);
      if (LightHint* hint = showLightHint.Get()) {
        hint->ClearHint();
        hint->Show(question.content, right ? LightHint::kRight : LightHint::kWrong);
      }
      if (!right) error.push_back(question.content);
    }
  }
  co_await engine::Wait::RealSeconds(kResultSeconds);
  if (LightHint* hint = showLightHint.Get()) hint->ClearHint();
  // OnSwap leaves both swap and distant recorded as on so that a flash can be judged. Afterwards
  // distant goes back to what its view shows and swap is cleared, so the flash does not count in
  // the next question.
  InstantChangeInput(LightTab::distant, ViewShown(kViewDistant));
  InstantChangeInput(LightTab::swap, false);
  isStep = true;
}

// Counts the answer window down in fixed time steps and closes it once the remaining time falls
// below startInterval, which ResetLightGroup sets to 0.
void LightGroupPanel::FixedUpdate() {
  if (!isStartLightGroup) return;
  timeInterval -= engine::Time::FixedDeltaTime();
  // The cast drops the fraction, so 4.98 seconds left are shown as 4.
  if (LightHint* hint = showLightHint.Get())
    hint->Countdown(std::to_string(static_cast<int>(timeInterval) % 60));
  if (timeInterval < startInterval) {
    // Refilled here for the next question, because LightLogic opens the window without setting the
    // time.
    timeInterval = kAnswerWindow;
    isStartLightGroup = false;
    ++status;
  }
}

std::function<void()> LightGroupPanel::InRun(std::function<void()> step) {
  // A sound may end after its run was terminated or restarted, or after the panel is gone:
  // its step then belongs to no run.
  engine::Ref<LightGroupPanel> self(this);
  // The number is copied now and compared when the sound ends: a step made in run 3 does nothing
  // once run_ is 4.
  const int run = run_;
  return [self, run, step = std::move(step)] {
    const LightGroupPanel* panel = self.Get();
    if (panel != nullptr && panel->run_ == run) step();
  };
}

// Breaks off the run. Raising run_ disarms the sounds still playing, the lowered flags stop Update
// and FixedUpdate, and the routines are stopped before the lamps are put out.
void LightGroupPanel::TerminationOfTheTeaching() {
  ++run_;
  isStartLightGroup = false;
  isStep = false;
  if (LightHint* hint = showLightHint.Get()) hint->ClearHint();
  StopRoutine(lightLogic);
  StopRoutine("SbjectLight");
  OnOffLighting();
  // Warning lights are switched off by a second 'W', which leaves the state at 'S', so the next
  // call returns at once. A turn signal is put out by that next call.
  if (turnLightstateBox == 'W') TurnLightState('W');
  TurnLightState('S');
  SetShown(termination.Get(), false);
  // In an exam the start button would begin a practice run on the exam's panel.
  SetShown(lightControl[kStartButton].Get(), !run_is_exam_);
}

std::vector<LightTab> LightGroupPanel::JudgedOn() const {
  std::vector<LightTab> on;
  for (const auto& [tab, lit] : lightStateBox) {
    if (lit) on.push_back(tab);
  }
  return on;
}

// The lamps that are on must be the expected ones and no others. With near and fog expected, near
// alone fails on the count, and near with left has the right count but lacks fog. A question that
// expects no lamp is right when all are off.
bool LightGroupPanel::Judge(const LightData& question) const {
  const std::vector<LightTab> on = JudgedOn();
  if (on.size() != question.lightTab.size()) return false;
  return std::all_of(question.lightTab.begin(), question.lightTab.end(),
                     [&on](LightTab tab) { return std::find(on.begin(), on.end(), tab) != on.end(); });
}

// ---- Lamp controls ---------------------------------------------------------------------

void LightGroupPanel::InstantChangeInput(LightTab tab, bool isOn) {
  // Keeps one entry for each lamp. An unchanged state leaves the entry where it is; a changed one
  // is removed and added again at the end, so the list runs from the longest unchanged lamp to the
  // latest change.
  const auto pair =
      std::find_if(lightStateBox.begin(), lightStateBox.end(),
                   [tab](const std::pair<LightTab, bool>& entry) { return entry.first == tab; });
  if (pair != lightStateBox.end()) {
    if (pair->second == isOn) return;
    lightStateBox.erase(pair);
  }
  lightStateBox.emplace_back(tab, isOn);
}

// Takes a slot of lightTexture2D, 0 to 6. The callers use 0 for all off, 1 and 2 for range without
// and with fog, 3 and 4 for near, 5 and 6 for distant.
void LightGroupPanel::ShowBackground(int index) {
  engine::Image* view = lightingView.Get();
  if (view == nullptr) return;
  view->SetSprite(engine::Sprite::Create(lightTexture2D[static_cast<std::size_t>(index)]));
}

void LightGroupPanel::SetViewShown(int index, bool shown) {
  if (engine::Image* view = lightView[static_cast<std::size_t>(index)].Get()) view->Owner().SetActive(shown);
}

// Reads the view's own active flag, so a hidden parent makes no difference. A view that was not
// found counts as not shown.
bool LightGroupPanel::ViewShown(int index) const {
  const engine::Image* view = lightView[static_cast<std::size_t>(index)].Get();
  return view != nullptr && view->Owner().ActiveSelf();
}

void LightGroupPanel::RotateKnob(float degrees, float duration_s) {
  if (engine::Button* knob = lightControl[kFogKnob].Get())
    engine::Tweens::LocalRotate(knob->GetTransform(), engine::Vector3(0.0f, 0.0f, degrees), duration_s);
}

void LightGroupPanel::ScaleKnob(float scale, float duration_s) {
  if (engine::Button* knob = lightControl[kFogKnob].Get())
    engine::Tweens::Scale(knob->GetTransform(), scale, duration_s);
}

void LightGroupPanel::RotateStalk(float degrees, float duration_s) {
  if (engine::Image* stalk = rocking.Get())
    engine::Tweens::LocalRotate(stalk->GetTransform(), engine::Vector3(0.0f, 0.0f, degrees), duration_s);
}

// Puts the lamp state back to its start: views hidden, press log empty, one entry for each lamp
// set to off, knob turned back. ResetLightGroup relies on it to give a run a clean record before
// the questions are drawn.
void LightGroupPanel::OnOffLighting() {
  ShowBackground(0);
  lightTabBox.clear();
  for (const int view : {kViewFog0, kViewFog1, kViewDistant, kViewNear, kViewRange})
    SetViewShown(view, false);
  lightStateBox.clear();
  currentlight.clear();
  for (const LightTab tab : kAllTabs) {
    lightStateBox.emplace_back(tab, false);
    currentlight[tab] = false;
  }
  RotateKnob(0.0f, 0.3f);
  ScaleKnob(1.0f, 0.3f);
  // The states are 0 for off, 1 for range, 2 for near and 3 for distant.
  lightState = 0;
  isFog = false;
}

void LightGroupPanel::OnRange() {
  if (isFog) {
    ShowBackground(2);
    // With fog on, the press adds two entries to the log. This does not disturb the check for
    // early answers, which only asks whether the log has grown.
    lightTabBox.push_back(LightTab::fog);
  } else {
    ShowBackground(1);
  }
  lightTabBox.push_back(LightTab::range);
  SetViewShown(kViewRange, true);
  SetViewShown(kViewNear, false);
  SetViewShown(kViewDistant, false);
  InstantChangeInput(LightTab::range, true);
  // Range, near and distant are switched as a group here, so that range is the only one of the
  // three left on for judging.
  InstantChangeInput(LightTab::near, false);
  InstantChangeInput(LightTab::distant, false);
  RotateKnob(-30.0f, 0.3f);
  lightState = 1;
}

void LightGroupPanel::OnNear() {
  if (isFog) {
    ShowBackground(4);
    lightTabBox.push_back(LightTab::fog);
  } else {
    ShowBackground(3);
    lightTabBox.push_back(lightState == 3 ? LightTab::distant : LightTab::near);
  }
  SetViewShown(kViewNear, true);
  // The range view stays visible together with near, but range is recorded as off below, so a
  // question that expects near alone is answered by this one control.
  SetViewShown(kViewRange, true);
  SetViewShown(kViewDistant, false);
  InstantChangeInput(LightTab::near, true);
  InstantChangeInput(LightTab::range, false);
  RotateKnob(-60.0f, 0.3f);
  lightState = 2;
}

void LightGroupPanel::OnDistant() {
  // Works from near only. Near stays recorded as on, so the judged set then holds both near and
  // distant.
  if (lightState != 2) return;
  if (isFog) {
    ShowBackground(6);
    lightTabBox.push_back(LightTab::fog);
  } else {
    ShowBackground(5);
    lightTabBox.push_back(LightTab::distant);
  }
  SetViewShown(kViewDistant, true);
  InstantChangeInput(LightTab::distant, true);
  if (engine::Image* stalk = rocking.Get()) stalk->SetSprite(rockingL);
  lightState = 3;
}

void LightGroupPanel::OnResNear() {
  // The way back from distant to near; in any other state the press is ignored. Near was never
  // recorded as off, so only the distant entry changes.
  if (lightState != 3) return;
  if (isFog) {
    ShowBackground(4);
    lightTabBox.push_back(LightTab::fog);
  } else {
    ShowBackground(3);
    lightTabBox.push_back(LightTab::near);
  }
  SetViewShown(kViewNear, true);
  SetViewShown(kViewDistant, false);
  InstantChangeInput(LightTab::distant, false);
  if (engine::Image* stalk = rocking.Get()) stalk->SetSprite(rockingD);
  lightState = 2;
}

// Flashes the lights: the first call switches the main-beam picture on and the second takes it
// away again, with isSwap telling which call it is.
void LightGroupPanel::OnSwap() {
  engine::Image* stalk = rocking.Get();
  if (!isSwap) {
    isSwap = true;
    const engine::Image* view = lightingView.Get();
    // The picture from before the flash is kept so that the release can put it back, whichever
    // lamps were on.
    tempTexture2DBox = (view != nullptr && view->GetSprite()) ? view->GetSprite()->Texture() : nullptr;
    if (isFog && lightState != 0) {
      ShowBackground(6);
      lightTabBox.push_back(LightTab::fog);
    } else {
      ShowBackground(5);
      lightTabBox.push_back(LightTab::distant);
    }
    if (stalk != nullptr) stalk->SetSprite(rockingH);
  } else {
    isSwap = false;
    // A flash out of distant ends in near, with state 3 becoming 2, so the kept picture is not
    // used here.
    if (lightState == 3) {
      if (isFog) {
        ShowBackground(4);
        lightTabBox.push_back(LightTab::fog);
      } else {
        ShowBackground(3);
        lightTabBox.push_back(LightTab::distant);
      }
      lightState = 2;
    } else {
      if (engine::Image* view = lightingView.Get()) view->SetSprite(engine::Sprite::Create(tempTexture2DBox));
      lightTabBox.push_back(LightTab::swap);
    }
    if (stalk != nullptr) stalk->SetSprite(rockingD);
  }
  SetViewShown(kViewDistant, isSwap);
  InstantChangeInput(LightTab::swap, true);
  InstantChangeInput(LightTab::distant, true);
}

void LightGroupPanel::OnFog() {
  // Fog lamps need another light: while everything is off the knob does nothing.
  if (lightState == 0) return;
  isFog = !isFog;
  if (!isFog) {
    switch (lightState) {
      case 3:
        ShowBackground(5);
        lightTabBox.push_back(LightTab::distant);
        break;
      case 2:
        ShowBackground(3);
        lightTabBox.push_back(LightTab::near);
        break;
      default:
        ShowBackground(1);
        lightTabBox.push_back(LightTab::range);
        break;
    }
    ScaleKnob(1.0f, 0.3f);
  } else {
    // The fog picture follows the plain one: distant goes from 5 to 6, near from 3 to 4 and range
    // from 1 to 2.
    ShowBackground(lightState == 3 ? 6 : lightState == 2 ? 4 : 2);
    lightTabBox.push_back(LightTab::fog);
    InstantChangeInput(LightTab::fog, true);
    ScaleKnob(1.1f, 0.3f);
  }
  SetViewShown(kViewFog0, isFog);
  SetViewShown(kViewFog1, isFog);
}

// Ends a blink and leaves the arrow hidden with the given alpha. The tween is killed first, since
// a fade still running would overwrite the alpha set here.
void LightGroupPanel::StopArrow(engine::Image* arrow, float alpha) {
  if (arrow == nullptr) return;
  engine::Tweens::Kill(*arrow);
  engine::Color colour = arrow->GetColor();
  colour.a = alpha;
  arrow->SetColor(colour);
  arrow->Owner().SetActive(false);
}

// Fades the arrow between the two alpha values, half a second each way. The loop count of -1 means
// no end, so the blinking lasts until StopArrow kills it.
void LightGroupPanel::BlinkArrow(engine::Image& arrow, float from_alpha, float to_alpha) {
  engine::Color colour = arrow.GetColor();
  colour.a = from_alpha;
  arrow.SetColor(colour);
  arrow.Owner().SetActive(true);
  engine::Tweens::Fade(arrow, to_alpha, 0.5f)
      .SetEase(engine::Ease::InOutExpo)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

// Moves the signals between 'S' for none, 'L', 'R' and 'W' for the warning lights; any other
// letter is ignored.
void LightGroupPanel::TurnLightState(char state) {
  if (state != 'L' && state != 'R' && state != 'S' && state != 'W') return;
  // The warning lights take precedence: while they are on, left and right are refused, and a
  // second 'W' switches them off.
  if (turnLightstateBox == 'W') {
    if (state == 'L' || state == 'R') return;
    if (state == 'W') {
      InstantChangeInput(LightTab::warn, false);
      StopArrow(lightLeft.Get(), 1.0f);
      StopArrow(lightRight.Get(), 1.0f);
      turnLightstateBox = 'S';
      return;
    }
  }
  // Choosing the present state again changes nothing, so the blink does not restart and no press
  // is logged.
  if (state == turnLightstateBox) return;
  turnLightstateBox = state;
  switch (state) {
    case 'L':
    case 'R': {
      const bool left = state == 'L';
      InstantChangeInput(LightTab::left, left);
      InstantChangeInput(LightTab::right, !left);
      lightTabBox.push_back(left ? LightTab::left : LightTab::right);
      // The other side is stopped before this one starts, so changing from left to right leaves a
      // single arrow blinking.
      StopArrow(left ? lightRight.Get() : lightLeft.Get(), 1.0f);
      if (engine::Image* arrow = left ? lightLeft.Get() : lightRight.Get()) BlinkArrow(*arrow, 1.0f, 0.0f);
      RotateStalk(left ? 10.0f : -10.0f, 0.2f);
      break;
    }
    case 'S':
      InstantChangeInput(LightTab::left, false);
      InstantChangeInput(LightTab::right, false);
      StopArrow(lightLeft.Get(), 1.0f);
      StopArrow(lightRight.Get(), 1.0f);
      RotateStalk(0.0f, 0.2f);
      break;
    // Only 'W' gets here, since the first check has turned away unknown letters.
    default:
      InstantChangeInput(LightTab::warn, true);
      lightTabBox.push_back(LightTab::warn);
      // Both arrows are stopped and started again from alpha 0, so they blink in step even if one
      // was already blinking as a turn signal.
      StopArrow(lightLeft.Get(), 0.0f);
      StopArrow(lightRight.Get(), 0.0f);
      if (engine::Image* arrow = lightLeft.Get()) BlinkArrow(*arrow, 0.0f, 1.0f);
      if (engine::Image* arrow = lightRight.Get()) BlinkArrow(*arrow, 0.0f, 1.0f);
      break;
  }
}

// Points the references of a cloned panel at the clone's own objects. A new reference member has
// to be added here, or the clone would go on using the object of the panel it was copied from.
void LightGroupPanel::RemapReferences(const engine::CloneMap& map) {
  UIPanelBaseView::RemapReferences(map);
  map.Remap(showLightHint);
  map.Remap(beginIntroduce);
  map.Remap(termination);
  map.Remap(back);
  for (auto& button : lightControl) map.Remap(button);
  for (auto& view : lightView) map.Remap(view);
  // These three name objects that lightView holds as well, but they are separate references and
  // need their own remapping.
  map.Remap(lightingView);
  map.Remap(lightLeft);
  map.Remap(lightRight);
  map.Remap(rocking);
}
