/*
 * Turns presses on a pedal into a control value and moves the clutch slider, handbrake and
 * automatic lever to match. A press sets the starting value first and then reports itself through
 * PressAsControl; a release stops the slider's motion, decides whether the brake is held on and
 * then calls ReleaseAsControl. The other controls are reached through the driving panel, and their
 * part is skipped when the panel is absent.
 */
#include "vehicle/controls/PedalControl.h"

#include "app/services/StateController.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/InputMapping.h"
#include "vehicle/controls/DrivingPanelLink.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/ToggleControl.h"

namespace {

float ClutchValue() {
  const InputMapping* table = InputMapping::Instance.Get();
  return table != nullptr ? table->GetAxis(InputMapping::ClutchKey) : 0.0f;
}

void StartClutchMotion(bool release) {
  DrivingPanelLink* panel = DrivingPanelLink::Current();
  SliderControl* slider = panel != nullptr ? panel->ClutchSlider() : nullptr;
  if (slider == nullptr) return;
  // ViewDragAI loops while this flag is false. A pedal release sets it to true, so without
  // clearing it here the next motion would end before its first step.
  slider->isViewDragAI = false;
  // A hidden slider (automatic layout) cannot run its motion.
  if (slider->Owner().ActiveInHierarchy()) slider->SetViewDragAI(release);
}

bool AutomaticLayout() {
  const StateController* state = StateController::Instance();
  return state != nullptr && state->CurrentStateGearType() == 0;
}

}  // namespace

void PedalControl::Awake() {
  InputControl::Awake();
  this_rect = &engine::RectTransform::Ensure(Owner());
  init_y = this_rect->AnchoredPosition().y;
  init_height = this_rect->SizeDelta().y;
}

void PedalControl::RemapReferences(const engine::CloneMap& map) {
  InputControl::RemapReferences(map);
  map.Remap(this_rect);
}

// The object's name decides the pedal's role: under a name other than kBrakeName it acts as the
// throttle.
bool PedalControl::IsBrake() const {
  return Owner().Name() == kBrakeName;
}

void PedalControl::OnPointerDown(engine::PointerEventData& event) {
  Select();
  if (IsBrake()) {
    PressBrake();
  } else {
    PressThrottle();
  }
  PressAsControl(event);
  ShowPressed(true);
}

void PedalControl::PressBrake() {
  value = 0.9f;
  m_SmoothValue = true;
  if (ClutchValue() != 1.0f) StartClutchMotion(false);
}

void PedalControl::PressThrottle() {
  value = 0.0f;
  DrivingPanelLink* panel = DrivingPanelLink::Current();
  if (panel == nullptr) return;
  if (ToggleControl* handbrake = panel->HandbrakeToggle(); handbrake != nullptr && handbrake->GetIsState()) {
    handbrake->SetIsState();
  }
  GearsControl* lever = panel->AutoLever();
  const bool lever_in_park_or_neutral =
      lever != nullptr && lever->Owner().ActiveInHierarchy() &&
      (lever->GetGears() == GearsControl::kAutoP || lever->GetGears() == GearsControl::kAutoN);
  // Shifting out of P or N takes precedence, and this method then leaves the clutch slider alone.
  if (lever_in_park_or_neutral) {
    lever->OnAutoGearClick(GearsControl::kAutoD);
  } else if (ClutchValue() != 0.0f) {
    StartClutchMotion(true);
  }
}

void PedalControl::OnPointerUp(engine::PointerEventData& event) {
  if (DrivingPanelLink* panel = DrivingPanelLink::Current()) {
    SliderControl* slider = panel->ClutchSlider();
    // Halts the clutch where the motion has brought it rather than letting it run to its limit.
    if (slider != nullptr && slider->Owner().ActiveInHierarchy()) slider->isViewDragAI = true;
  }
  m_SmoothValue = false;
  const CarStateInfo* facade = CarStateInfo::Instance.Get();
  // At 2.5 m/s the brake is held, at 3.0 it is not; without a facade the speed is unknown and the
  // pedal releases normally.
  if (AutomaticLayout() && facade != nullptr && facade->StateVeloMs() < kHoldBrakeBelowMs && IsBrake()) {
    // The input holder clamps the brake to 1, so the decay from 2 keeps it full for a while.
    value = 2.0f;
    m_SmoothValue = true;
  }
  ReleaseAsControl(event);
  ShowPressed(false);
}

void PedalControl::ShowPressed(bool pressed) {
  engine::RectTransform* rect = this_rect.Get();
  if (rect == nullptr) return;
  const float height = pressed ? m_ShrinkSize : init_height;
  const float y = pressed ? m_PositionY : init_y;
  rect->SetSizeDelta({rect->SizeDelta().x, height});
  rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}
