/*
 * Runs the extra views around the driving picture: the assist look, the top view with the result,
 * and the mirrors. For the assist look, a camera on the driver's eye renders into a texture that a
 * large picture shows; the look comes either from the current step or from curr_look_cond, whose
 * global_look_index is negative when no such look is active. The eye must be posed before
 * CheckAssistLook, which reads its direction. CheckTopView tells ordinary driving apart from a
 * replay or a shown result.
 */
#include "hud/ActualCombatPanel.h"
#include "hud/MessageNotify.h"
#include "hud/ScrollMessage.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/teaching/SpeechUtility.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Input.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/RawImage.h"
#include "scene/TriggerCheck.h"
#include "subject2/Subject2Runtime.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/ComponentLink.h"
#include "vehicle/MirrorAlignTarget.h"
#include "vehicle/Setup.h"

namespace {

engine::SceneObject* EntityById(std::int32_t id) {
  if (id == 0 || !RuntimeContext::GetEntityByID) return nullptr;
  return RuntimeContext::GetEntityByID(id, false);
}

const Setup* CarSetup() {
  const CarStateInfo* info = CarStateInfo::Instance.Get();
  return info != nullptr ? info->car_setup.Get() : nullptr;
}

/// The driver's eye of the bound car: the assist view's camera sits on it.
engine::Transform* DriverEye() {
  const Setup* setup = CarSetup();
  return setup != nullptr ? setup->drive_look_point.Get() : nullptr;
}

/// Puts the eye at a pose local to its parent (Euler degrees).
void PoseEye(engine::Transform& eye, const engine::Vector3& position, const engine::Vector3& euler) {
  eye.SetLocalPositionAndRotation(position, engine::Quaternion::Euler(euler));
}

}  // namespace

// Switches on the eye camera and the picture, and returns whether the picture is mirrored. Without
// the picture object it returns false, though the camera object has already been switched on.
bool Subject2Runtime::CheckAssistLook(engine::Transform* car, int show_side, bool checkRightCamera) {
  // Both sides share the one large view; the side only chooses where the marks are.
  (void)show_side;
  (void)checkRightCamera;
  const ActualCombatPanel* panel = ActualCombatPanel::Instance.Get();
  engine::Transform* eye = DriverEye();
  if (eye != nullptr) {
    eye->Owner().SetActive(true);
    if (auto* camera = eye->Owner().GetComponent<engine::Camera>()) {
      camera->SetDepth(-2.0f);
      if (panel != nullptr) camera->SetTargetTexture(panel->godLookRT);
    }
  }
  engine::SceneObject* view = god_look_view.Get();
  if (view == nullptr) return false;
  view->SetActive(true);
  if (auto* picture = view->GetComponent<engine::RawImage>(); picture != nullptr && panel != nullptr)
    picture->SetTexture(panel->godLookRT);
  // Looking backwards the picture is a mirror image, as the learner sees it over the shoulder.
  const bool backwards =
      car != nullptr && eye != nullptr && -engine::Vector3::Dot(eye->Forward(), car->Forward()) > 0.6f;
  // For unit vectors 0.6 means less than about 53 degrees from straight back: a dot product of
  // -0.8 mirrors, a sideways look with 0 does not. The scale is written in both cases, so an
  // earlier mirroring does not linger.
  view->GetTransform().SetLocalScale(backwards ? engine::Vector3{-1.0f, 1.0f, 1.0f}
                                               : engine::Vector3{1.0f, 1.0f, 1.0f});
  return backwards;
}

