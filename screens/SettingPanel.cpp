/*
 * Runs the settings screen on a copy of the chosen values: the toggles' handlers write four fields
 * of the panel, and the stored preference changes when the back button is pressed. A start first
 * loads the preference into toggles and fields, then connects the handlers. BuildTemplate
 * constructs the layout in code and points the reference fields at its controls, and
 * RemapReferences turns those fields to the matching objects of a clone. References are tested
 * before use, so a layout without some control loses that function and the rest keeps working.
 */
#include "screens/SettingPanel.h"

#include <memory>

#include "app/framework/HomeScreens.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/HostMessageChannel.h"
#include "app/services/StateController.h"
#include "hud/HudWidgets.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "screens/ScreenWidgets.h"
#include "vehicle/controls/KeyboardControls.h"

namespace {

// A missing toggle counts as off, so a true result also proves that the reference can be
// dereferenced; SetViewPanel relies on this.
bool IsOn(const engine::Ref<engine::Toggle>& field) {
  const engine::Toggle* toggle = field.Get();
  return toggle != nullptr && toggle->IsOn();
}

// Moves the toggle without calling its listeners. Loading needs this: a notifying change of
// rulerSteering would slide the explanation in.
void SetQuietly(const engine::Ref<engine::Toggle>& field, bool on) {
  if (engine::Toggle* toggle = field.Get()) toggle->SetIsOnWithoutNotify(on);
}

void SetShown(const engine::Ref<engine::Transform>& field, bool shown) {
  if (engine::Transform* transform = field.Get()) transform->Owner().SetActive(shown);
}

}  // namespace

// The start loads before it connects, so the handlers see changes made by the learner and not the
// initial values.
void SettingPanel::Started() {
  LoadPreferenceSetting();
  for (engine::Toggle* gear : {mTx.Get(), mTw.Get(), aT.Get()}) {
    // The handler drops the value it is given and looks at the three toggles instead, because one
    // choice can change two of them: the old one goes off and the new one on.
    if (gear != nullptr) gear->OnValueChanged().AddListener([this](bool) { SetGearsType(); });
  }
  // The about toggle has no listener of its own. Both tabs share a group, so choosing about
  // switches control off, and that change brings SetViewPanel here for either direction.
  if (engine::Toggle* toggle = control.Get()) {
    toggle->OnValueChanged().AddListener([this](bool value) { SetViewPanel(value); });
  }
  if (engine::Toggle* toggle = autoSteering.Get()) {
    toggle->OnValueChanged().AddListener([this](bool on) { SetAutoSteering(on); });
  }
  if (engine::Toggle* toggle = autoTurnSignal.Get()) {
    toggle->OnValueChanged().AddListener([this](bool on) { SetAutoTurnSignal(on); });
  }
  if (engine::Toggle* toggle = rulerSteering.Get()) {
    toggle->OnValueChanged().AddListener([this](bool on) { SetSteeringInfoView(on); });
  }
  if (engine::Button* button = defaultAllButton.Get())
    button->OnClick().AddListener([this] { RestoreDefault(); });
  if (engine::Button* button = backButton.Get()) button->OnClick().AddListener([this] { SaveAndBack(); });
  if (engine::Button* button = userAgreement.Get()) {
    button->OnClick().AddListener([] { HostMessageChannel::Send("5,"); });
  }
  if (engine::Button* button = privacyPolicy.Get()) {
    button->OnClick().AddListener([] { HostMessageChannel::Send("6,"); });
  }
  if (engine::Button* button = hintClose.Get()) button->OnClick().AddListener([this] { CallbackInfoView(); });
  // The template leaves this label empty; without a StateController it stays so.
  if (engine::Text* label = ver.Get()) {
    if (StateController* state = StateController::Instance()) label->SetText(state->GameVersions());
  }
}

