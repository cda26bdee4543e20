/*
 * Orbits and zooms a camera around a pivot from touch input. Touches change the targets x, y and
 * chdDis; GentleTransition then brings y and chdDis back within their limits, and Update eases the
 * pivot and the camera toward them. The limits must be applied between reading and easing, since
 * ReadTouches adds its steps unchecked. While isLock or isLock2 is set, Update returns before all
 * of this.
 */
#include "vehicle/controls/QiCheAround.h"

#include "app/services/StateController.h"
#include "platform/core/CloneMap.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

namespace {

/// Spherical blend of two positions: the direction turns, the length blends.
engine::Vector3 SlerpPosition(const engine::Vector3& from, const engine::Vector3& to, float t) {
  const float from_length = from.Magnitude();
  const float to_length = to.Magnitude();
  // A vector of almost no length has no direction to turn, and dividing by its length would give
  // unusable values.
  if (from_length < 1e-6f || to_length < 1e-6f) return engine::Vector3::Lerp(from, to, t);
  const engine::Vector3 from_direction = from / from_length;
  const engine::Quaternion turn = engine::Quaternion::FromToRotation(from_direction, to / to_length);
  const engine::Vector3 direction =
      engine::Quaternion::Slerp(engine::Quaternion::kIdentity, turn, t) * from_direction;
  // From length 290 to 700 with t = 0.3 the result is 290 + 0.3 * 410 = 413 long.
  return direction * engine::Mathf::Lerp(from_length, to_length, t);
}

}  // namespace

void QiCheAround::RemapReferences(const engine::CloneMap& map) {
  map.Remap(Circle);
  map.Remap(Point);
  map.Remap(lamplight);
}

void QiCheAround::Awake() {
  if (!instance) instance = this;
}

// The camera is found by its place, so it must stay the pivot's first child.
engine::Transform* QiCheAround::CameraChild() const {
  return GetTransform().GetChild(0);
}

void QiCheAround::Start() {
  y = initY;
  // The zoom target starts from the camera's own depth, so zooming begins where the scene placed
  // it.
  if (const engine::Transform* camera = CameraChild()) chdDis = camera->LocalPosition().z;
  eulerAngle = {-y, x, 0.0f};
  if (const StateController* state = StateController::Instance();
      state != nullptr && state->CurrentStateStudyHelp()) {
    isLock2 = true;
  }
}

void QiCheAround::isShow(bool isOn) {
  isLock = isOn;
  if (lamplight) lamplight->SetActive(!isOn);
  if (Circle) Circle->Owner().SetActive(!isOn);
}

bool QiCheAround::isEnlargc(const engine::Vector2& oP1, const engine::Vector2& oP2,
                            const engine::Vector2& nP1, const engine::Vector2& nP2) {
  return engine::Vector2::Distance(nP1, nP2) > engine::Vector2::Distance(oP1, oP2);
}

void QiCheAround::GentleTransition() {
  if (y < yMinLimit - minus) y = yMinLimit;
  if (y > yMaxLimit + minus) y = yMaxLimit;
  if (chdDis < forward - minus) chdDis = forward;
  // A zoom step from 695 gives 713, which snaps to 700; an overshoot of up to 0.001 is left as it
  // is.
  if (chdDis > backward + minus) chdDis = backward;
}

void QiCheAround::ReadTouches() {
  const engine::Input& input = engine::Input::Current();
  if (input.TouchCount() == 1 && input.GetTouch(0).phase == engine::TouchPhase::Moved) {
    const engine::Vector2 delta = input.GetTouch(0).delta_position;
    // With xSpeed 0.05, a drag of 100 gives 5 degrees at the nearest distance and 7.5 at the
    // farthest.
    float yaw_step = delta.x * xSpeed;
    // Farther out, the same drag turns the rig more (up to 1.5 times).
    yaw_step += yaw_step * ((chdDis - forward) / (backward - forward) * 0.5f);
    x += yaw_step;
    const float pitch_step = delta.y * ySpeed;
    y -= pitch_step;
    tempX = yaw_step;
    tempY = pitch_step;
    repair1 = false;
  } else if (input.TouchCount() == 2) {
    const engine::Touch& first = input.GetTouch(0);
    const engine::Touch& second = input.GetTouch(1);
    if (first.phase != engine::TouchPhase::Moved && second.phase != engine::TouchPhase::Moved) return;
    const bool wider = isEnlargc(oldops1, oldops2, first.position, second.position);
    oldops1 = first.position;
    oldops2 = second.position;
    chdDis += wider ? -kZoomStep : kZoomStep;
  }
}

void QiCheAround::Update() {
  if (isLock || isLock2) return;
  const engine::EventSystem* events = engine::World::Current().FindService<engine::EventSystem>();
  // While a UI object is selected touches are ignored, but the easing below runs on.
  if (events == nullptr || events->CurrentSelectedObject() == nullptr) ReadTouches();
  GentleTransition();
  const float f = engine::Mathf::Clamp01(SliderFloat);
  // Closes a fixed share of the gap per frame: with 0.2, a gap of 10 degrees shrinks to 8, then
  // 6.4.
  eulerAngle = eulerAngle + (engine::Vector3(-y, x, 0.0f) - eulerAngle) * f;
  GetTransform().SetLocalRotation(engine::Quaternion::Euler(eulerAngle));
  if (engine::Transform* camera = CameraChild()) {
    camera->SetLocalPosition(SlerpPosition(camera->LocalPosition(), {0.0f, 0.0f, chdDis}, 0.3f));
  }
  if (engine::Transform* circle = Circle.Get()) {
    circle->SetLocalRotation(engine::Quaternion::Slerp(
        circle->LocalRotation(), engine::Quaternion::Euler(0.0f, targetX, 0.0f), SliderFloat));
  }
}
