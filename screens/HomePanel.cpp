/*
 * Runs the home screen: presses open other panels or send short text messages to the host,
 * depending on sign-in, package and tutorial state, which are all read from StateController at the
 * time of use. Started wires the buttons, applies the tutorial lock, loads the subject information
 * and learner notices, and last puts up the tutorial overlay. NoviceStudy and NoviceStudyOff form
 * a pair: what the first shows or locks, the second takes back. BuildTemplate creates the children
 * whose names the other methods search for.
 */
#include "screens/HomePanel.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/framework/ExtendManager.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/HostMessageChannel.h"
#include "app/services/StateController.h"
#include "app/services/SubjectReportData.h"
#include "hud/HudWidgets.h"
#include "hud/UiArt.h"
#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/CommonDialog.h"
#include "screens/SettingPanel.h"
#include "screens/SubjectPanel.h"
#include "screens/UserCenterPanel.h"
#include "vehicle/controls/QiCheAround.h"

namespace {

// Fades towards alpha 1 over and over (-1 means no end) until StopPulse. Each loop restarts from
// the alpha found at the start, so callers set it to 0 first; from 1 there would be no visible
// change.
void Pulse(engine::CanvasGroup& group) {
  engine::Tweens::Fade(group, 1.0f, HomePanel::kPulseSeconds)
      .SetEase(engine::Ease::InOutBack)
      .SetLoops(-1, engine::LoopType::Restart);
}

void StopPulse(engine::CanvasGroup& group) {
  engine::Tweens::Kill(group);
}

void ShowSubjectPanel(std::uint8_t type) {
  if (SubjectPanel* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<SubjectPanel>()) {
    panel->Show(type);
  }
}

// This and the two checks below answer false when there is no StateController: the screen then
// behaves as signed out, without tutorial, and as if a school package were installed.
bool SignedIn() {
  const StateController* state = StateController::Instance();
  return state != nullptr && state->CurrentUserLoginStatus();
}

bool TutorialOn() {
  const StateController* state = StateController::Instance();
  return state != nullptr && state->CurrentStateStudyHelp();
}

bool OnlyBuiltinPackage() {
  const StateController* state = StateController::Instance();
  return state != nullptr && state->CurrentFileDefaultLocal();
}

}  // namespace

void HomePanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(subjectBit1Or4);
  map.Remap(subjectLocalize);
  map.Remap(subjectBit2);
  map.Remap(subjectBit3);
  map.Remap(subjectSafeDriving);
  map.Remap(titleText);
  map.Remap(settingBit);
  map.Remap(userBit);
  map.Remap(qrBit);
  map.Remap(noviceStudyMask);
  map.Remap(group1);
  map.Remap(group2);
  map.Remap(group3);
  map.Remap(group4);
}

void HomePanel::Started() {
  ComponentAddListener();
  // The lock comes before the overlay and lasts until NoviceStudyOff; only the basics button stays
  // usable among the subject buttons.
  if (TutorialOn()) SetLockedButtonsInteractable(false);
  InstallSubjectInformation();
  NoviceStudy();
}

// Paired with OnDisable: the viewer gets false while this panel is enabled and true once it is
// not. The viewer may be absent, so both test it.
void HomePanel::OnEnable() {
  if (QiCheAround* viewer = QiCheAround::instance.Get()) viewer->isShow(false);
}

void HomePanel::OnDisable() {
  if (QiCheAround* viewer = QiCheAround::instance.Get()) viewer->isShow(true);
}

void HomePanel::ComponentAddListener() {
  // A layout may leave out a button; its action is then dropped without notice.
  auto wire = [](const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (button) button->OnClick().AddListener(std::move(action));
  };
  wire(settingBit, [this] { EnterSettingPanel(); });
  wire(userBit, [this] { EnterUserCenterPanel(); });
  wire(qrBit, [this] { EnterQr(); });
  wire(subjectLocalize, [this] { EnterSubjectLocalize(); });
  wire(subjectBit1Or4, [this] { EnterSubject1Or4(); });
  wire(subjectBit2, [this] { EnterSubject2(); });
  wire(subjectBit3, [this] { EnterSubject3(); });
  wire(subjectSafeDriving, [this] { EnterSubjectSafeDriving(); });
}

