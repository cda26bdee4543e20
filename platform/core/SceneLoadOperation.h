#pragma once

#include <string>

namespace engine {

/// Progress of one asynchronous scene load (SceneManager::LoadSceneAsync). Progress rises
/// over frames to 0.9 (the scene is ready), waits there while activation is held back, and
/// reads 1 with IsDone() once the scene has replaced the old one.
class SceneLoadOperation {
 public:
  explicit SceneLoadOperation(std::string scene_name) : scene_name_(std::move(scene_name)) {}

  [[nodiscard]] const std::string& SceneName() const { return scene_name_; }
  /// 0..1; 0.9 while ready and held back.
  [[nodiscard]] float Progress() const { return progress_; }
  [[nodiscard]] bool IsDone() const { return done_; }
  /// True when a later load request replaced this one before it activated; IsDone() is then
  /// true while Progress() stays below 1.
  [[nodiscard]] bool Superseded() const { return superseded_; }
  [[nodiscard]] bool AllowSceneActivation() const { return allow_activation_; }
  /// False holds the loaded scene back at 0.9; true lets it activate at the end of the frame
  /// in which it is ready. Default true.
  void SetAllowSceneActivation(bool allow) { allow_activation_ = allow; }

  /// True once the load has reached 0.9 and activation is allowed.
  [[nodiscard]] bool ReadyToActivate() const { return progress_ >= 0.9f && allow_activation_ && !done_; }

 private:
  friend class SceneManager;

  std::string scene_name_;
  int frames_loading_ = 0;
  float progress_ = 0.0f;
  bool allow_activation_ = true;
  bool done_ = false;
  bool superseded_ = false;
};

}  // namespace engine
