/*
 * Turns keys into pointer events on the on-screen controls, so a control reacts as it would to a
 * touch. Update lifts the previous frame's tap, releases and then presses the held controls, moves
 * the wheel and clutch fingers, and finally starts a new tap. Press, MoveTo and Lift queue the
 * events and keep fingers_ in step with them, which lets the other methods compare what a key asks
 * for with what its finger is doing. Without an input table on the same object, only the lamp and
 * indicator keys work.
 */
#include "vehicle/controls/KeyboardControls.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "vehicle/InputMapping.h"
#include "vehicle/controls/DrivingPanelLink.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/LightHandle.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/SteerControl.h"
#include "vehicle/controls/ToggleControl.h"
#include "vehicle/controls/UIButton.h"

using engine::KeyCode;
using Action = KeyboardControls::Action;

// Rows may share an action, as W and UpArrow do, and either key then works it. The size in the
// type must match the number of rows: a missing row would be zero-filled, and KeyList would read
// through its null key_name.
const std::array<KeyboardControls::Binding, 26> KeyboardControls::kBindings = {{
    {KeyCode::W, Action::Throttle, "W", "油门（按住）"},
    {KeyCode::UpArrow, Action::Throttle, "", ""},
    {KeyCode::S, Action::Brake, "S", "刹车（按住）"},
    {KeyCode::DownArrow, Action::Brake, "", ""},
    {KeyCode::A, Action::SteerLeft, "A", "向左打方向盘（松开回正）"},
    {KeyCode::LeftArrow, Action::SteerLeft, "", ""},
    {KeyCode::D, Action::SteerRight, "D", "向右打方向盘（松开回正）"},
    {KeyCode::RightArrow, Action::SteerRight, "", ""},
    {KeyCode::C, Action::ClutchDown, "C", "离合踩到底（松开慢抬）"},
    {KeyCode::X, Action::ClutchBite, "X", "离合停在半联动（松开慢抬）"},
    {KeyCode::R, Action::GearUp, "R", "加挡"},
    {KeyCode::F, Action::GearDown, "F", "减挡"},
    {KeyCode::Space, Action::Handbrake, "空格", "拉起 / 放下手刹"},
    {KeyCode::K, Action::EngineKey, "K", "点火 / 熄火（按住1秒）"},
    {KeyCode::Q, Action::IndicatorLeft, "Q / E / Z", "左转向灯 / 右转向灯 / 关闭"},
    {KeyCode::E, Action::IndicatorRight, "", ""},
    {KeyCode::Z, Action::IndicatorOff, "", ""},
    {KeyCode::H, Action::Horn, "H", "喇叭（按住）"},
    {KeyCode::Alpha1, Action::LampsOff, "1 - 8",
     "灯光：关闭 / 示宽 / 近光 / 远光 / 闪灯（按住）/ 复位 / 雾灯 / 双闪"},
    {KeyCode::Alpha2, Action::Clearance, "", ""},
    {KeyCode::Alpha3, Action::LowBeam, "", ""},
    {KeyCode::Alpha4, Action::HighBeam, "", ""},
    {KeyCode::Alpha5, Action::Flash, "", ""},
    {KeyCode::Alpha6, Action::BeamReset, "", ""},
    {KeyCode::Alpha7, Action::FogLamps, "", ""},
    {KeyCode::Alpha8, Action::Hazard, "", ""},
}};

std::string KeyboardControls::KeyList() {
  std::string list = "键盘操作（方向键同 W S A D，可与鼠标同时使用）";
  for (const Binding& binding : kBindings) {
    // A binding with an empty key_name still works as a key but gets no line of its own.
    if (*binding.key_name == '\0') continue;
    list += '\n';
    list += binding.key_name;
    list += "  ";
    list += binding.what;
  }
  return list;
}

namespace {

/// Screen centre of a control's rectangle; false when it has none.
bool CentreOf(const engine::Component* control, engine::Vector2& centre) {
  // On failure centre is left as it was, so callers must check the result before using it.
  if (control == nullptr) return false;
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&control->GetTransform());
  if (rect == nullptr) return false;
  const auto corners = rect->GetWorldCorners();
  // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre wherever the pivot
  // lies.
  centre = (engine::RectTransformUtility::WorldToScreenPoint(corners[0]) +
            engine::RectTransformUtility::WorldToScreenPoint(corners[2])) *
           0.5f;
  return true;
}

// Accepts null, so lookups that may fail can be passed in directly.
bool Shown(const engine::Component* control) {
  return control != nullptr && control->Owner().ActiveInHierarchy();
}

}  // namespace