// Without a preference the fields keep the initial values given in the header.
void SettingPanel::LoadPreferenceSetting() {
  const std::shared_ptr<PreferenceSetting> preference = FlowDataManager::Instance().GetCurrentPreference();
  if (!preference) return;
  SetQuietly(autoSteering, preference->isAutoSteering);
  SetQuietly(autoTurnSignal, preference->isAutoTurnSignal);
  SetQuietly(rulerSteering, preference->isRulerSteering);
  // The fields are read back from the toggles, so they agree with what the screen shows; a missing
  // toggle gives false.
  _isAutoSteering = IsOn(autoSteering);
  _isAutoTurnSignal = IsOn(autoTurnSignal);
  _isRulerSteering = IsOn(rulerSteering);
  // The number is kept as stored, even when no case below matches it. Such a value selects no
  // toggle and is saved back unchanged unless a gearbox toggle is used.
  _gearsType = preference->gearsType;
  switch (_gearsType) {
    case 2:
      SetQuietly(mTw, true);
      break;
    case 1:
      SetQuietly(mTx, true);
      break;
    case 0:
      SetQuietly(aT, true);
      break;
    default:
      break;
  }
}

// With none of the three on, as can happen between the old toggle going off and the new one going
// on, the last type is kept. Going from automatic to mTw therefore ends at 2, whichever of the two
// changes is reported first.
void SettingPanel::SetGearsType() {
  if (IsOn(aT)) {
    _gearsType = 0;
  } else if (IsOn(mTx)) {
    _gearsType = 1;
  } else if (IsOn(mTw)) {
    _gearsType = 2;
  }
}

void SettingPanel::AnimateFill(engine::Toggle& toggle) {
  auto* image = dynamic_cast<engine::Image*>(toggle.CheckGraphic());
  if (image == nullptr) return;
  // An earlier fill may still be running after quick tab changes; it is stopped so that two
  // animations do not drive the same image.
  engine::Tweens::Kill(*image);
  image->SetFillAmount(0.0f);
  engine::Tweens::FillAmount(*image, 1.0f, kFillSeconds);
}

// Decides by the state of the two toggles. When neither is on, the views stay as they are.
void SettingPanel::SetViewPanel(bool value) {
  static_cast<void>(value);
  if (IsOn(control)) {
    SetShown(aboutView, false);
    SetShown(controlView, true);
    // IsOn has just returned true, so the reference is not null here.
    AnimateFill(*control.Get());
  } else if (IsOn(about)) {
    SetShown(controlView, false);
    SetShown(aboutView, true);
    AnimateFill(*about.Get());
  }
}

void SettingPanel::SetAutoSteering(bool on) {
  _isAutoSteering = on;
}

void SettingPanel::SetAutoTurnSignal(bool on) {
  _isAutoTurnSignal = on;
}

void SettingPanel::SetSteeringInfoView(bool isView) {
  // The choice is recorded before the early return, so it is kept when switching off and also in a
  // layout without a popup.
  _isRulerSteering = isView;
  engine::Transform* popup = hintPopup.Get();
  if (!isView || popup == nullptr) return;
  // Closing switches off both the popup and its parent, so both have to be switched on again for
  // the popup to be visible.
  if (engine::Transform* parent = popup->Parent()) parent->Owner().SetActive(true);
  popup->Owner().SetActive(true);
  // A closing slide may still be under way. Left running, it would keep pulling the popup out and
  // hide it at its end.
  engine::Tweens::Kill(*popup);
  if (engine::Transform* rest = rootPos.Get()) {
    // Only x is reset to the resting marker; y and z stay as laid out. Each opening thus starts
    // from the same place, even if the last slide was cut short.
    engine::Vector3 at = popup->Position();
    at.x = rest->Position().x;
    popup->SetPosition(at);
  }
  if (engine::Transform* shown = viewPos.Get()) {
    engine::Tweens::MoveX(*popup, shown->Position().x, kSlideSeconds).SetEase(engine::Ease::Linear);
  }
}