// subjectLocalize is left out on purpose of the lock: it is the button the tutorial leads to, and
// pressing it ends the overlay.
void HomePanel::SetLockedButtonsInteractable(bool interactable) {
  for (engine::Button* button :
       {subjectBit1Or4.Get(), subjectBit2.Get(), subjectBit3.Get(), subjectSafeDriving.Get()}) {
    if (button != nullptr) button->SetInteractable(interactable);
  }
}

void HomePanel::InstallSubjectInformation() {
  // Comes before the school name, the package flag and the notices are read from the state below.
  FlowDataManager::Instance().PreheatSubjectsInfo();
  const StateController* state = StateController::Instance();
  if (titleText) titleText->SetText(state != nullptr ? state->CurrentStateSchoolName() : std::string());
  SetIsUserState(SignedIn());
  ShowLearnerNotices();
}

void HomePanel::ShowLearnerNotices() {
  // The preference itself is not needed here. The call precedes TakeLearnerNotices so that a
  // notice raised while getting it is included in the list taken.
  static_cast<void>(FlowDataManager::Instance().GetCurrentPreference());
  StateController* state = StateController::Instance();
  if (state == nullptr) return;
  const std::vector<std::string> notices = state->TakeLearnerNotices();
  if (notices.empty()) return;
  std::string text;
  // The separator goes before each notice except the first: "a" and "b" become "a\nb", with no
  // trailing line break.
  for (const std::string& notice : notices) text += (text.empty() ? "" : "\n") + notice;
  // With a null callback the dialog shows a lone, centred confirm button, since a notice asks no
  // question.
  if (CommonDialog* dialog = CommonDialog::EnsureOnCanvas()) dialog->Show(text, nullptr, false, nullptr);
}

void HomePanel::SetIsUserState(bool isLogin) {
  const char* label = isLogin ? kSignedInLabel : kSignedOutLabel;
  if (userBit) {
    if (auto* text = ExtendManager::FindChindComponentByName<engine::Text>(userBit->GetTransform(), "Text")) {
      text->SetText(label);
    }
  }
  engine::Log::Info(std::string("home panel: the user button reads ") + label);
  // This is the starting alpha for the pulse below as well as the hidden state for the other
  // branch.
  if (group1) group1->SetAlpha(0.0f);
  // With only the built-in package, group1 pulses and groups 2 and 3 stand fully visible; with a
  // school package all three are transparent and the pulse is ended. The sign-in state affects the
  // label alone.
  if (OnlyBuiltinPackage()) {
    if (group1) Pulse(*group1);
    if (group2) group2->SetAlpha(1.0f);
    if (group3) group3->SetAlpha(1.0f);
  } else {
    if (group2) group2->SetAlpha(0.0f);
    if (group3) group3->SetAlpha(0.0f);
    if (group1) StopPulse(*group1);
  }
}

// Switches the named marker parts of the subject buttons. All five may have a "Segmentation"
// child, while "Mag" is looked for only under subjectLocalize; a part not found is passed over.
void HomePanel::SetTutorialParts(bool shown) {
  for (engine::Button* button : {subjectBit1Or4.Get(), subjectLocalize.Get(), subjectBit2.Get(),
                                 subjectBit3.Get(), subjectSafeDriving.Get()}) {
    if (button == nullptr) continue;
    if (engine::Transform* part =
            ExtendManager::FindChindTransformByName(button->GetTransform(), "Segmentation")) {
      part->Owner().SetActive(shown);
    }
  }
  if (subjectLocalize) {
    if (engine::Transform* mag =
            ExtendManager::FindChindTransformByName(subjectLocalize->GetTransform(), "Mag")) {
      mag->Owner().SetActive(shown);
    }
  }
}

void HomePanel::NoviceStudy() {
  if (!TutorialOn()) return;
  if (noviceStudyMask) {
    noviceStudyMask->Owner().SetActive(true);
    if (auto* quit = ExtendManager::FindChindComponentByName<engine::Button>(noviceStudyMask->GetTransform(),
                                                                             "QuitStudy")) {
      // Replaced, not added: the overlay may come back after a restart of the tutorial.
      quit->OnClick().RemoveAllListeners();
      quit->OnClick().AddListener([this] {
        // Clears the stored setting before the overlay closes, so TutorialOn answers false from
        // then on. EnterSubjectLocalize, by contrast, closes the overlay and leaves the setting
        // alone.
        if (StateController* state = StateController::Instance()) state->SettingStudyHelp(false);
        NoviceStudyOff();
      });
    }
  }
  SetTutorialParts(true);
  if (group4) {
    group4->SetAlpha(0.0f);
    Pulse(*group4);
  }
  // Held for as long as the overlay is up; NoviceStudyOff releases it.
  if (QiCheAround* viewer = QiCheAround::instance.Get()) viewer->isLock2 = true;
}