/// The lamp controls the tap keys press, by their object names on the light panel.
constexpr std::pair<Action, const char*> kLampTaps[] = {{Action::LampsOff, "OffLighting"},
                                                        {Action::Clearance, "Range"},
                                                        {Action::LowBeam, "Near"},
                                                        {Action::HighBeam, "Distant"},
                                                        {Action::BeamReset, "ResNear"},
                                                        {Action::FogLamps, "PointerFog"},
                                                        {Action::Hazard, "LightWarn"},
                                                        {Action::IndicatorLeft, "LightLeft"},
                                                        {Action::IndicatorRight, "LightRight"},
                                                        {Action::IndicatorOff, "LightRes"}};
// Kept out of the tap table because the flash control is held for as long as its key is down.
constexpr const char* kFlashControl = "Swap";

// Finds a control by its key in the input table on this object; null when there is no such table,
// as on the light panel.
engine::Component* KeyboardControls::Named(std::string_view key) const {
  const InputMapping* table = Owner().GetComponent<InputMapping>();
  return table != nullptr ? table->GetControl(key) : nullptr;
}

const engine::Component* KeyboardControls::Own(std::string_view name) const {
  const engine::Transform* found = GetTransform().FindDescendant(name);
  return found != nullptr && Shown(found) ? found : nullptr;
}

// With autoClutch set, the panel's automatic lever is returned without a visibility check; Taps
// later checks the button that is to be pressed. Otherwise the first of the two manual sticks that
// is shown wins.
engine::Component* KeyboardControls::ShownStick() const {
  if (InputMapping::autoClutch) {
    DrivingPanelLink* panel = DrivingPanelLink::Current();
    return panel != nullptr ? panel->AutoLever() : nullptr;
  }
  for (const char* key : {InputMapping::MGearxKey, InputMapping::MGearwKey}) {
    if (engine::Component* stick = Named(key); Shown(stick)) return stick;
  }
  return nullptr;
}

// With two keys on one action, letting go of one keeps the action held while the other is still
// down.
bool KeyboardControls::Held(const engine::Input& input, Action action) const {
  return std::any_of(kBindings.begin(), kBindings.end(),
                     [&](const Binding& b) { return b.action == action && input.GetKey(b.key); });
}

// True just in the frame a key goes down, so a key kept down doesn't repeat its tap.
bool KeyboardControls::Pressed(const engine::Input& input, Action action) const {
  return std::any_of(kBindings.begin(), kBindings.end(),
                     [&](const Binding& b) { return b.action == action && input.GetKeyDown(b.key); });
}

// Each finger has its own pointer id, counted from kFirstPointer: the wheel finger, number 2,
// sends as 102. It doesn't test whether the finger is already down; callers do that first.
void KeyboardControls::Press(Finger finger, const engine::Vector2& at) {
  fingers_[finger] = {true, at};
  engine::Input::Current().QueuePointer({engine::PointerInput::Type::Down, kFirstPointer + finger, at});
}

void KeyboardControls::MoveTo(Finger finger, const engine::Vector2& at) {
  if (!fingers_[finger].down) return;
  fingers_[finger].at = at;
  engine::Input::Current().QueuePointer({engine::PointerInput::Type::Move, kFirstPointer + finger, at});
}

// Does nothing for a finger that is up, so it can be called freely. The Up event goes to the
// finger's last position, which keeps it continuous with the moves before it.
void KeyboardControls::Lift(Finger finger) {
  if (!fingers_[finger].down) return;
  fingers_[finger].down = false;
  engine::Input::Current().QueuePointer(
      {engine::PointerInput::Type::Up, kFirstPointer + finger, fingers_[finger].at});
}

void KeyboardControls::Hold(Finger finger, bool hold, const engine::Component* control) {
  // Acts on changes only. A press that found its control hidden leaves the finger up, so it is
  // tried again on each frame while the key stays down.
  if (hold == fingers_[finger].down) return;
  engine::Vector2 at;
  if (hold && Shown(control) && CentreOf(control, at)) {
    Press(finger, at);
  } else if (!hold) {
    // Needs no control, so a finger can still be lifted after its control was hidden.
    Lift(finger);
  }
}

