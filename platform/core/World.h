#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/LayerMask.h"
#include "platform/core/LayerTable.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Stage.h"
#include "platform/core/TimeKeeper.h"

namespace engine {

/// Identifies a hook added with World::AddHook.
struct HookId {
  std::uint32_t value = 0;
  [[nodiscard]] bool IsNone() const { return value == 0; }
  friend bool operator==(const HookId&, const HookId&) = default;
};

/// One engine instance: owns every scene object and template, the frame loop (see Stage.h
/// for its order), time, routines, delayed calls, scenes, layer names and per-world
/// services. Constructing a World makes it current (World::Current()); destroying it
/// destroys every object (OnDisable, OnDestroy) and restores the previously current world.
/// Main thread only.
class World {
 public:
  /// Null clock: a ManualClock of 20 ms frames (tests); the application passes a WallClock.
  explicit World(std::unique_ptr<Clock> clock = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The current world; a programmer error (asserted) when there is none.
  [[nodiscard]] static World& Current();
  [[nodiscard]] static World* CurrentOrNull();
  void MakeCurrent();

  /// Runs one frame (this world becomes current).
  void Step();
  /// Runs frames frames.
  void Step(int frames);
  /// Runs frames until quit is requested, paced by the clock to the target frame rate.
  void Run();
  void RequestQuit() { quit_requested_ = true; }
  [[nodiscard]] bool QuitRequested() const { return quit_requested_; }
  /// True while a frame is being run.
  [[nodiscard]] bool InFrame() const { return in_frame_; }

  /// Calls OnApplicationPause(paused) on every active behaviour.
  void NotifyApplicationPause(bool paused);
  /// Calls OnApplicationFocus(focused) on every active behaviour (the window gained or lost
  /// the input focus).
  void NotifyApplicationFocus(bool focused);
  /// Calls OnApplicationQuit() on every active behaviour.
  void NotifyApplicationQuit();

  [[nodiscard]] TimeKeeper& Times() { return time_; }
  [[nodiscard]] RoutineScheduler& Routines() { return routines_; }
  [[nodiscard]] DelayedCalls& Delayed() { return delayed_calls_; }
  [[nodiscard]] SceneManager& Scenes() { return scenes_; }
  [[nodiscard]] LayerTable& Layers() { return layers_; }

  /// Adds fn at a stage; hooks of one stage run by ascending order, then in adding order.
  /// Adding or removing hooks from inside a hook is safe.
  [[nodiscard]] HookId AddHook(Stage stage, std::function<void()> fn, int order = 0);
  void RemoveHook(HookId id);

  /// The world's service of type T, default-constructed (or from World&) on first use and
  /// destroyed with the world after every object.
  template <class T>
  [[nodiscard]] T& Service();
  /// The service of type T when it exists; null otherwise.
  template <class T>
  [[nodiscard]] T* FindService() const;

  /// Scene root objects in order (persistent ones included, templates not).
  [[nodiscard]] std::vector<SceneObject*> RootObjects() const;
  /// Every live component of type T on scene objects, in hierarchy order (roots in order,
  /// depth first); only on active objects unless include_inactive.
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(bool include_inactive = false) const;
  template <class T>
  [[nodiscard]] T* FindObjectOfType(bool include_inactive = false) const;
  /// Scene objects, live, in hierarchy order.
  void ForEachSceneObject(bool include_inactive, const std::function<bool(SceneObject&)>& visit) const;

  /// Counts, for tests and benchmarks.
  [[nodiscard]] std::size_t ObjectCount() const { return objects_.size(); }
  [[nodiscard]] std::size_t BehaviourCount() const { return live_behaviours_; }
  /// Grows whenever any transform's placement changes, so a cache of poses (physics) can
  /// skip its scan while nothing moved.
  [[nodiscard]] std::uint64_t TransformChangeCount() const { return transform_changes_; }
  /// Grows whenever what a drawing walk of the scene finds may differ besides placements:
  /// objects or components made or destroyed, activity, enabled flags, layers, hierarchy
  /// order, and the drawn components' settings. A renderer skips its walk while neither
  /// count moved.
  [[nodiscard]] std::uint64_t SceneChangeCount() const { return scene_changes_; }
  void NoteSceneChange() { ++scene_changes_; }

  /// Holds back Awake / OnEnable of objects made or activated in its scope until it ends;
  /// then the hooks run for everything, parents before children (as for a loaded scene).
  class DeferActivation {
   public:
    explicit DeferActivation(World& world);
    ~DeferActivation();
    DeferActivation(const DeferActivation&) = delete;
    DeferActivation& operator=(const DeferActivation&) = delete;

   private:
    World& world_;
  };

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Behaviour;
  friend class Object;
  friend class SceneManager;

  struct Hook {
    std::uint32_t id = 0;
    int order = 0;
    std::function<void()> fn;
  };
  struct DelayedDestroy {
    Ref<Object> target;
    double due = 0.0;
  };
  struct QueuedDestroy {
    Object* target = nullptr;
    std::shared_ptr<const detail::LifeState> life;
    bool is_object = false;
  };

  // Objects (World.cpp).
  SceneObject& CreateObject(std::string name, bool is_template);
  std::vector<Transform*>& RootList(bool templates) { return templates ? template_roots_ : roots_; }
  void Register(Component& component);
  SceneObject& CloneTree(const SceneObject& original, Transform* parent, CloneMap& map);
  SceneObject& Instantiate(const SceneObject& original, Transform* parent, CloneMap& map);

  // Lifecycle (World_Lifecycle.cpp).
  void Reconcile(Behaviour& behaviour);
  void ReconcileObject(SceneObject& object);
  void RefreshActivity(SceneObject& object);
  void NoteDeferred(SceneObject& object);
  void FlushDeferred();
  void QueueStart(Behaviour& behaviour);
  void RunPendingStarts();
  void RunFixedSteps();
  enum FramePass { kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kFramePassCount };
  template <class Call>
  void ForEachUpdatable(FramePass pass, Call&& call);
  void RebuildFramePasses();
  void NoteUpdatablesChanged() { frame_passes_stale_ = true; }
  void RunHooks(Stage stage);

  // Destruction (World_Destruction.cpp).
  void RequestDestroy(Object* target, double delay_s);
  void DestroyNow(Object* target);
  void MarkSubtreeDead(SceneObject& root);
  void MarkComponentDead(Component& component);
  void ReleaseObjectTrees(std::span<SceneObject* const> roots);
  void ReleaseComponent(Component& component);
  void Unregister(Component& component);
  void ProcessDestroyQueue();
  void DestroyAllScene(bool keep_persistent);
  void DestroyEverything();
  void CompactLists();

  template <class T>
  static std::size_t ServiceIndex();
  static std::size_t NextServiceIndex();

  TimeKeeper time_;
  RoutineScheduler routines_;
  DelayedCalls delayed_calls_;
  LayerTable layers_;
  SceneManager scenes_;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Transform*> template_roots_;
  std::vector<Behaviour*> behaviours_;
  // Per frame pass, the behaviours it calls in update order (started, enabled, and with
  // something to do in that pass), rebuilt when any of that changed.
  std::array<std::vector<Behaviour*>, kFramePassCount> frame_passes_;
  std::vector<Behaviour*> pending_starts_;
  std::vector<QueuedDestroy> destroy_queue_;
  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<Ref<SceneObject>> deferred_;
  std::vector<std::vector<Hook>> hooks_;
  std::vector<std::shared_ptr<void>> services_;
  std::vector<std::size_t> service_order_;
  World* previous_ = nullptr;
  std::size_t live_behaviours_ = 0;
  std::uint64_t transform_changes_ = 0;
  std::uint64_t scene_changes_ = 0;
  std::vector<std::pair<Stage, Hook>> pending_hooks_;
  std::uint32_t next_hook_id_ = 1;
  std::uint32_t defer_session_ = 1;
  std::uint32_t visit_epoch_ = 0;
  int hook_depth_ = 0;
  int defer_depth_ = 0;
  bool behaviours_dirty_ = false;
  bool frame_passes_stale_ = true;
  bool hooks_dirty_ = false;
  bool in_frame_ = false;
  bool quit_requested_ = false;
  bool tearing_down_ = false;
};

// ---- templates ------------------------------------------------------------------------

template <class T>
std::size_t World::ServiceIndex() {
  static const std::size_t index = NextServiceIndex();
  return index;
}

template <class T>
T& World::Service() {
  const std::size_t index = ServiceIndex<T>();
  if (index >= services_.size()) services_.resize(index + 1);
  if (!services_[index]) {
    std::shared_ptr<T> created;
    if constexpr (std::is_constructible_v<T, World&>) {
      created = std::make_shared<T>(*this);
    } else {
      created = std::make_shared<T>();
    }
    services_[index] = created;
    service_order_.push_back(index);
  }
  return *static_cast<T*>(services_[index].get());
}

template <class T>
T* World::FindService() const {
  const std::size_t index = ServiceIndex<T>();
  if (index >= services_.size()) return nullptr;
  return static_cast<T*>(services_[index].get());
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool include_inactive) const {
  std::vector<T*> found;
  ForEachSceneObject(include_inactive, [&](SceneObject& object) {
    for (const auto& component : object.Components()) {
      if (!component->IsAlive()) continue;
      if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return true;
  });
  return found;
}

template <class T>
T* World::FindObjectOfType(bool include_inactive) const {
  T* found = nullptr;
  ForEachSceneObject(include_inactive, [&](SceneObject& object) {
    found = object.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

}  // namespace engine
