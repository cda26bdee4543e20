/*
 * Moves a gear lever and publishes the chosen position as the control's value. Button taps go to
 * OnAutoGearClick or OnGearBtnClick, depending on m_AutoGear. The automatic lever jumps at once;
 * the manual stick plans a list of legs and a routine moves the handle along them frame by frame.
 * In both, current_gear changes at the tap, but with m_DelaySet the manual stick's value and label
 * wait until the travel ends. The handle in running_coroutine marks a travel in progress and
 * decides whether further taps count.
 */
#include "vehicle/controls/GearsControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Wait.h"
#include "platform/math/Color32.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicle/controls/UIButton.h"

namespace {

constexpr engine::Color32 kChosenLetter{7, 255, 194, 255};
/// An H leg shorter than this sideways snaps onto its target.
constexpr float kSnapDistance = 0.25f;

}  // namespace

// Travel state belongs to the original; the copy starts at rest with the same settings.
GearsControl::GearsControl(const GearsControl& other)
    : InputControl(other),
      m_GearButtons(other.m_GearButtons),
      m_GearHandle(other.m_GearHandle),
      m_AutoGear(other.m_AutoGear),
      m_InitValue(other.m_InitValue),
      m_DelaySet(other.m_DelaySet),
      m_AnimTime(other.m_AnimTime),
      m_GearRects(other.m_GearRects),
      m_GearTexts(other.m_GearTexts),
      gear_handle_text(other.gear_handle_text),
      horizon_posy(other.horizon_posy),
      current_gear(other.current_gear) {}

// A reference left out here would keep pointing into the original's tree, and the copy would move
// or recolour the original's parts.
void GearsControl::RemapReferences(const engine::CloneMap& map) {
  InputControl::RemapReferences(map);
  for (auto& button : m_GearButtons) map.Remap(button);
  map.Remap(m_GearHandle);
  for (auto& rect : m_GearRects) map.Remap(rect);
  for (auto& text : m_GearTexts) map.Remap(text);
  map.Remap(gear_handle_text);
}

void GearsControl::Awake() {
  InputControl::Awake();
  // Travel divides by this time, so it must stay above zero.
  m_AnimTime = std::max(m_AnimTime, kMinAnimTime);
  engine::RectTransform* handle = m_GearHandle.Get();
  if (!m_AutoGear && handle != nullptr && handle->ChildCount() > 0) {
    // The label is expected on the handle's first child.
    gear_handle_text = handle->GetChild(0)->Owner().GetComponent<engine::Text>();
  }
  // The neutral lane's height is read from the handle, so the handle must rest in the lane when
  // the control wakes.
  if (handle != nullptr) horizon_posy = handle->AnchoredPosition().y;
  // A clone arrives with these lists already filled, so they are rebuilt rather than extended.
  m_GearRects.clear();
  m_GearTexts.clear();
  for (const auto& button : m_GearButtons) {
    UIButton* live = button.Get();
    // A missing button still gets an empty entry, which keeps the indices of rects, texts and
    // buttons equal.
    m_GearRects.emplace_back(live != nullptr ? &engine::RectTransform::Ensure(live->Owner()) : nullptr);
    if (m_AutoGear)
      m_GearTexts.emplace_back(live != nullptr ? live->GetComponentInChildren<engine::Text>() : nullptr);
  }
  current_gear = m_InitValue;
  // The automatic lever starts in N whatever m_InitValue says.
  if (m_AutoGear && !m_GearButtons.empty()) current_gear = kAutoN;
  for (std::size_t i = 0; i < m_GearButtons.size(); ++i) {
    UIButton* live = m_GearButtons[i].Get();
    if (live == nullptr) continue;
    const int index = static_cast<int>(i);
    live->OnClick().AddListener([this, index] {
      if (m_AutoGear) {
        OnAutoGearClick(index);
      } else {
        OnGearBtnClick(index);
      }
    });
  }
  // Needed before the reset: when the lever already stands in neutral or N, ResetGears returns
  // early and sets no value.
  SetValue(static_cast<float>(current_gear));
  ResetGears();
}

void GearsControl::ResetGears() {
  if (m_AutoGear) {
    OnAutoGearClick(kAutoN);
  } else {
    OnGearBtnClick(kManualNeutral);
  }
}

void GearsControl::SetGearValue(int gear) {
  SetValue(static_cast<float>(gear));
  if (m_AutoGear) return;
  if (engine::Text* label = gear_handle_text.Get()) {
    if (gear == kManualNeutral) {
      label->SetText("空");
    } else if (gear == kManualR) {
      label->SetText("R");
    } else {
      // R and neutral take the first two positions, so position 2 shows "1".
      label->SetText(std::to_string(gear - 1));
    }
  }
}

engine::Vector2 GearsControl::SlotPosition(int index) const {
  // A bad index or a lost button yields the origin instead of failing.
  if (index < 0 || index >= static_cast<int>(m_GearRects.size())) return {};
  const engine::RectTransform* rect = m_GearRects[static_cast<std::size_t>(index)].Get();
  return rect != nullptr ? rect->AnchoredPosition() : engine::Vector2{};
}