void SettingPanel::CallbackInfoView() {
  engine::Transform* popup = hintPopup.Get();
  if (popup == nullptr) return;
  engine::Tweens::Kill(*popup);
  // Without a resting marker the target is the current x: the popup stays in place for the length
  // of the slide and is then hidden as usual.
  const float rest_x = rootPos ? rootPos->Position().x : popup->Position().x;
  // The completion runs after the slide, when the popup may have been destroyed. The Ref lets it
  // check for that, which a plain pointer could not.
  engine::Ref<engine::Transform> target(popup);
  engine::Tweens::MoveX(*popup, rest_x, kSlideSeconds).SetEase(engine::Ease::Linear).OnComplete([target] {
    engine::Transform* live = target.Get();
    if (live == nullptr) return;
    live->Owner().SetActive(false);
    if (engine::Transform* parent = live->Parent()) parent->Owner().SetActive(false);
  });
}

void SettingPanel::RestoreDefault() {
  // SetIsOn notifies, unlike SetQuietly, so SetAutoSteering updates the field that SaveAndBack
  // stores.
  if (engine::Toggle* toggle = autoSteering.Get()) toggle->SetIsOn(true);
}

void SettingPanel::SaveAndBack() {
  FlowDataManager& data = FlowDataManager::Instance();
  std::shared_ptr<PreferenceSetting> preference = data.GetCurrentPreference();
  // With no current preference nothing is saved, but the way home stays open.
  if (preference) {
    preference->gearsType = _gearsType;
    preference->isRulerSteering = _isRulerSteering;
    preference->isAutoSteering = _isAutoSteering;
    preference->isAutoTurnSignal = _isAutoTurnSignal;
    // The pointer is handed over and must not be used after this line.
    data.SaveCurrentPreference(std::move(preference));
  }
  HomeScreens::Current().ShowHomePanel();
}

void SettingPanel::RegisterTemplate() {
  // The key contains the type's name, so renaming the class changes the key too.
  engine::Templates::Register(
      std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<SettingPanel>(),
      BuildTemplate);
}