void Subject2Runtime::ShowAssistLook(bool global_look) {
  if (!global_look) {
    if (!step) return;
    LookingCond& look = step->look_condition;
    engine::SceneObject* inner = EntityById(look.inner_point_id);
    engine::SceneObject* outer = EntityById(look.outter_point_id);
    if (look.show_side != 3 && inner != nullptr && outer != nullptr) {
      if (engine::Transform* eye = DriverEye(); eye != nullptr && look.has_eye_setup)
        PoseEye(*eye, step->look_position, step->look_rotation);
      CheckAssistLook(select_car.Get(), look.show_side, true);
      inner->SetActive(true);
      outer->SetActive(true);
    }
    // Marked even if a point is absent or show_side is 3, so CheckStepLookView acts once per look.
    // The global branch below marks a look only after passing those tests.
    look.has_been_showed = true;
    if (step->steer_diretion != 0) steer_checking = true;
    return;
  }
  engine::SceneObject* inner = EntityById(curr_look_cond.inner_point_id);
  engine::SceneObject* outer = EntityById(curr_look_cond.outter_point_id);
  if (curr_look_cond.show_side == 3 || global_look_index < 0 || inner == nullptr || outer == nullptr) return;
  if (engine::Transform* eye = DriverEye(); eye != nullptr && curr_look_cond.has_eye_setup)
    PoseEye(*eye, curr_look_cond.eye_position, curr_look_cond.eye_rotation);
  CheckAssistLook(select_car.Get(), curr_look_cond.show_side, true);
  curr_look_cond.has_been_showed = true;
  inner->SetActive(true);
  outer->SetActive(true);
  const std::shared_ptr<TeachingData>& teaching = TeachingData::Instance();
  if (teaching->look_conditions && global_look_index < static_cast<int>(teaching->look_conditions->size())) {
    (*teaching->look_conditions)[static_cast<std::size_t>(global_look_index)] = curr_look_cond;
  }
}

void Subject2Runtime::CheckStepLookView() {
  if (!step || (step->when_condition && step->when_condition->completed)) return;
  TriggerCheck* trigger = step_look_trigger.Get();
  if (trigger == nullptr) return;
  trigger->Check();
  if (!(trigger->m_GetValue || CheckContainPart(TriggerPart::车头, trigger)) ||
      step->look_condition.has_been_showed)
    return;
  const std::string text = SpeechUtility::GetSpeechById(step->look_condition.speech_id);
  if (!text.empty()) {
    // While another text is awaited the new one is only scrolled, so it does not start a second
    // speech. The view opens in either case, and also when there is no text.
    if (waiting_speak) {
      ScrollLine(text, true);
    } else {
      waiting_speak = true;
      SpeakVoice(step->look_condition.speech_id, [this] { SpeechComplete(); });
    }
  }
  ShowAssistLook(false);
}

// Poses the eye ahead of the look, either in the step's fixed pose or turned to the inner point.
// The inner point must exist in both cases.
void Subject2Runtime::InitAssistLook() {
  if (!step) return;
  const engine::SceneObject* inner = EntityById(step->look_condition.inner_point_id);
  engine::Transform* eye = DriverEye();
  if (inner == nullptr || eye == nullptr) return;
  if (step->look_condition.has_eye_setup) {
    PoseEye(*eye, step->look_position, step->look_rotation);
  } else {
    eye->LookAt(inner->GetTransform());
  }
}

// A spent trigger only raises a notice. If another trigger was expected, that one is unhooked and
// marked as spent too, so a later touch of it cannot close a different look.
void Subject2Runtime::OnHideLookView(TriggerCheck& trigger) {
  if (trigger.hasTriggered) {
    if (MessageNotify* notice = MessageNotify::Instance.Get()) {
      notice->Show("该消息表示，碰到一个结束触发器，但是该触发器已经触发过! " + trigger.Name(), 5.0f);
    }
    return;
  }
  if (TriggerCheck* expected = look_end_trigger.Get(); expected != nullptr && expected != &trigger) {
    UnhookEnter(*expected, Listener::LookEnd);
    expected->hasTriggered = true;
    if (MessageNotify* notice = MessageNotify::Instance.Get()) {
      notice->Show("该消息表示，碰到一个非预期的结束触发器! " + trigger.Name(), 5.0f);
    }
  }
  look_end_trigger = nullptr;
  engine::Log::Info("关闭看点");
  UnhookEnter(trigger, Listener::LookEnd);
  trigger.hasTriggered = true;
  HideLookView();
  // Cleared after HideLookView, which returns at once on a negative index and would leave the view
  // open.
  global_look_index = -1;
}