void GearsControl::OnAutoGearClick(int target) {
  if (target == current_gear) return;
  const auto label = [this](int index) -> engine::Text* {
    if (index < 0 || index >= static_cast<int>(m_GearTexts.size())) return nullptr;
    return m_GearTexts[static_cast<std::size_t>(index)].Get();
  };
  // This must come before current_gear changes, since it still names the old letter.
  if (engine::Text* old_label = label(current_gear)) old_label->SetColor(engine::Color::kWhite);
  current_gear = target;
  if (engine::Text* new_label = label(target)) new_label->SetColor(kChosenLetter);
  if (engine::RectTransform* handle = m_GearHandle.Get()) {
    // Only the height changes: a letter at y -90 puts the handle at -121.
    handle->SetAnchoredPosition({handle->AnchoredPosition().x, SlotPosition(target).y - kAutoHandleOffset});
  }
  SetGearValue(target);
}

bool GearsControl::Travelling() const {
  // The handle is cleared at the end of Travel or by OnGearBtnClick; the second test covers a
  // routine stopped in another way.
  return !running_coroutine.IsNone() && IsRoutineRunning(running_coroutine);
}

// The general route has three legs: out to the lane, along it, into the slot. With the lane at 0,
// going from (-120, -50) to (-60, 50) passes (-120, 0) and (-60, 0).
std::vector<GearsControl::Leg> GearsControl::PlanTravel(int from, int to) const {
  const float current_x = SlotPosition(from).x;
  const engine::Vector2 target = SlotPosition(to);
  const float lane = horizon_posy;
  // These slots share neutral's column, so no sideways leg is needed.
  if (from == kManualNeutral && StraightAboveNeutral(to)) return {{true, target}};
  if (from == kManualNeutral) return {{false, {target.x, lane}}, {true, target}};
  if (to == kManualNeutral && StraightAboveNeutral(from)) return {{true, {target.x, lane}}};
  if (to == kManualNeutral) return {{true, {current_x, lane}}, {false, {target.x, lane}}};
  return {{true, {current_x, lane}}, {false, {target.x, lane}}, {true, target}};
}

void GearsControl::OnGearBtnClick(int target) {
  if (Travelling()) {
    // Taps during a travel are dropped, but neutral (a restart resets the stick) ends the
    // travel: the stick must never stay in the gear it was heading for.
    if (target != kManualNeutral) return;
    // A stopped routine never reaches its last lines, so the clean-up and the delayed value are
    // handled here.
    StopRoutine(running_coroutine);
    running_coroutine = {};
    // The stopped travel was itself heading for neutral, so it is completed at once.
    if (target == current_gear) {
      SetGearValue(target);
      if (engine::RectTransform* handle = m_GearHandle.Get())
        handle->SetAnchoredPosition(SlotPosition(target));
      return;
    }
  }
  if (target == current_gear) return;
  // After an interrupted travel the handle may be away from this slot. That works because Travel
  // starts each leg at the handle's actual position and takes only the targets from the plan.
  const int from = current_gear;
  current_gear = target;
  if (!m_DelaySet) SetGearValue(target);
  anim_timer = 0.0f;
  running_coroutine = StartRoutine(Travel(PlanTravel(from, target)));
}

engine::Routine GearsControl::Travel(std::vector<Leg> legs) {
  for (std::size_t i = 0; i < legs.size(); ++i) {
    const Leg& leg = legs[i];
    // OnGearBtnClick has already zeroed the timer for the first leg.
    if (i > 0) anim_timer = 0.0f;
    engine::RectTransform* handle = m_GearHandle.Get();
    if (handle == nullptr) break;
    const engine::Vector2 start = handle->AnchoredPosition();
    // Counting one frame up front makes the first step move the handle: with 0.2 s per leg and
    // 0.05 s frames it starts at a quarter of the way.
    anim_timer += engine::Time::DeltaTime();
    // Between positions 4 and 5 the sideways leg has no length; it is skipped here without costing
    // a frame.
    if (!leg.vertical && std::fabs(start.x - leg.target.x) < kSnapDistance) {
      handle->SetAnchoredPosition(leg.target);
      continue;
    }
    // The handle can disappear while the routine waits, so it is tested again each frame.
    while (m_GearHandle) {
      const engine::Vector2 at = m_GearHandle->AnchoredPosition();
      const bool arrived = leg.vertical ? engine::Mathf::Approximately(at.y, leg.target.y)
                                        : engine::Mathf::Approximately(at.x, leg.target.x);
      // Leaves without waiting, so the next leg begins in this same frame.
      if (arrived) break;
      m_GearHandle->SetAnchoredPosition(engine::Vector2::Lerp(start, leg.target, anim_timer / m_AnimTime));
      anim_timer += engine::Time::DeltaTime();
      co_await engine::Wait::NextFrame();
    }
  }
  running_coroutine = {};
  // Also reached when the handle is lost, so a delayed value is still published.
  if (m_DelaySet) SetGearValue(current_gear);
}
