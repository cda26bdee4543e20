/*
 * Runs the driving screen: it shows the controls that fit the gearbox, the score, the timer, the
 * mirrors and the video list. Awake publishes the panel through Instance and installs callbacks in
 * VehicleContext, by which the vehicle side reaches whichever panel is current. Started then fills
 * in the school name, applies the saved steering preferences and connects the buttons. During a
 * session, SetGearType decides which lever is active, and SetAdvanceGear and ResetControl act on
 * the lever they find shown. SetButton hides buttons that ResetControl partly brings back.
 */
#include "hud/ActualCombatPanel.h"

#include <utility>

#include "app/framework/AssetLoadManager.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/VideoCenterPanel.h"
#include "app/services/FlowDataManager.h"
#include "app/services/StateController.h"
#include "hud/CountDownTimerManager.h"
#include "hud/NeighbourPanels.h"
#include "hud/PopupPanel.h"
#include "hud/SafetyButton.h"
#include "hud/ScrollMessage.h"
#include "hud/SessionHooks.h"
#include "hud/SummaryPanel.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/InputMapping.h"
#include "vehicle/Setup.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/LightHandle.h"
#include "vehicle/controls/PedalControl.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/SteerControl.h"
#include "vehicle/controls/ToggleControl.h"

namespace {

template <class T>
bool IsShown(const engine::Ref<T>& part) {
  // A missing part counts as hidden, so a caller may dereference the part once this has returned
  // true.
  return part && part->Owner().ActiveSelf();
}

template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
  if (part) part->Owner().SetActive(shown);
}

/// The render target of the camera on a mirror node; null without one.
std::shared_ptr<engine::Texture> MirrorPicture(const engine::Ref<engine::Transform>& mirror) {
  if (!mirror) return nullptr;
  const auto* camera = mirror->Owner().GetComponent<engine::Camera>();
  return camera != nullptr ? camera->TargetTexture() : nullptr;
}

void ShowPicture(const engine::Ref<engine::SceneObject>& view, std::shared_ptr<engine::Texture> picture) {
  if (!view) return;
  auto* image = view->GetComponent<engine::RawImage>();
  if (image == nullptr) return;
  // Without a picture the view would be a white sheet: it shows nothing instead.
  image->SetColor(engine::Color{1.0f, 1.0f, 1.0f, picture != nullptr ? 1.0f : 0.0f});
  // The picture is moved away here, so the colour above has to test it first.
  image->SetTexture(std::move(picture));
}

}  // namespace

// score_home_, isCameraMode and isVideoView are not copied. A copy measures its own home position
// in Awake.
ActualCombatPanel::ActualCombatPanel(const ActualCombatPanel& other)
    : UIPanelBaseView(other),
      mirrorL(other.mirrorL),
      mirrorR(other.mirrorR),
      godLook(other.godLook),
      AT(other.AT),
      MTx(other.MTx),
      MTw(other.MTw),
      clutch(other.clutch),
      handbrake(other.handbrake),
      steerControl(other.steerControl),
      lightHandle(other.lightHandle),
      safetyButton(other.safetyButton),
      godLookRT(other.godLookRT),
      videoCenterPanel(other.videoCenterPanel),
      engineOff(other.engineOff),
      engineTran0(other.engineTran0),
      dynamicScoreConceal(other.dynamicScoreConceal),
      dynamicScore(other.dynamicScore),
      schoolName(other.schoolName),
      timeNed(other.timeNed),
      PauseButton(other.PauseButton),
      CameraModeButton(other.CameraModeButton),
      VideoButton(other.VideoButton),
      warningHint(other.warningHint),
      myGgearType(other.myGgearType),
      brake(other.brake),
      s1(other.s1),
      s2(other.s2),
      s3(other.s3),
      s4(other.s4),
      s5(other.s5),
      S6(other.S6),
      S7(other.S7),
      directionGroup(other.directionGroup),
      powerGroup(other.powerGroup) {}

// The copy constructor takes over references that still point at the template's parts; this swaps
// them for the copy's own. A new reference to a part of the panel needs an entry in both places.
void ActualCombatPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(mirrorL);
  map.Remap(mirrorR);
  map.Remap(godLook);
  map.Remap(AT);
  map.Remap(MTx);
  map.Remap(MTw);
  map.Remap(clutch);
  map.Remap(handbrake);
  map.Remap(steerControl);
  map.Remap(lightHandle);
  map.Remap(safetyButton);
  map.Remap(videoCenterPanel);
  map.Remap(engineOff);
  map.Remap(engineTran0);
  map.Remap(dynamicScoreConceal);
  map.Remap(dynamicScore);
  map.Remap(schoolName);
  map.Remap(timeNed);
  map.Remap(PauseButton);
  map.Remap(CameraModeButton);
  map.Remap(VideoButton);
  map.Remap(warningHint);
  map.Remap(brake);
  map.Remap(s1);
  map.Remap(s2);
  map.Remap(s3);
  map.Remap(s4);
  map.Remap(s5);
  map.Remap(S6);
  map.Remap(S7);
  map.Remap(directionGroup);
  map.Remap(powerGroup);
}