void SettingPanel::BuildTemplate(engine::SceneObject& root) {
  engine::RectTransform& rect = HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  root.AddComponent<engine::Image>().SetColor({0.08f, 0.09f, 0.12f, 1.0f});
  auto& panel = root.AddComponent<SettingPanel>();
  panel.backButton = &HudWidgets::PushButton(rect, "BackButton", {-860.0f, 480.0f}, {160.0f, 80.0f}, "返回");

  engine::ToggleGroup& tabs = ScreenWidgets::Group(rect, "Tabs");
  panel.control =
      &ScreenWidgets::Switch(rect, "Control", {-760.0f, 200.0f}, {300.0f, 90.0f}, "操作设置", &tabs, true);
  panel.about =
      &ScreenWidgets::Switch(rect, "About", {-760.0f, 80.0f}, {300.0f, 90.0f}, "关于", &tabs, false);

  engine::RectTransform& controls = HudWidgets::Rect(rect, "ControlView", {200.0f, 0.0f}, {1300.0f, 900.0f});
  panel.controlView = &controls;
  engine::ToggleGroup& gears = ScreenWidgets::Group(controls, "Gears");
  // The three gearbox toggles start off; LoadPreferenceSetting selects one from the stored type.
  panel.aT =
      &ScreenWidgets::Switch(controls, "AT", {-400.0f, 300.0f}, {240.0f, 80.0f}, "自动挡", &gears, false);
  panel.mTx =
      &ScreenWidgets::Switch(controls, "MTx", {-140.0f, 300.0f}, {240.0f, 80.0f}, "手动挡", &gears, false);
  panel.mTw =
      &ScreenWidgets::Switch(controls, "MTw", {120.0f, 300.0f}, {240.0f, 80.0f}, "手动挡(二)", &gears, false);
  panel.rulerSteering = &ScreenWidgets::Switch(controls, "RulerSteering", {-400.0f, 150.0f}, {240.0f, 80.0f},
                                               "标尺转向", nullptr, false);
  panel.autoSteering = &ScreenWidgets::Switch(controls, "AutoSteering", {-140.0f, 150.0f}, {240.0f, 80.0f},
                                              "自动回正", nullptr, false);
  panel.autoTurnSignal = &ScreenWidgets::Switch(controls, "AutoTurnSignal", {120.0f, 150.0f}, {240.0f, 80.0f},
                                                "自动转向灯", nullptr, false);
  panel.defaultAllButton =
      &HudWidgets::PushButton(controls, "DefaultAllButton", {0.0f, -300.0f}, {300.0f, 80.0f}, "恢复默认");
  // The key list fills the space between the switches and the default button.
  HudWidgets::Label(controls, "KeyList", KeyboardControls::KeyList(), {0.0f, -78.0f}, {1200.0f, 356.0f}, 19);

  // The explanation slides between two markers; its parent shades the screen behind it.
  engine::RectTransform& shade =
      HudWidgets::Picture(rect, "HintShade", {}, {1920.0f, 1080.0f}, {0.0f, 0.0f, 0.0f, 0.5f})
          .GetRectTransform();
  // Hiding the shade hides the popup inside it, although the popup's own active flag is still set
  // until the first close.
  shade.Owner().SetActive(false);
  // The popup is 700 wide. Measured from the centre of the 1920 wide shade, at x 1400 its left
  // edge lies at 1050, beyond the shade's edge at 960; at x 560 it covers 210 to 910 and is fully
  // in view.
  panel.rootPos = &HudWidgets::Rect(shade, "RootPos", {1400.0f, 0.0f}, {0.0f, 0.0f});
  panel.viewPos = &HudWidgets::Rect(shade, "ViewPos", {560.0f, 0.0f}, {0.0f, 0.0f});
  engine::RectTransform& popup =
      HudWidgets::Picture(shade, "HintPopup", {1400.0f, 0.0f}, {700.0f, 900.0f}, {0.12f, 0.14f, 0.18f, 0.97f})
          .GetRectTransform();
  panel.hintPopup = &popup;
  HudWidgets::Label(popup, "HintText", "标尺转向：方向盘按刻度转动，松手后保持当前角度。", {0.0f, 100.0f},
                    {620.0f, 500.0f}, 28);
  panel.hintClose = &HudWidgets::PushButton(popup, "HintClose", {0.0f, -360.0f}, {240.0f, 80.0f}, "知道了");

  engine::RectTransform& about_view = HudWidgets::Rect(rect, "AboutView", {200.0f, 0.0f}, {1300.0f, 900.0f});
  about_view.Owner().SetActive(false);
  panel.aboutView = &about_view;
  panel.ver = &HudWidgets::Label(about_view, "Ver", "", {0.0f, 200.0f}, {600.0f, 60.0f}, 30);
  panel.userAgreement =
      &HudWidgets::PushButton(about_view, "UserAgreement", {-200.0f, 0.0f}, {300.0f, 80.0f}, "用户协议");
  panel.privacyPolicy =
      &HudWidgets::PushButton(about_view, "PrivacyPolicy", {200.0f, 0.0f}, {300.0f, 80.0f}, "隐私政策");
}

// The copied fields still refer to the template's objects until they are remapped. A new reference
// field has to be added to the list of its type here, or the clone's panel would act on the
// template.
void SettingPanel::RemapReferences(const engine::CloneMap& map) {
  for (engine::Ref<engine::Toggle>* field :
       {&autoSteering, &autoTurnSignal, &rulerSteering, &mTx, &aT, &mTw, &control, &about}) {
    map.Remap(*field);
  }
  for (engine::Ref<engine::Button>* field :
       {&defaultAllButton, &backButton, &userAgreement, &privacyPolicy, &hintClose}) {
    map.Remap(*field);
  }
  for (engine::Ref<engine::Transform>* field : {&hintPopup, &rootPos, &viewPos, &controlView, &aboutView}) {
    map.Remap(*field);
  }
  map.Remap(ver);
}
