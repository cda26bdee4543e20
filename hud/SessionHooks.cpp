/*
 * Forwards each call from the in-session panels to the matching std::function slot of the current
 * World. Calls without a result pass through CallOrNote, which logs the slot's name when it is
 * empty. The queries test their slot inline and answer their default without a log line.
 */
#include "hud/SessionHooks.h"

#include <string_view>

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

// Calling an empty std::function throws std::bad_function_call, hence the test before the call. A
// slot cannot tell its own name, so each caller passes it as text, and a renamed slot needs that
// text changed too.
template <class Slot, class... Args>
void CallOrNote(const Slot& slot, std::string_view name, Args&&... args) {
  if (slot) {
    slot(std::forward<Args>(args)...);
    return;
  }
  engine::Log::Debug(std::string("session hook not set: ") + std::string(name));
}

}  // namespace

// The lookup runs again on each call, so the slots used are those of the World that is current at
// that moment.
SessionHooks& SessionHooks::Current() {
  return engine::World::Current().Service<SessionHooks>();
}

void SessionHooks::RestartSubject2() const {
  CallOrNote(restart_subject2, "restart_subject2");
}
void SessionHooks::RestartSubject3() const {
  CallOrNote(restart_subject3, "restart_subject3");
}
bool SessionHooks::Subject3Live() const {
  return subject3_live ? subject3_live() : false;
}
// The default of 0 looks the same as a run with no points left; Subject3Live tells the two apart.
int SessionHooks::Subject3ScoreResidue() const {
  return subject3_score_residue ? subject3_score_residue() : 0;
}
std::vector<TaskGroupAll> SessionHooks::Subject3Groups() const {
  return subject3_groups ? subject3_groups() : std::vector<TaskGroupAll>{};
}
void SessionHooks::ResumeBasicsTab(bool is_mask) const {
  CallOrNote(resume_basics_tab, "resume_basics_tab", is_mask);
}
void SessionHooks::ShowSubjectPanel(std::uint8_t subject_type) const {
  CallOrNote(show_subject_panel, "show_subject_panel", subject_type);
}
void SessionHooks::HideLoadAsyncScene(const std::string& scene_name) const {
  CallOrNote(hide_load_async_scene, "hide_load_async_scene", scene_name);
}
void SessionHooks::SetCameraAngle(int index) const {
  CallOrNote(set_camera_angle, "set_camera_angle", index);
}
void SessionHooks::ShowDecPanel(const std::string& text) const {
  CallOrNote(show_dec_panel, "show_dec_panel", text);
}
void SessionHooks::CollectGarbage() const {
  CallOrNote(collect_garbage, "collect_garbage");
}
void SessionHooks::UnloadAllBundles() const {
  CallOrNote(unload_all_bundles, "unload_all_bundles");
}
void SessionHooks::ShowLessonPanel() const {
  CallOrNote(show_lesson_panel, "show_lesson_panel");
}
void SessionHooks::LessonHeadline(const std::string& text, bool speak) const {
  CallOrNote(lesson_headline, "lesson_headline", text, speak);
}
void SessionHooks::LessonPopup(const std::string& text, bool speak) const {
  CallOrNote(lesson_popup, "lesson_popup", text, speak);
}
void SessionHooks::LessonPopupOff() const {
  CallOrNote(lesson_popup_off, "lesson_popup_off");
}