void ActualCombatPanel::Awake() {
  Instance = this;
  DrivingPanelLink::Register(this);
  // The input table on this object wakes after this component: hand it this copy's groups,
  // as a copied table still points at the template's.
  if (auto* table = GetComponent<InputMapping>()) {
    table->directionControl = directionGroup;
    table->powerControl = powerGroup;
  }
  // The home is the local position of the score's parent, since the whole group slides. It is read
  // here, before SetDynamicScoreViewState can move it, and is where the group returns.
  if (dynamicScore) {
    if (engine::Transform* group = dynamicScore->GetTransform().Parent())
      score_home_ = group->LocalPosition();
  }
  ConnectVehicle();
}

void ActualCombatPanel::ConnectVehicle() {
  VehicleContext& vehicle = VehicleContext::Current();
  // Both callbacks look up Instance when called instead of capturing this. A later panel that sets
  // Instance gets the calls, and without a panel they do nothing.
  vehicle.set_engine_indicator = [](bool on) {
    if (ActualCombatPanel* panel = Instance.Get()) panel->IsEngine(on);
  };
  vehicle.set_mirror_pictures = [](engine::RenderTexture* left, engine::RenderTexture* right) {
    ActualCombatPanel* panel = Instance.Get();
    if (panel == nullptr) return;
    // The pictures are taken from the car's mirror cameras, which own them, so that the
    // panel shares ownership instead of keeping bare pointers.
    const CarStateInfo* facade = CarStateInfo::Instance.Get();
    const Setup* setup = facade != nullptr ? facade->car_setup.Get() : nullptr;
    // The two arguments only tell whether a side has a picture; the texture itself comes from the
    // mirror's camera. A null argument, or no car setup, blanks that view.
    ShowPicture(panel->mirrorL,
                left != nullptr && setup != nullptr ? MirrorPicture(setup->leftMirror) : nullptr);
    ShowPicture(panel->mirrorR,
                right != nullptr && setup != nullptr ? MirrorPicture(setup->rightMirror) : nullptr);
  };
}

void ActualCombatPanel::Started() {
  if (const StateController* state = StateController::Instance(); state != nullptr && schoolName) {
    schoolName->SetText(state->CurrentStateSchoolName());
  }
  UIPanelManager::Instance().DestoryAnnularViewUI<GuidePanel>();
  LoadPreferenceSetting();
  if (PauseButton) {
    PauseButton->OnClick().AddListener(
        [] { static_cast<void>(UIPanelManager::Instance().ShowActivateAnnularViewUI<PopupPanel>()); });
  }
  if (CameraModeButton) CameraModeButton->OnClick().AddListener([this] { OnCameraMode(); });
  if (VideoButton) VideoButton->OnClick().AddListener([this] { OnVideoView(); });
}

void ActualCombatPanel::LoadPreferenceSetting() {
  // Without a stored preference the steering control keeps the settings it has.
  const auto preference = FlowDataManager::Instance().GetCurrentPreference();
  if (!preference || !steerControl) return;
  steerControl->SetScaleplate(preference->isRulerSteering);
  steerControl->isSteeringAnswer = preference->isAutoSteering;
  steerControl->isSteeringLinkTurn = preference->isAutoTurnSignal;
}

// Type 0 shows AT and hides the clutch; 1 shows MTx and 2 shows MTw, both with the clutch. A type
// above 2 is recorded, but the levers and clutch stay as they were.
void ActualCombatPanel::SetGearType(std::uint8_t type) {
  myGgearType = type;
  if (type > 2) return;
  SetShown(AT, type == 0);
  SetShown(MTx, type == 1);
  SetShown(MTw, type == 2);
  SetShown(clutch, type != 0);
}

void ActualCombatPanel::IsEngine(bool isOn) {
  // Nothing is done when the indicator already has the wanted state, so repeated calls do not set
  // it again.
  if (!engineOff || engineOff->Owner().ActiveSelf() == isOn) return;
  engineOff->Owner().SetActive(isOn);
}

void ActualCombatPanel::WarningHandbrake(bool isOn) {
  if (!warningHint || warningHint->ActiveSelf() == isOn) return;
  warningHint->SetActive(isOn);
}

void ActualCombatPanel::SetDynamicScoreView(int score) {
  // A negative score is shown as 0: both -5 and 0 give the prefix followed by 0.
  if (dynamicScore) dynamicScore->SetText(kScorePrefix + std::to_string(score < 0 ? 0 : score));
}

void ActualCombatPanel::SetDynamicScoreViewState(bool isOn, std::function<void()> complete) {
  // The parent is what moves. Without one there is nothing to animate, so complete runs at once
  // and a caller waiting for it is not left hanging. With isOn set but no dynamicScoreConceal, the
  // group slides to where it already is, and complete still runs when that tween ends.
  engine::Transform* group = dynamicScore ? dynamicScore->GetTransform().Parent() : nullptr;
  if (group == nullptr) {
    if (complete) complete();
    return;
  }
  // Sliding back to the laid-out place, not to the current one, so that a concealed score
  // can come back.
  engine::Tween slide =
      isOn && dynamicScoreConceal
          ? engine::Tweens::Move(*group, dynamicScoreConceal->Position(), kScoreSlideSeconds)
          : engine::Tweens::LocalMove(*group, isOn ? group->LocalPosition() : score_home_,
                                      kScoreSlideSeconds);
  if (complete) slide.OnComplete(std::move(complete));
}