void HomePanel::NoviceStudyOff() {
  if (group4) {
    group4->SetAlpha(0.0f);
    StopPulse(*group4);
  }
  SetTutorialParts(false);
  if (noviceStudyMask) noviceStudyMask->Owner().SetActive(false);
  // Unlocks the four buttons that Started disabled. Without this they would stay dead after the
  // overlay has gone.
  SetLockedButtonsInteractable(true);
  if (QiCheAround* viewer = QiCheAround::instance.Get()) viewer->isLock2 = false;
}

void HomePanel::EnterSettingPanel() {
  static_cast<void>(UIPanelManager::Instance().ShowActivateAnnularViewUI<SettingPanel>());
}

void HomePanel::EnterUserCenterPanel() {
  SubjectReportData::Instance().CheckingServerConnections(
      [] {
        // Sign-in is checked when the server's answer arrives, not at the press, so a login
        // completed in between counts. Signed out, the host gets the same "3," that EnterSubject
        // sends.
        if (SignedIn()) {
          static_cast<void>(UIPanelManager::Instance().ShowActivateAnnularViewUI<UserCenterPanel>());
        } else {
          HostMessageChannel::Send("3,");
        }
      },
      [this] { BottomButtonAnimationOff(); });
}

void HomePanel::EnterQr() {
  SubjectReportData::Instance().CheckingServerConnections([] { HostMessageChannel::Send("2,"); },
                                                          [this] { BottomButtonAnimationOff(); });
}

// Needs neither sign-in nor a server check, so the basics can be opened while the tutorial still
// locks the rest.
void HomePanel::EnterSubjectLocalize() {
  ShowSubjectPanel(1);
  if (TutorialOn()) NoviceStudyOff();
}

void HomePanel::EnterSubject1Or4() {
  // The title is the school name set by InstallSubjectInformation: a title "ABC" sends "0,ABC",
  // and a layout without a title sends "0,".
  HostMessageChannel::Send("0," + (titleText ? titleText->GetText() : std::string()));
}

// The order of the checks matters. A signed-out learner never reaches the subject panel, whichever
// package is in use; a signed-in one with only the built-in package goes there without asking the
// server; with a school package the panel waits for the connection check.
void HomePanel::EnterSubject(int type) {
  const auto subject = static_cast<std::uint8_t>(type);
  if (!SignedIn()) {
    SubjectReportData::Instance().CheckingServerConnections([] { HostMessageChannel::Send("3,"); },
                                                            [this] { BottomButtonAnimationOff(); });
    return;
  }
  if (OnlyBuiltinPackage()) {
    ShowSubjectPanel(subject);
    return;
  }
  // subject is captured by value because the callback may run after this method has returned.
  SubjectReportData::Instance().CheckingServerConnections([subject] { ShowSubjectPanel(subject); },
                                                          [this] { BottomButtonAnimationOff(); });
}

// Opens type 4 directly, with no sign-in or server check, unlike EnterSubject.
void HomePanel::EnterSubjectSafeDriving() {
  ShowSubjectPanel(4);
}

void HomePanel::EnterSubscribe() {
  HostMessageChannel::Send("1,");
}

void HomePanel::RegisterTemplate() {
  // The key joins the template folder and the type's name, so renaming the class changes the key
  // as well.
  engine::Templates::Register(
      std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<HomePanel>(),
      BuildTemplate);
}