void KeyboardControls::Update() {
  const engine::Input& input = engine::Input::Current();
  // A tap spans two updates: down in one, up in the next. Lifting here, ahead of Taps, frees the
  // finger for another tap in this same frame.
  if (tap_pending_) {
    Lift(kTap);
    tap_pending_ = false;
  }
  // The input table on the same object marks the driving panel; the pedals, horn, engine key,
  // wheel and clutch are skipped without it.
  const bool driving = Owner().GetComponent<InputMapping>() != nullptr;
  struct KeyHold {
    Finger finger;
    bool held;
    const engine::Component* control;
  };
  // The flash control is looked up by name only when its key changes.
  const bool flash = Held(input, Action::Flash);
  std::vector<KeyHold> holds{{kFlash, flash, flash != fingers_[kFlash].down ? Own(kFlashControl) : nullptr}};
  if (driving) {
    holds.push_back({kPedalThrottle, Held(input, Action::Throttle), Named(InputMapping::ThrottleKey)});
    holds.push_back({kPedalBrake, Held(input, Action::Brake), Named(InputMapping::BrakeKey)});
    holds.push_back({kHorn, Held(input, Action::Horn), Named(InputMapping::HornKey)});
    holds.push_back({kEngine, Held(input, Action::EngineKey), Named(InputMapping::StartEngineKey)});
  }
  // Let-gos before presses, as fingers lifted and put down in one frame: a pedal let go ends
  // the clutch motion a pedal press starts, so the brake let go as the throttle is pressed
  // must not stop the throttle's clutch release halfway.
  for (const KeyHold& hold : holds)
    if (!hold.held) Hold(hold.finger, false, hold.control);
  for (const KeyHold& hold : holds)
    if (hold.held) Hold(hold.finger, true, hold.control);
  if (driving) {
    Steer(input);
    Clutch(input);
  }
  Taps(input);
}

const engine::Component* KeyboardControls::LampTapTarget(const engine::Input& input) const {
  // If several keys go down together, the order of the table decides. A control that is absent or
  // hidden is passed over and the search goes on.
  for (const auto& [action, name] : kLampTaps) {
    if (!Pressed(input, action)) continue;
    if (const engine::Component* control = Own(name)) return control;
  }
  return nullptr;
}

void KeyboardControls::OnDisable() {
  // No Update will lift the fingers while this is disabled, so a pedal or horn would otherwise
  // stay pressed.
  for (int finger = 0; finger < kFingers; ++finger) Lift(static_cast<Finger>(finger));
  tap_pending_ = false;
}

void KeyboardControls::Steer(const engine::Input& input) {
  const bool left = Held(input, Action::SteerLeft);
  const bool right = Held(input, Action::SteerRight);
  const auto* wheel = dynamic_cast<const SteerControl*>(Named(InputMapping::SteerKey));
  // Equal flags mean neither direction or both at once; the two cancel out and the wheel is let
  // go.
  if (left == right || !Shown(wheel)) {
    Lift(kWheel);  // let go: the wheel returns by itself when the preference says so
    return;
  }
  const engine::Vector2 centre{wheel->center_position.x, wheel->center_position.y};
  // Point on the rim at an angle measured from the right: 90 degrees gives the spot 120 pixels
  // straight above the centre.
  const auto rim = [&centre](float degrees) {
    const float rad = degrees * engine::Mathf::kDeg2Rad;
    return centre + engine::Vector2(std::cos(rad), std::sin(rad)) * kWheelRim;
  };
  // The first frame only puts the finger down at the top; turning starts on the next one, measured
  // from that known angle. Swapping straight from one key to the other keeps the finger down and
  // reverses it.
  if (!fingers_[kWheel].down) {
    wheel_finger_deg_ = 90.0f;
    Press(kWheel, rim(wheel_finger_deg_));
    return;
  }
  // Screen angles grow counter-clockwise: a finger going that way turns the wheel left. A
  // step stays well under the half turn that would read as the other way round.
  const float step = std::min(kSteerDegreesPerSecond * engine::Time::DeltaTime(), 60.0f);
  // A frame of 0.02 s gives 5.4 degrees, so steering left goes from 90 to 95.4. The angle may grow
  // past 360, since only its sine and cosine are used.
  wheel_finger_deg_ += left ? step : -step;
  MoveTo(kWheel, rim(wheel_finger_deg_));
}