void ActualCombatPanel::SetAdvanceGear() {
  // Only a lever in neutral is moved, from N to D or from neutral to first; a gear already chosen
  // is kept.
  if (IsShown(AT) && AT->GetGears() == GearsControl::kAutoN) {
    AT->OnAutoGearClick(GearsControl::kAutoD);
    return;
  }
  // MTw is merely the fallback when MTx is hidden, so the stick must still be tested for being
  // shown.
  const engine::Ref<GearsControl>& stick = IsShown(MTx) ? MTx : MTw;
  if (IsShown(stick) && stick->GetGears() == GearsControl::kManualNeutral) {
    stick->OnGearBtnClick(GearsControl::kManualFirst);
  }
}

void ActualCombatPanel::SetButton(bool isSet) {
  SetShown(schoolName, false);
  SetShown(VideoButton, false);
  SetShown(CameraModeButton, false);
  const StateController* state = StateController::Instance();
  const bool tutorial = state != nullptr && state->CurrentStateStudyHelp();
  // The pause button is hidden in just one case: isSet is false and the current state has study
  // help. Without a state controller it is shown.
  SetShown(PauseButton, isSet || !tutorial);
}

void ActualCombatPanel::SetTime(int minute, int second, std::function<void()> callback) {
  if (timeNed) timeNed->SetTime(minute, second, std::move(callback));
}

void ActualCombatPanel::ResetControl() {
  CarStateInfo* facade = CarStateInfo::Instance.Get();
  if (facade != nullptr) facade->SetStateEngine(false);
  if (safetyButton) safetyButton->SafetyOu();
  if (facade != nullptr && facade->drivetrain) facade->drivetrain->ForbiddenMove();
  IsEngine(false);
  if (clutch) clutch->SetDefaultViewDrag();
  if (ScrollMessage* scroll = ScrollMessage::Instance.Get()) scroll->OffTextShow();
  Common::SummaryPanel::Instance().ResetSummary();
  if (lightHandle) lightHandle->OnResetTurnLight();
  // SetIsState takes no value, so it is called only while the handbrake reads as not set.
  if (handbrake && !handbrake->GetIsState()) handbrake->SetIsState();
  // SetGearType shows one lever at a time, so at most one branch has work to do. A lever already
  // in neutral gets no click.
  if (IsShown(AT) && AT->GetGears() != GearsControl::kAutoN) {
    AT->OnAutoGearClick(GearsControl::kAutoN);
  } else if (IsShown(MTx) && MTx->GetGears() != GearsControl::kManualNeutral) {
    MTx->OnGearBtnClick(GearsControl::kManualNeutral);
  } else if (IsShown(MTw) && MTw->GetGears() != GearsControl::kManualNeutral) {
    MTw->OnGearBtnClick(GearsControl::kManualNeutral);
  }
  // Undoes the hiding done by SetButton for these two buttons; schoolName stays as it is.
  SetShown(VideoButton, true);
  SetShown(CameraModeButton, true);
}

void ActualCombatPanel::OnCameraMode() {
  // The flag is flipped first and the rest follows from it: true selects camera angle 1 and hides
  // engineTran0, false selects angle 0 and shows it again.
  isCameraMode = !isCameraMode;
  SessionHooks::Current().SetCameraAngle(isCameraMode ? 1 : 0);
  SetShown(engineTran0, !isCameraMode);
}

void ActualCombatPanel::OnVideoView() {
  isVideoView = !isVideoView;
  // The list is loaded on the first opening, then kept and only shown or hidden. Closing never
  // loads it.
  if (!videoCenterPanel && isVideoView) {
    videoCenterPanel =
        AssetLoadManager::Instance().LoadCard(ManagerTools::TypeFullName<VideoCenterPanel>(),
                                              UIPanelManager::kTemplateFolder, &GetTransform(), false);
  }
  if (!videoCenterPanel) return;
  videoCenterPanel->SetActive(isVideoView);
  if (!isVideoView) return;
  // The sources are installed at each opening, not just after loading.
  if (auto* list = videoCenterPanel->GetComponent<VideoCenterPanel>()) list->InstallTheVideoSource();
}

// This and the getters below lend plain pointers without passing on ownership; a caller must
// expect null where the panel has no such part.
SliderControl* ActualCombatPanel::ClutchSlider() {
  return clutch.Get();
}
ToggleControl* ActualCombatPanel::HandbrakeToggle() {
  return handbrake.Get();
}
// Gives AT even while a manual lever is the one shown, so a result does not mean that the car is
// an automatic.
GearsControl* ActualCombatPanel::AutoLever() {
  return AT.Get();
}
LightHandle* ActualCombatPanel::TurnLightHandle() {
  return lightHandle.Get();
}
