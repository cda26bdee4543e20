/*
 * Turns touch around the wheel's centre into a steering angle and eases the wheel to a target when
 * a mark is tapped or the finger lifts. Both paths change input_angle and then call ShowAngle,
 * which updates the value, the mark buttons and the picture together. enable_steer decides who
 * owns the wheel: while it is true a finger steers and SteerToAngle ends, and a new grab stops a
 * running turn. Callers of StartTurn call StopTurn first, so that two turns do not work on
 * input_angle at once.
 */
#include "vehicle/controls/SteerControl.h"

#include <cmath>

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Wait.h"
#include "platform/math/Mathf.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "vehicle/CarController.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/controls/DrivingPanelLink.h"
#include "vehicle/controls/LightHandle.h"
#include "vehicle/controls/UIButton.h"

namespace {

constexpr float kRadToDeg = 57.29578f;

// fmod keeps the sign of its first argument, so -30 stays -30 and has to be lifted to 330.
float WrapTo360(float angle) {
  float wrapped = std::fmod(angle, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped;
}

const engine::PointerEventData* AsPointer(const engine::BaseEventData& event) {
  return dynamic_cast<const engine::PointerEventData*>(&event);
}

}  // namespace

// Touch and turn state belong to the original; the copy keeps its settings and angle.
SteerControl::SteerControl(const SteerControl& other)
    : InputControl(other),
      m_SteerButtons(other.m_SteerButtons),
      m_NormalSprite(other.m_NormalSprite),
      m_HoverSprite(other.m_HoverSprite),
      input_angle(other.input_angle),
      this_rect(other.this_rect),
      last_steer_btn(other.last_steer_btn),
      isScaleplateView(other.isScaleplateView),
      isSteeringAnswer(other.isSteeringAnswer),
      isSteeringLinkTurn(other.isSteeringLinkTurn) {}

void SteerControl::RemapReferences(const engine::CloneMap& map) {
  InputControl::RemapReferences(map);
  for (auto& button : m_SteerButtons) map.Remap(button);
  map.Remap(this_rect);
  map.Remap(last_steer_btn);
}

void SteerControl::Awake() {
  InputControl::Awake();
  m_SmoothValue = false;
  this_rect = &engine::RectTransform::Ensure(Owner());
  // The centre is read once here; a wheel moved on the screen later would still be measured from
  // its old place.
  const engine::Vector3 centre = this_rect->Position();
  center_position = {centre.x - 1.0f, centre.y + 1.0f, centre.z};
  if (m_SteerButtons.size() > static_cast<std::size_t>(kCentreButton)) {
    last_steer_btn = m_SteerButtons[kCentreButton];
  }
  auto* trigger = GetComponent<engine::EventTrigger>();
  if (trigger == nullptr) trigger = &Owner().AddComponent<engine::EventTrigger>();
  trigger->AddListener(engine::EventTriggerType::PointerDown,
                       [this](engine::BaseEventData& e) { BeganEvent(e); });
  trigger->AddListener(engine::EventTriggerType::Drag, [this](engine::BaseEventData& e) { DragEvent(e); });
  trigger->AddListener(engine::EventTriggerType::PointerUp,
                       [this](engine::BaseEventData& e) { EndedEvent(e); });
  for (std::size_t i = 0; i < m_SteerButtons.size(); ++i) {
    if (UIButton* button = m_SteerButtons[i].Get()) {
      const int index = static_cast<int>(i);
      button->OnClick().AddListener([this, index] { OnSteerBtnClick(index); });
    }
  }
}

void SteerControl::SetScaleplate(bool shown) {
  isScaleplateView = shown;
  for (const auto& button : m_SteerButtons) {
    if (UIButton* live = button.Get()) live->Owner().SetActive(shown);
  }
}

void SteerControl::StopTurn() {
  if (!reset_coroutine.IsNone()) StopRoutine(reset_coroutine);
  reset_coroutine = {};
}

void SteerControl::StartTurn(float target) {
  reset_coroutine = StartRoutine(SteerToAngle(target));
}

// Taking the grab angle as last_angle makes the first drag step start from zero, so the wheel does
// not jump to the finger.
void SteerControl::ReadyToSteer(float angle) {
  last_angle = angle;
  StopTurn();
}

void SteerControl::OnPointerDown(engine::PointerEventData& event) {
  const engine::Vector2 d{event.position.x - center_position.x, event.position.y - center_position.y};
  enable_steer = d.SqrMagnitude() < RADIUS_SQRT;
  if (enable_steer) ReadyToSteer(std::atan2(d.y, d.x) * kRadToDeg);
}

void SteerControl::OnPointerUp(engine::PointerEventData& event) {
  (void)event;
  // With isSteeringAnswer off the wheel stays at the angle where it was let go.
  if (!isSteeringAnswer) return;
  enable_steer = false;
  if (input_angle != 0.0f) {
    StopTurn();
    StartTurn(0.0f);
  }
  last_angle = 0.0f;
}

void SteerControl::BeganEvent(engine::BaseEventData& event) {
  (void)event;
  Select();
}

void SteerControl::EndedEvent(engine::BaseEventData& event) {
  (void)event;
  // OnPointerUp may already have started the return and cleared enable_steer; the check then keeps
  // this handler from restarting it.
  if (isSteeringAnswer && input_angle != 0.0f && enable_steer) {
    StopTurn();
    StartTurn(0.0f);
  }
  // A lifted finger never steers on, whatever the return setting; a stale flag would end
  // every later scale-plate turn at once.
  enable_steer = false;
}

void SteerControl::CheckCanSteer() {
  enable_steer = direction.SqrMagnitude() < RADIUS_SQRT;
  if (enable_steer) ReadyToSteer(curr_angle);
}

void SteerControl::DragEvent(engine::BaseEventData& event) {
  const engine::PointerEventData* pointer = AsPointer(event);
  if (pointer == nullptr) return;
  direction = {pointer->position.x - center_position.x, pointer->position.y - center_position.y};
  curr_angle = std::atan2(direction.y, direction.x) * kRadToDeg;
  // A drag that begins outside the circle takes hold once it comes inside; after that, leaving the
  // circle does not end it.
  if (!enable_steer) {
    CheckCanSteer();
    if (!enable_steer) return;
  }
  float delta = curr_angle - last_angle;
  // atan2 jumps between 180 and -180 on the left side. From 170 to -170 the plain difference is
  // -340, while the finger moved 20, which adding 360 restores.
  if (curr_angle < -90.0f && last_angle > 90.0f) {
    delta = curr_angle + 360.0f - last_angle;
  } else if (curr_angle > 90.0f && last_angle < -90.0f) {
    delta = curr_angle - 360.0f - last_angle;
  }
  // Screen angles grow counter-clockwise; a clockwise drag turns the wheel right.
  input_angle = engine::Mathf::Clamp(input_angle - delta, -kMaxAngle, kMaxAngle);
  ShowAngle();
  if (isSteeringLinkTurn) {
    const CarStateInfo* facade = CarStateInfo::Instance.Get();
    const CarController* holder = facade != nullptr ? facade->carController.Get() : nullptr;
    // Right turns are positive, so an indicator is cancelled once a drag has the wheel on the
    // opposite side of centre.
    if (holder != nullptr && ((holder->lightsInput.turnRightLightsInput && input_angle < 0.0f) ||
                              (holder->lightsInput.turnLeftLightsInput && input_angle > 0.0f))) {
      ResetIndicators();
    }
  }
  last_angle = curr_angle;
}

void SteerControl::ShowAngle() {
  SetValue(input_angle / kMaxAngle);
  if (isScaleplateView) UpdateSteerBtn();
  // Rotation about z grows counter-clockwise, hence the minus sign: an input_angle of 90 turns the
  // picture to -90.
  if (engine::RectTransform* wheel = this_rect.Get())
    wheel->SetLocalEulerAngles({0.0f, 0.0f, -WrapTo360(input_angle)});
}

void SteerControl::ResetIndicators() {
  DrivingPanelLink* panel = DrivingPanelLink::Current();
  if (LightHandle* stalk = panel != nullptr ? panel->TurnLightHandle() : nullptr) stalk->OnResetTurnLight();
}

void SteerControl::OnSteerBtnClick(int index) {
  StopTurn();
  if (index < 0 || index >= static_cast<int>(kMarks.size())) return;
  // The exact comparison with zero works after a return to centre because SteerToAngle snaps to
  // its target.
  if (index == kCentreButton && input_angle == 0.0f) return;
  StartTurn(kMarks[static_cast<std::size_t>(index)]);
}

engine::Routine SteerControl::SteerToAngle(float target) {
  while (input_angle != target && !enable_steer) {
    input_angle = engine::Mathf::Lerp(input_angle, target, engine::Time::DeltaTime() * kTurnRate);
    // Lerp covers a share of the remaining gap per frame and may never reach the target, while the
    // loop waits for exact equality; the snap ends it.
    if (std::fabs(input_angle - target) < kTurnSnap) input_angle = target;
    ShowAngle();
    // The picture stands exactly straight only at whole turns (0, +-360).
    if (isSteeringLinkTurn && WrapTo360(input_angle) == 0.0f) ResetIndicators();
    co_await engine::Wait::NextFrame();
  }
  reset_coroutine = {};
}

// Maps an angle to the mark whose band it lies in, with gaps between the bands: 350 gives 5, 170
// gives 4, and 250 gives -1, upon which UpdateSteerBtn leaves the last highlight in place.
int SteerControl::ButtonForAngle(float a) const {
  if (a < -520.0f) return 0;
  if (a > 520.0f) return 6;
  if (a > -380.0f && a < -340.0f) return 1;
  if (a > -200.0f && a < -160.0f) return 2;
  if (a > 340.0f && a < 380.0f) return 5;
  if (a > 160.0f && a < 200.0f) return 4;
  if (std::fabs(a) < 160.0f) return kCentreButton;
  return -1;
}

void SteerControl::UpdateSteerBtn() {
  const int index = ButtonForAngle(input_angle);
  if (index < 0 || index >= static_cast<int>(m_SteerButtons.size())) return;
  const engine::Ref<UIButton>& chosen = m_SteerButtons[static_cast<std::size_t>(index)];
  // Without the second test the sprites would be set again on each frame the wheel moves within
  // one band.
  if (!chosen || chosen == last_steer_btn) return;
  if (UIButton* old = last_steer_btn.Get()) old->StateToSprite(m_NormalSprite, false);
  chosen->StateToSprite(m_HoverSprite, true);
  last_steer_btn = chosen;
}