// Closes only a look from curr_look_cond that has been shown; a second call does nothing because
// the first clears the flag.
void Subject2Runtime::HideLookView() {
  if (global_look_index < 0 || !curr_look_cond.has_been_showed) return;
  if (engine::SceneObject* inner = EntityById(curr_look_cond.inner_point_id)) inner->SetActive(false);
  if (engine::SceneObject* outer = EntityById(curr_look_cond.outter_point_id)) outer->SetActive(false);
  if (engine::Transform* eye = DriverEye()) eye->Owner().SetActive(false);
  if (engine::SceneObject* view = god_look_view.Get()) view->SetActive(false);
  steer_checking = false;
  curr_look_cond.has_been_showed = false;
}

// Returns false only during ordinary driving; a replay, a shown result and an ended session give
// true. step_index may equal steps.size() while waiting_field is set, as CheckComplete leaves it
// between two exam fields.
bool Subject2Runtime::CheckTopView() {
  const bool driving = step_index >= 0 && !result_top_showing && !steps.empty() && !teaching_completed &&
                       (step_index < static_cast<int>(steps.size()) || waiting_field) && !subject_timeover &&
                       !wait_step_skiping;
  if (driving) {
    if (replay_step_show) {
      ProcessReplay();
      return true;
    }
    return false;
  }
  if (!result_top_showing || !IsRoutineRunning(result_coroutine)) return true;
  // Stopping the routine also drops the cleanup after its wait, so the camera and the flag are
  // reset here.
  if (engine::Input::Current().GetKeyDown(engine::KeyCode::Escape)) {
    StopRoutine(result_coroutine);
    if (engine::Camera* top = top_show_camera.Get()) top->Owner().SetActive(false);
    result_top_showing = false;
  } else if (waiting_handbrake && driving_stopped && !handbrake_operated)
    CheckHandbrake();
  return true;
}

engine::Routine Subject2Runtime::ShowResultParking() {
  engine::Camera* top = top_show_camera.Get();
  if (top != nullptr && !top->Owner().ActiveSelf()) {
    top->Owner().SetActive(true);
    result_top_showing = true;
  }
  co_await engine::Wait::Seconds(school_data.show_result_time);
  // The camera is fetched again because it may have gone during the wait.
  if (engine::Camera* still = top_show_camera.Get()) still->Owner().SetActive(false);
  result_top_showing = false;
}

// A mirror that active_subject does not enable, or that has no transform, is left to
// Setup::UpdateMirror.
void Subject2Runtime::UpdateMirrors() {
  const CarStateInfo* info = CarStateInfo::Instance.Get();
  Setup* setup = info != nullptr ? info->car_setup.Get() : nullptr;
  if (setup == nullptr || !active_subject) return;
  for (const bool left : {true, false}) {
    engine::Transform* mirror = (left ? setup->leftMirror : setup->rightMirror).Get();
    if (mirror == nullptr ||
        !(left ? active_subject->left_mirror_enable : active_subject->right_mirror_enable)) {
      setup->UpdateMirror(left);
      continue;
    }
    const MirrorData& initial = left ? setup->initLeftData : setup->initRightData;
    const MirrorData& placed = left ? active_subject->left_mirror : active_subject->right_mirror;
    const engine::Transform* parent = mirror->Parent();
    // initial.position is local to the parent, so it is turned into world space; without a parent
    // it is used as it is.
    const engine::Vector3 base =
        parent != nullptr ? parent->TransformPoint(initial.position) : initial.position;
    // The offset starts from the initial position, so repeated calls do not accumulate, and runs
    // along the mirror's axes as they stand before the rotation below. A placed x of 0.02 shifts
    // the mirror by 0.02 opposite to its right.
    mirror->SetPosition(base - mirror->Right() * placed.position.x + mirror->Up() * placed.position.y +
                        mirror->Forward() * placed.position.z);
    if (auto align = ComponentLink<MirrorAlignTarget>::FindOn(mirror->Owner()))
      align->SetAlignAngle(placed.align);
    // The subject's angles are combined with the initial rotation, with x and y negated: 5, 10, 0
    // is applied as -5, -10, 0.
    mirror->SetLocalRotation(
        engine::Quaternion::Euler(initial.rotation) *
        engine::Quaternion::Euler(-placed.rotation.x, -placed.rotation.y, placed.rotation.z));
  }
}
