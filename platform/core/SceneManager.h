#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneLoadOperation.h"

namespace engine {

class World;

/// Scenes of one World. A scene is built by the builder registered under its name. Loading
/// destroys every scene object that is not persistent (their OnDisable / OnDestroy run),
/// then builds the new scene: all of its objects exist before any of their Awake runs. The
/// scene-loaded listeners run after the new objects' Awake and OnEnable, before any Start.
///
/// Inside a frame a load takes effect at its end (stage 10), after deferred destruction;
/// outside a frame (between World::Step calls) LoadScene takes effect at once.
class SceneManager {
 public:
  using Builder = std::function<void()>;
  using LoadedListener = std::function<void(const std::string& scene_name)>;
  /// Frames an asynchronous load takes to reach 0.9.
  static constexpr int kDefaultAsyncLoadFrames = 3;

  explicit SceneManager(World& world);

  /// The current World's scene manager.
  [[nodiscard]] static SceneManager& Current();

  /// Registers (or replaces) the builder of a scene.
  void RegisterScene(std::string name, Builder builder);
  [[nodiscard]] bool HasScene(std::string_view name) const;

  /// Loads a scene (see above). False, with an error log, for an unregistered name.
  bool LoadScene(std::string_view name);
  /// Starts loading a scene over the next frames; null, with an error log, for an
  /// unregistered name. A later load request supersedes this one.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
  /// Name of the scene loaded last; empty before the first load.
  [[nodiscard]] const std::string& ActiveSceneName() const { return active_scene_; }

  /// Adds a listener called after each scene load; returns its id for removal.
  int AddSceneLoadedListener(LoadedListener listener);
  void RemoveSceneLoadedListener(int id);

  void SetAsyncLoadFrames(int frames) { async_load_frames_ = frames < 1 ? 1 : frames; }

  // Called by the World's frame loop.
  /// Frame start: advances the asynchronous load.
  void AdvanceLoads();
  /// End of frame: carries out a pending load.
  void ActivatePending();

 private:
  void Supersede();
  void Switch(const std::string& name);

  World& world_;
  std::map<std::string, Builder, std::less<>> builders_;
  std::vector<std::pair<int, LoadedListener>> listeners_;
  std::shared_ptr<SceneLoadOperation> async_;
  std::string pending_scene_;
  bool has_pending_ = false;
  std::string active_scene_;
  int next_listener_id_ = 1;
  int async_load_frames_ = kDefaultAsyncLoadFrames;
  bool switching_ = false;
};

}  // namespace engine
