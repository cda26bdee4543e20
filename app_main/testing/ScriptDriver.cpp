#include "app_main/testing/ScriptDriver.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app_main/testing/SessionPlayer.h"
#include "hud/ActualCombatPanel.h"
#include "hud/SafetyButton.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/InputMapping.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/KeyboardControls.h"
#include "vehicle/controls/LightHandle.h"
#include "vehicle/controls/PedalControl.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/SteerControl.h"
#include "vehicle/controls/ToggleControl.h"
#include "vehicle/controls/UIButton.h"

namespace scripttest {
namespace {

constexpr double kFrame = SessionPlayer::kFrameS;
constexpr float kPi = engine::Mathf::kPi;

// The desk's keys by their script names, as vehicle/controls/KeyboardControls binds them.
constexpr const char* kThrottleKey = "W";
constexpr const char* kBrakeKey = "S";
constexpr const char* kSteerLeftKey = "A";
constexpr const char* kSteerRightKey = "D";
constexpr const char* kClutchDownKey = "C";
constexpr const char* kClutchBiteKey = "X";
constexpr const char* kGearUpKey = "R";
constexpr const char* kGearDownKey = "F";
constexpr const char* kHandbrakeKey = "Space";
constexpr const char* kEngineKey = "K";
constexpr const char* kLeftIndicatorKey = "Q";
constexpr const char* kRightIndicatorKey = "E";
constexpr const char* kIndicatorOffKey = "Z";
constexpr const char* kHornKey = "H";
/// Degrees within which a steering key is let go of the wheel near its wanted angle.
constexpr float kDeskSteerBand = 4.0f;

/// Signed heading error to a point (dx, dz) from the car's front, degrees, positive when it
/// lies to the right.
float HeadingError(const CarStateInfo& info, float dx, float dz) {
  const engine::Vector3 f = info.SelectCar->GetTransform().Forward();
  return std::atan2(f.z * dx - f.x * dz, f.x * dx + f.z * dz) * 180.0f / kPi;
}

/// The point distance metres along path from the start of its segment (its last point when
/// the path ends sooner).
engine::Vector2 PointAlong(const std::vector<engine::Vector2>& path, std::size_t segment, float distance) {
  for (std::size_t at = segment; at + 1 < path.size(); ++at) {
    const engine::Vector2 d = path[at + 1] - path[at];
    const float length = d.Magnitude();
    if (distance <= length) return path[at] + d * (distance / std::max(length, 1e-3f));
    distance -= length;
  }
  return path.back();
}

engine::Vector2 CentreOf(const engine::Component& control) {
  return SessionPlayer::CentreOf(engine::RectTransform::Ensure(control.Owner()));
}

/// Screen pixels (bottom-left origin) to script coordinates (top-left origin).
engine::Vector2 ToScript(const engine::Vector2& screen) {
  return {screen.x, static_cast<float>(engine::Screen::Height()) - screen.y};
}

/// A named control of the panel's input groups ("Throttle", "Trumpet", ...); null when none.
const engine::RectTransform* NamedControl(const ActualCombatPanel& panel, std::string_view name) {
  for (const engine::Transform* group : {panel.directionGroup.Get(), panel.powerGroup.Get()}) {
    if (group == nullptr) continue;
    if (const engine::Transform* found = group->Find(name))
      return dynamic_cast<const engine::RectTransform*>(found);
  }
  return nullptr;
}

}  // namespace

ActualCombatPanel& ScriptDriver::Panel() {
  return *ActualCombatPanel::Instance.Get();
}

GearsControl& ScriptDriver::Stick() {
  ActualCombatPanel& panel = Panel();
  const bool x_shown = panel.MTx && panel.MTx->Owner().ActiveInHierarchy();
  return x_shown ? *panel.MTx : *panel.MTw;
}

void ScriptDriver::Tap(const engine::Vector2& at) {
  player_.Down(at, kTapFinger);
  player_.Advance(0.1);
  player_.Up(kTapFinger);
}

bool ScriptDriver::Desk() const {
  return player_.Desk();
}

bool ScriptDriver::Holding(const char* name) const {
  return player_.KeyHeld(name);
}

void ScriptDriver::HoldKey(const char* name, bool down) {
  if (down != player_.KeyHeld(name)) player_.Key(name, down);
}

void ScriptDriver::LetGoOfTheWheel() {
  HoldKey(kSteerLeftKey, false);
  HoldKey(kSteerRightKey, false);
  wheel_held_ = false;
}

void ScriptDriver::PressKey(const char* name, double seconds, double settle) {
  LetGoOfTheWheel();
  HoldKey(name, true);
  player_.Advance(seconds);
  HoldKey(name, false);
  player_.Advance(settle);
}

void ScriptDriver::StartTheCar() {
  ActualCombatPanel& panel = Panel();
  // The belt button's attention spot meets the lesson prompt box's top edge, which takes the
  // lower half's taps: tap its upper part.
  engine::Vector2 belt = CentreOf(*panel.safetyButton);
  belt.y -= 40.0f;
  Tap(belt);
  player_.Advance(2.0);
  Brake(true);
  player_.Advance(3.0);
  if (Desk()) {
    PressKey(kEngineKey, 1.5, 3.0);
    return;
  }
  player_.Down(SessionPlayer::CentreOf(*panel.engineTran0), kTapFinger);
  player_.Advance(1.5);
  player_.Up(kTapFinger);
  player_.Advance(3.0);
}

void ScriptDriver::Brake(bool down) {
  brake_held_ = down;
  if (Desk()) {
    LetGoOfTheWheel();
    HoldKey(kBrakeKey, down);
  } else if (down) {
    player_.Down(CentreOf(*Panel().brake), kBrakeFinger);
  } else {
    player_.Up(kBrakeFinger);
  }
  player_.Advance(kFrame);
}

void ScriptDriver::ClutchDown() {
  clutch_grabbed_ = false;
  if (Desk()) {
    LetGoOfTheWheel();
    HoldKey(kClutchBiteKey, false);
    HoldKey(kClutchDownKey, true);
    // The key pushes the pedal down its whole track in 0.2 s.
    player_.Advance(0.3);
    return;
  }
  const SliderControl& clutch = *Panel().clutch;
  clutch_at_ = SessionPlayer::CentreOf(*clutch.m_SliderHandle);
  player_.Down(clutch_at_, kClutchFinger);
  player_.Advance(kFrame);
  // Up the track (script y grows downwards): the pedal to the floor.
  clutch_at_.y -= 40.0f;
  player_.Move(clutch_at_, kClutchFinger);
  player_.Advance(kFrame);
}

void ScriptDriver::ClutchUp(double seconds) {
  clutch_grabbed_ = false;
  if (Desk()) {
    DeskClutchUp(seconds);
    return;
  }
  const SliderControl& clutch = *Panel().clutch;
  const engine::Vector2 handle = SessionPlayer::CentreOf(*clutch.m_SliderHandle);
  const float travel = clutch.m_MaxHeight - clutch.m_MinHeight;
  const int frames = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
  for (int frame = 1; frame <= frames; ++frame) {
    player_.Move(
        handle + engine::Vector2(0.0f, travel * static_cast<float>(frame) / static_cast<float>(frames)),
        kClutchFinger);
    player_.Advance(kFrame);
  }
  player_.Up(kClutchFinger);
  player_.Advance(kFrame);
}

void ScriptDriver::Gear(int index) {
  if (Desk()) {
    // One slot a press, up or down the stick, each once the stick has stopped travelling (a
    // press meanwhile is dropped).
    for (int press = 0; press < 8 && Stick().GetGears() != index; ++press) {
      Until(3.0, [] { return !Stick().Travelling(); });
      PressKey(Stick().GetGears() < index ? kGearUpKey : kGearDownKey, 0.1, 0.1);
    }
    player_.Advance(0.5);
    return;
  }
  Tap(CentreOf(*Stick().GetButton()[static_cast<std::size_t>(index)]));
  player_.Advance(0.5);
}

void ScriptDriver::ToggleHandbrake() {
  if (Desk()) {
    PressKey(kHandbrakeKey, 0.1, 0.2);
    return;
  }
  Tap(CentreOf(*Panel().handbrake));
  player_.Advance(0.2);
}

void ScriptDriver::Indicator(bool left) {
  if (Desk()) {
    PressKey(left ? kLeftIndicatorKey : kRightIndicatorKey, 0.1, 0.2);
    return;
  }
  const LightHandle& stalk = *Panel().lightHandle;
  Tap(CentreOf(left ? *stalk.m_LeftLightBtn : *stalk.m_RightLightBtn));
  player_.Advance(0.2);
}

void ScriptDriver::SteerStep(float angle) {
  if (Desk()) {
    DeskSteerStep(angle);
    return;
  }
  const SteerControl& wheel = *Panel().steerControl;
  const engine::Vector2 centre{wheel.center_position.x, wheel.center_position.y};
  if (!wheel_held_) {
    wheel_at_ = 90.0f;
    player_.Down(ToScript(centre + engine::Vector2(0.0f, kWheelRim)), kWheelFinger);
    player_.Advance(kFrame);
    player_.Move(ToScript(centre + engine::Vector2(0.0f, kWheelRim + 1.0f)), kWheelFinger);
    wheel_held_ = true;
  }
  // Screen angles grow counter-clockwise; the wheel turns right when the finger goes clockwise.
  wheel_at_ -= std::clamp(angle - wheel.input_angle, -30.0f, 30.0f);
  const float rad = wheel_at_ * kPi / 180.0f;
  player_.Move(ToScript(centre + engine::Vector2(kWheelRim * std::cos(rad), kWheelRim * std::sin(rad))),
               kWheelFinger);
  player_.Advance(kFrame);
}

void ScriptDriver::ReleaseWheel() {
  if (Desk()) {
    if (!Holding(kSteerLeftKey) && !Holding(kSteerRightKey)) return;
    LetGoOfTheWheel();
    player_.Advance(kFrame);
    return;
  }
  if (!wheel_held_) return;
  player_.Up(kWheelFinger);
  wheel_held_ = false;
  player_.Advance(kFrame);
}

bool ScriptDriver::DriveTo(float x, float z, float reach, double seconds, const std::function<bool()>& done) {
  const int frames = static_cast<int>(seconds / kFrame);
  for (int frame = 0; frame < frames; ++frame) {
    const CarStateInfo& info = *CarStateInfo::Instance.Get();
    const engine::Vector3 front = info.FrontPoint();
    const float dx = x - front.x;
    const float dz = z - front.z;
    if (dx * dx + dz * dz < reach * reach) return true;
    const float error = HeadingError(info, dx, dz);
    SteerStep(std::clamp(error * 15.0f, -SteerControl::kMaxAngle, SteerControl::kMaxAngle));
    if (done && done()) return true;
  }
  return false;
}

bool ScriptDriver::Until(double seconds, const std::function<bool()>& done) {
  if (Desk()) LetGoOfTheWheel();
  const int frames = static_cast<int>(seconds / kFrame);
  for (int frame = 0; frame < frames; ++frame) {
    if (done()) return true;
    player_.Advance(kFrame);
  }
  return done();
}

void ScriptDriver::ClutchRegrabUp(double seconds) {
  if (Desk()) {
    DeskClutchUp(seconds);
    return;
  }
  player_.Up(kClutchFinger);
  player_.Down(SessionPlayer::CentreOf(*Panel().clutch->m_SliderHandle), kClutchFinger);
  ClutchUp(seconds);
}

void ScriptDriver::ClutchToTheFloor() {
  if (Desk()) {
    ClutchDown();
    return;
  }
  clutch_grabbed_ = false;
  const SliderControl& clutch = *Panel().clutch;
  player_.Up(kClutchFinger);
  clutch_at_ = SessionPlayer::CentreOf(*clutch.m_SliderHandle);
  player_.Down(clutch_at_, kClutchFinger);
  player_.Advance(kFrame);
  // Past the track's top, so the pedal is fully down wherever the handle rested.
  clutch_at_.y -= clutch.m_MaxHeight - clutch.m_MinHeight + 40.0f;
  player_.Move(clutch_at_, kClutchFinger);
  player_.Advance(kFrame);
}

void ScriptDriver::StopTheEngine() {
  if (Desk()) {
    HoldKey(kEngineKey, true);
  } else {
    player_.Down(SessionPlayer::CentreOf(*Panel().engineTran0), kTapFinger);
  }
  Until(3.0, [] { return !CarStateInfo::Instance->StateEngine(); });
  if (Desk()) {
    HoldKey(kEngineKey, false);
  } else {
    player_.Up(kTapFinger);
  }
  player_.Advance(0.5);
}

void ScriptDriver::Throttle(bool down) {
  if (Desk()) {
    // The keys held are the player's: another driver may have pressed this one.
    HoldKey(kThrottleKey, down);
    throttle_held_ = down;
    return;
  }
  if (throttle_held_ == down) return;
  throttle_held_ = down;
  if (down) {
    const engine::RectTransform* pedal = NamedControl(Panel(), InputMapping::ThrottleKey);
    if (pedal == nullptr) {
      throttle_held_ = false;
      return;
    }
    player_.Down(SessionPlayer::CentreOf(*pedal), kThrottleFinger);
  } else {
    player_.Up(kThrottleFinger);
  }
}

void ScriptDriver::Horn(double seconds) {
  if (Desk()) {
    PressKey(kHornKey, seconds, kFrame);
    return;
  }
  const engine::RectTransform* horn = NamedControl(Panel(), InputMapping::HornKey);
  if (horn == nullptr) return;
  player_.Down(SessionPlayer::CentreOf(*horn), kHornFinger);
  player_.Advance(seconds);
  player_.Up(kHornFinger);
  player_.Advance(kFrame);
}

void ScriptDriver::ShiftTo(int index, double clutch_s) {
  Throttle(false);
  ClutchDown();
  Gear(index);
  ClutchUp(clutch_s);
}

void ScriptDriver::KeepSpeed(float kmh) {
  const float v = Kmh();
  if (Desk()) brake_held_ = Holding(kBrakeKey);
  const bool brake = kmh <= 0.0f ? v > 0.0f || brake_held_ : v > kmh + 3.0f;
  Throttle(!brake && v < kmh - 0.5f);
  if (brake != brake_held_) {
    brake_held_ = brake;
    if (Desk()) {
      HoldKey(kBrakeKey, brake);
    } else if (brake) {
      player_.Down(CentreOf(*Panel().brake), kBrakeFinger);
    } else {
      player_.Up(kBrakeFinger);
    }
  }
}

void ScriptDriver::PedalsOff() {
  Throttle(false);
  if (Desk()) {
    HoldKey(kBrakeKey, false);
    brake_held_ = false;
    return;
  }
  if (brake_held_) {
    brake_held_ = false;
    if (Desk()) {
      HoldKey(kBrakeKey, false);
    } else {
      player_.Up(kBrakeFinger);
    }
  }
}

bool ScriptDriver::FollowLane(const std::vector<engine::Vector2>& path, float kmh, double seconds,
                              const std::function<bool()>& done, float max_wheel, float lookahead) {
  if (path.size() < 2) return false;
  constexpr float kNoLength = 1e-3f;
  const auto front_now = [] {
    const engine::Vector3 front = CarStateInfo::Instance->FrontPoint();
    return engine::Vector2{front.x, front.z};
  };
  // A leg goes on from where the car is: it starts on the segment nearest the front.
  std::size_t segment = 0;
  float nearest = 1e9f;
  for (std::size_t at = 0; at + 1 < path.size(); ++at) {
    const engine::Vector2 d = path[at + 1] - path[at];
    const float length2 = d.x * d.x + d.y * d.y;
    if (length2 < kNoLength * kNoLength) continue;
    const engine::Vector2 to = front_now() - path[at];
    const float t = std::clamp((to.x * d.x + to.y * d.y) / length2, 0.0f, 1.0f);
    const float distance = (path[at] + d * t - front_now()).Magnitude();
    if (distance < nearest) {
      nearest = distance;
      segment = at;
    }
  }
  const int frames = static_cast<int>(seconds / kFrame);
  for (int frame = 0; frame < frames; ++frame) {
    const CarStateInfo& info = *CarStateInfo::Instance.Get();
    const engine::Vector2 front = front_now();
    // The segment the front is on: the last one whose end it has not passed. A segment of
    // no length (a point repeated where two parts meet) is passed at once.
    float along = 0.0f;
    for (;;) {
      const engine::Vector2 a = path[segment];
      const engine::Vector2 d = path[segment + 1] - a;
      const float length = d.Magnitude();
      if (length >= kNoLength) {
        along = ((front.x - a.x) * d.x + (front.y - a.y) * d.y) / length;
        if (along <= length) break;
      }
      if (segment + 2 == path.size()) return true;
      ++segment;
    }
    // The aim point: lookahead metres on from the front's foot on the path.
    const engine::Vector2 aim =
        PointAlong(path, segment, std::max(lookahead, info.StateVeloMs() * 1.2f) + std::max(along, 0.0f));
    const float error = HeadingError(info, aim.x - front.x, aim.y - front.y);
    KeepSpeed(kmh);
    // The finger stays put for a correction under 2 degrees: a steady wheel, and a script
    // of a long drive kept small.
    const float wheel = std::clamp(error * 15.0f, -max_wheel, max_wheel);
    const SteerControl& control = *Panel().steerControl;
    if (!Desk() && wheel_held_ && std::fabs(wheel - control.input_angle) < 2.0f) {
      player_.Advance(kFrame);
    } else {
      SteerStep(wheel);
    }
    if (done && done()) return true;
  }
  return false;
}

void ScriptDriver::IndicatorOff() {
  if (Desk()) {
    PressKey(kIndicatorOffKey, 0.1, 0.2);
    return;
  }
  Tap(CentreOf(*Panel().lightHandle->m_ResetLightBtn));
  player_.Advance(0.2);
}

void ScriptDriver::ClutchHold(float fraction) {
  if (Desk()) {
    // The keys hold the pedal on the floor or at the bite point only.
    const bool floor = fraction > (1.0f + KeyboardControls::kBiteFraction) * 0.5f;
    HoldKey(floor ? kClutchDownKey : kClutchBiteKey, true);
    HoldKey(floor ? kClutchBiteKey : kClutchDownKey, false);
    return;
  }
  const SliderControl& clutch = *Panel().clutch;
  const float travel = clutch.m_MaxHeight - clutch.m_MinHeight;
  if (!clutch_grabbed_) {
    player_.Up(kClutchFinger);
    clutch_grab_ = SessionPlayer::CentreOf(*clutch.m_SliderHandle);
    clutch_grab_at_ = (clutch.m_SliderHandle->AnchoredPosition().y - clutch.m_MinHeight) / travel;
    player_.Down(clutch_grab_, kClutchFinger);
    clutch_grabbed_ = true;
  } else if (std::fabs(fraction - clutch_held_at_) < 1e-4f) {
    return;  // the finger stays where it is: no script line
  }
  clutch_held_at_ = fraction;
  // Script y grows downwards, the pedal goes down as the handle goes up.
  player_.Move(clutch_grab_ - engine::Vector2(0.0f, (fraction - clutch_grab_at_) * travel), kClutchFinger);
}

void ScriptDriver::DeskSteerStep(float angle) {
  const SteerControl& wheel = *Panel().steerControl;
  const float at = wheel.input_angle;
  const float error = angle - at;
  // A key turns the wheel at a steady rate; let go, the wheel returns to straight ahead by a
  // share of its angle each frame, quicker than the key from far out.
  const float key_step = KeyboardControls::kSteerDegreesPerSecond * static_cast<float>(kFrame);
  const float return_step = std::fabs(at) * SteerControl::kTurnRate * static_cast<float>(kFrame);
  const int toward = error > 0.0f ? 1 : -1;
  int turn = 0;  // -1 left, 1 right
  if (std::fabs(angle) >= SteerControl::kMaxAngle - kDeskSteerBand) {
    turn = angle > 0.0f ? 1 : -1;  // toward a full lock the key stays held
  } else if (std::fabs(error) > kDeskSteerBand) {
    const bool back_toward_straight = error * at < 0.0f;
    const bool let_go = back_toward_straight && (return_step > key_step || std::fabs(angle) < kDeskSteerBand);
    turn = let_go ? 0 : toward;
  } else if (std::fabs(angle) >= kDeskSteerBand) {
    // Near the wanted angle: a key still turning toward it goes on, else the wheel is let go
    // until it has come back a band short of it.
    if (Holding(toward > 0 ? kSteerRightKey : kSteerLeftKey)) turn = toward;
  }
  HoldKey(kSteerRightKey, turn > 0);
  HoldKey(kSteerLeftKey, turn < 0);
  wheel_held_ = turn != 0;
  player_.Advance(kFrame);
}

void ScriptDriver::DeskClutchUp(double seconds) {
  LetGoOfTheWheel();
  if (seconds >= 1.0) {
    // Moving off: held at the bite point for half the time, then eased up by the key's release.
    HoldKey(kClutchBiteKey, true);
    HoldKey(kClutchDownKey, false);
    player_.Advance(seconds * 0.5);
  }
  HoldKey(kClutchDownKey, false);
  HoldKey(kClutchBiteKey, false);
  AwaitClutchUp(KeyboardControls::kClutchUpSeconds + 1.0);
}

void ScriptDriver::AwaitClutchUp(double seconds) {
  const SliderControl& clutch = *Panel().clutch;
  Until(seconds, [&clutch] { return clutch.value <= 0.0f; });
  player_.Advance(kFrame);
}

float ScriptDriver::Kmh() {
  return CarStateInfo::Instance->StateVeloKMh();
}

}  // namespace scripttest