void HomePanel::BuildTemplate(engine::SceneObject& root) {
  using engine::Vector2;
  engine::RectTransform& rect = HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  auto& panel = root.AddComponent<HomePanel>();
  panel.titleText = &HudWidgets::Label(rect, "TitleText", "", {0.0f, 470.0f}, {900.0f, 80.0f}, 44);
  // Builds one subject button with its picture and its hidden tutorial marker. The five calls
  // below place them 360 apart, from x -720 to 720; at a width of 300 that leaves gaps of 60.
  auto subject = [&rect](const char* name, float x, const char* label, std::string_view art) {
    engine::Button& button = HudWidgets::PushButton(rect, name, {x, -300.0f}, {300.0f, 260.0f}, label);
    // The picture above the name, which moves down under it.
    engine::RectTransform& face = engine::RectTransform::Ensure(button.Owner());
    engine::Image& picture = HudWidgets::Picture(face, "Picture", {0.0f, 30.0f}, {220.0f, 132.0f});
    picture.SetRaycastTarget(false);
    picture.SetPreserveAspect(true);
    // The label moves only if the art was applied. The picture is centred at y 30 and 132 high, so
    // it reaches down to -36, and a label at -90 sits clear below it. Without art the picture is
    // hidden and the label stays where PushButton put it.
    if (UiArt::Apply(picture, art)) {
      if (engine::Transform* name_label = face.Find("Text")) {
        if (auto* label_rect = dynamic_cast<engine::RectTransform*>(name_label)) {
          label_rect->SetAnchoredPosition({0.0f, -90.0f});
        }
      }
    } else {
      picture.Owner().SetActive(false);
    }
    // An empty area of the button's size, off until SetTutorialParts finds it by this name.
    HudWidgets::Rect(engine::RectTransform::Ensure(button.Owner()), "Segmentation", {}, {300.0f, 260.0f})
        .Owner()
        .SetActive(false);
    return &button;
  };
  panel.subjectBit1Or4 = subject("SubjectBit1Or4", -720.0f, "科目一/四", "card_exam");
  panel.subjectLocalize = subject("SubjectLocalize", -360.0f, "基础练习", "card_basics");
  HudWidgets::Rect(engine::RectTransform::Ensure(panel.subjectLocalize->Owner()), "Mag", {0.0f, 160.0f},
                   {120.0f, 60.0f})
      .Owner()
      .SetActive(false);
  panel.subjectBit2 = subject("SubjectBit2", 0.0f, "科目二", "card_field");
  panel.subjectBit3 = subject("SubjectBit3", 360.0f, "科目三", "card_road");
  panel.subjectSafeDriving = subject("SubjectSafeDriving", 720.0f, "安全驾驶", "card_safety");
  panel.settingBit = &HudWidgets::PushButton(rect, "SettingBit", {860.0f, 480.0f}, {120.0f, 80.0f}, "设置");
  panel.userBit =
      &HudWidgets::PushButton(rect, "UserBit", {-860.0f, 480.0f}, {120.0f, 80.0f}, kSignedOutLabel);
  panel.qrBit = &HudWidgets::PushButton(rect, "QrBit", {700.0f, 480.0f}, {120.0f, 80.0f}, "扫码");
  auto group = [&rect](const char* name, const Vector2& at) {
    engine::RectTransform& hint = HudWidgets::Rect(rect, name, at, {240.0f, 60.0f});
    auto& canvas_group = hint.Owner().AddComponent<engine::CanvasGroup>();
    canvas_group.SetAlpha(0.0f);
    // A hint must not take presses meant for what lies beneath it, even while it is transparent.
    canvas_group.SetBlocksRaycasts(false);
    return &canvas_group;
  };
  panel.group1 = group("Group1", {700.0f, 400.0f});
  panel.group2 = group("Group2", {700.0f, 340.0f});
  panel.group3 = group("Group3", {0.0f, 400.0f});
  panel.group4 = group("Group4", {-360.0f, -120.0f});
  // Created after the other parts, which makes it the last sibling, so that its shade lies over
  // all of them.
  engine::RectTransform& mask = HudWidgets::Stretch(HudWidgets::Rect(rect, "NoviceStudyMask", {}, {}));
  auto& shade = mask.Owner().AddComponent<engine::Image>();
  shade.SetColor(engine::Color{0.0f, 0.0f, 0.0f, 0.5f});
  // The shade only dims: the locked buttons refuse presses themselves, and the beginner
  // lessons below it stay reachable.
  shade.SetRaycastTarget(false);
  HudWidgets::Label(mask, "StudyHint", "欢迎使用，请先完成基础练习", {0.0f, 100.0f}, {900.0f, 60.0f}, 36);
  // NoviceStudy finds this button by name and gives it its action; until then a press does
  // nothing.
  HudWidgets::PushButton(mask, "QuitStudy", {0.0f, -60.0f}, {240.0f, 80.0f}, "跳过引导");
  // Stays off unless NoviceStudy finds the tutorial switched on.
  mask.Owner().SetActive(false);
  panel.noviceStudyMask = &mask;
}