void KeyboardControls::Clutch(const engine::Input& input) {
  DrivingPanelLink* panel = DrivingPanelLink::Current();
  SliderControl* clutch = panel != nullptr ? panel->ClutchSlider() : nullptr;
  const engine::RectTransform* handle = clutch != nullptr ? clutch->m_SliderHandle.Get() : nullptr;
  const engine::RectTransform* bar = clutch != nullptr ? clutch->m_SliderBar.Get() : nullptr;
  // If the slider disappears while it is being worked, its finger must not stay down.
  if (!Shown(clutch) || handle == nullptr || bar == nullptr) {
    Lift(kClutch);
    return;
  }
  const bool down = Held(input, Action::ClutchDown);
  const bool bite = Held(input, Action::ClutchBite);
  if (!fingers_[kClutch].down) {
    if (!down && !bite) return;
    engine::Vector2 at;
    if (!CentreOf(handle, at)) return;
    // Starting from the handle's real position avoids a jump when the clutch is already partly
    // down.
    clutch_at_ = handle->AnchoredPosition().y;
    Press(kClutch, at);
    return;
  }
  const float low = clutch->m_MinHeight;
  const float high = clutch->m_MaxHeight;
  const float travel = high - low;
  if (travel <= 0.0f) return;
  // With no key held, the finger stays on the handle and eases it back to the low end. Pressing a
  // key during this carries on from the current position.
  float target = low;
  float seconds = kClutchUpSeconds;
  if (down) {
    target = high;
    seconds = kClutchDownSeconds;
  } else if (bite) {
    // On a track from 0 to 250 the bite point is 200. Coming up to it from the floor uses the slow
    // rate, going down to it the quick one. The floor key wins if both are held.
    target = low + travel * kBiteFraction;
    seconds = clutch_at_ > target ? kClutchUpSeconds : kClutchDownSeconds;
  }
  // Screen pixels per track unit: the track as drawn over its own height.
  const auto corners = bar->GetWorldCorners();
  const float drawn = engine::RectTransformUtility::WorldToScreenPoint(corners[1]).y -
                      engine::RectTransformUtility::WorldToScreenPoint(corners[0]).y;
  const float local = bar->GetRect().height;
  // Converts track units to pixels: a track 300 units high drawn 600 pixels high gives 2 pixels
  // per unit.
  const float scale = local > 0.0f ? drawn / local : 1.0f;
  // The rate is set for the whole track: at 250 units and 0.02 s, pushing down covers 25 units a
  // frame and easing up about 3.3. The clamp below lands exactly on the target.
  const float step = travel * engine::Time::DeltaTime() / seconds;
  const float next =
      clutch_at_ < target ? std::min(target, clutch_at_ + step) : std::max(target, clutch_at_ - step);
  // No difference means the target is reached. While a key is held the finger then rests there,
  // since lifting it would let go of the pedal.
  if (next != clutch_at_) {
    // Shifts the finger by the change alone, so its offset from the handle stays as it was when it
    // took hold.
    MoveTo(kClutch, fingers_[kClutch].at + engine::Vector2(0.0f, (next - clutch_at_) * scale));
    clutch_at_ = next;
  } else if (!down && !bite) {
    Lift(kClutch);  // eased all the way up
  }
}

void KeyboardControls::Taps(const engine::Input& input) {
  if (fingers_[kTap].down) return;
  // Lamp keys come first; the driving controls are asked only when no lamp control was found, and
  // one tap at most starts per frame.
  const engine::Component* target = LampTapTarget(input);
  // The driving panel's controls only from the keys on its own input table's panel.
  if (target == nullptr && Owner().GetComponent<InputMapping>() != nullptr) target = DrivingTapTarget(input);
  engine::Vector2 at;
  if (Shown(target) && CentreOf(target, at)) {
    Press(kTap, at);
    // Has the next Update lift this finger.
    tap_pending_ = true;
  }
}

const engine::Component* KeyboardControls::DrivingTapTarget(const engine::Input& input) const {
  DrivingPanelLink* panel = DrivingPanelLink::Current();
  if (panel == nullptr) return nullptr;
  // A gear key settles the result by itself, even when it yields null, so a handbrake or indicator
  // key pressed in the same frame is then ignored.
  if (Pressed(input, Action::GearUp) || Pressed(input, Action::GearDown)) {
    const auto* stick = dynamic_cast<const GearsControl*>(ShownStick());
    if (stick == nullptr) return nullptr;
    // Steps to the neighbouring gear, up winning if both keys go down. The result indexes the
    // stick's buttons, so stepping below 0 or past the last one taps nothing.
    const int next = stick->GetGears() + (Pressed(input, Action::GearUp) ? 1 : -1);
    if (next < 0 || static_cast<std::size_t>(next) >= stick->GetButton().size()) return nullptr;
    return stick->GetButton()[static_cast<std::size_t>(next)].Get();
  }
  if (Pressed(input, Action::Handbrake)) return panel->HandbrakeToggle();
  const LightHandle* stalk = panel->TurnLightHandle();
  if (stalk == nullptr) return nullptr;
  if (Pressed(input, Action::IndicatorLeft)) return stalk->m_LeftLightBtn.Get();
  if (Pressed(input, Action::IndicatorRight)) return stalk->m_RightLightBtn.Get();
  if (Pressed(input, Action::IndicatorOff)) return stalk->m_ResetLightBtn.Get();
  return nullptr;
}
