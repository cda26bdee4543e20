#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hud/TaskGroupAll.h"

/// The operations of the scene runtime, the subject runtimes and the menu screens that the
/// in-session panels call. Those live above this layer, so they fill the slots when a
/// session scene starts; tests fill them directly. One per World; an unset slot does
/// nothing (logged at debug level) and a query answers its safe default. Main thread only.
class SessionHooks {
 public:
  /// The current World's hooks (created empty on first use).
  [[nodiscard]] static SessionHooks& Current();

  /// Restarts the Subject 2 session (its runtime's scene-loaded operation again).
  std::function<void()> restart_subject2;
  /// Restarts the Subject 3 run.
  std::function<void()> restart_subject3;
  /// True while a Subject 3 runtime is live.
  std::function<bool()> subject3_live;
  /// The Subject 3 run's remaining score (0 when negative).
  std::function<int()> subject3_score_residue;
  /// The Subject 3 run's test items in run order.
  std::function<std::vector<TaskGroupAll>()> subject3_groups;
  /// Starts (true) or restarts (false) the current beginner lesson.
  std::function<void(bool is_mask)> resume_basics_tab;
  /// Shows the subject menu of a subject type.
  std::function<void(std::uint8_t subject_type)> show_subject_panel;
  /// Shows the loading panel and loads a scene asynchronously, with no completion call.
  std::function<void(const std::string& scene_name)> hide_load_async_scene;
  /// The camera view: 1 orbit, 0 driver.
  std::function<void(int index)> set_camera_angle;
  /// Shows an exam record's description.
  std::function<void(const std::string& text)> show_dec_panel;
  /// Reclaims memory no longer referenced (a full collection).
  std::function<void()> collect_garbage;
  /// Unloads every loaded asset bundle with the objects loaded from it.
  std::function<void()> unload_all_bundles;
  /// The beginner lessons' prompt panel (its owner lives above this layer): shows it;
  /// sets its headline or its popup line, playing the recorded clip of exactly that text
  /// when speak is set; hides the popup line.
  std::function<void()> show_lesson_panel;
  std::function<void(const std::string& text, bool speak)> lesson_headline;
  std::function<void(const std::string& text, bool speak)> lesson_popup;
  std::function<void()> lesson_popup_off;

  // Calls through the slots; each does nothing (or answers the default) when unset.
  void RestartSubject2() const;
  void RestartSubject3() const;
  [[nodiscard]] bool Subject3Live() const;
  [[nodiscard]] int Subject3ScoreResidue() const;
  [[nodiscard]] std::vector<TaskGroupAll> Subject3Groups() const;
  void ResumeBasicsTab(bool is_mask) const;
  void ShowSubjectPanel(std::uint8_t subject_type) const;
  void HideLoadAsyncScene(const std::string& scene_name) const;
  void SetCameraAngle(int index) const;
  void ShowDecPanel(const std::string& text) const;
  void CollectGarbage() const;
  void UnloadAllBundles() const;
  void ShowLessonPanel() const;
  void LessonHeadline(const std::string& text, bool speak) const;
  void LessonPopup(const std::string& text, bool speak) const;
  void LessonPopupOff() const;
};
