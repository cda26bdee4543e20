// The frame loop and the lifecycle hooks it drives.
#include <cassert>

#include "platform/core/World.h"

namespace engine {

void World::Step() {
  assert(!in_frame_ && "World::Step: a frame is already running (Step is not reentrant)");
  MakeCurrent();
  in_frame_ = true;
  time_.BeginFrame();

  // 1. Input, then the services that advance with the frame, then scene loads.
  RunHooks(Stage::Input);
  RunHooks(Stage::EarlyUpdate);
  scenes_.AdvanceLoads();
  // 2.
  RunPendingStarts();
  // 3.
  RunFixedSteps();
  // 4. Start for objects made during the fixed steps.
  RunPendingStarts();
  // 5.
  ForEachUpdatable(kUpdatePass, [](Behaviour& behaviour) { behaviour.Update(); });
  RunHooks(Stage::Update);
  // 6.
  routines_.ResumeFrameWaits();
  delayed_calls_.RunDue();
  // 7.
  ForEachUpdatable(kLateUpdatePass, [](Behaviour& behaviour) { behaviour.LateUpdate(); });
  RunHooks(Stage::LateUpdate);
  // 8.
  RunHooks(Stage::Render);
  // 9.
  routines_.ResumeEndOfFrameWaits();
  // 10.
  std::erase_if(delayed_destroys_, [&](const DelayedDestroy& entry) {
    Object* target = entry.target.Get();
    if (target == nullptr) return true;
    if (entry.due > time_.FrameScaledTime() + 1e-6) return false;
    RequestDestroy(target, 0.0);
    return true;
  });
  ProcessDestroyQueue();
  scenes_.ActivatePending();
  ProcessDestroyQueue();
  RunHooks(Stage::EndOfFrame);
  CompactLists();
  in_frame_ = false;
}

void World::Step(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void World::Run() {
  quit_requested_ = false;
  while (!quit_requested_) {
    Step();
    time_.WaitForNextFrame();
  }
}

template <class Call>
void World::ForEachUpdatable(FramePass pass, Call&& call) {
  // Behaviours added during the walk are appended and not started yet, so the count taken
  // here covers every behaviour that may run; destroyed ones leave null slots at once.
  const std::size_t count = behaviours_.size();
  if (frame_passes_stale_) RebuildFramePasses();
  // The pass's own list while nothing changes; once a hook changed who runs (or freed a
  // behaviour of the list), the rest of the walk reads each one's state as it comes.
  const std::vector<Behaviour*>& listed = frame_passes_[pass];
  std::size_t next_slot = count;
  for (Behaviour* behaviour : listed) {
    const auto slot = static_cast<std::size_t>(behaviour->update_slot_);
    call(*behaviour);
    if (frame_passes_stale_) {
      next_slot = slot + 1;
      break;
    }
  }
  for (std::size_t i = next_slot; i < count; ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour != nullptr && behaviour->started_ && behaviour->enable_state_) call(*behaviour);
  }
}

void World::RebuildFramePasses() {
  for (auto& listed : frame_passes_) listed.clear();
  for (Behaviour* behaviour : behaviours_) {
    if (behaviour == nullptr || !behaviour->started_ || !behaviour->enable_state_) continue;
    const std::uint8_t hooks = behaviour->frame_hooks_;
    if ((hooks & Behaviour::kFixedUpdateHook) != 0) frame_passes_[kFixedUpdatePass].push_back(behaviour);
    if ((hooks & Behaviour::kUpdateHook) != 0) frame_passes_[kUpdatePass].push_back(behaviour);
    if ((hooks & Behaviour::kLateUpdateHook) != 0) frame_passes_[kLateUpdatePass].push_back(behaviour);
  }
  frame_passes_stale_ = false;
}

void World::RunFixedSteps() {
  while (time_.BeginFixedStep()) {
    // Behaviours made during an earlier step of this frame wait for stage 4's Start.
    ForEachUpdatable(kFixedUpdatePass, [](Behaviour& behaviour) { behaviour.FixedUpdate(); });
    RunHooks(Stage::PhysicsStep);
    RunHooks(Stage::PhysicsEvents);
    routines_.ResumeFixedStepWaits();
    time_.EndFixedStep();
  }
}

void World::QueueStart(Behaviour& behaviour) {
  if (behaviour.start_slot_ >= 0) return;
  behaviour.start_slot_ = static_cast<int>(pending_starts_.size());
  pending_starts_.push_back(&behaviour);
}

void World::RunPendingStarts() {
  // Start may make objects whose Start is then queued; they run in this same pass.
  for (std::size_t i = 0; i < pending_starts_.size(); ++i) {
    Behaviour* behaviour = pending_starts_[i];
    if (behaviour == nullptr) continue;
    pending_starts_[i] = nullptr;
    behaviour->start_slot_ = -1;
    // One disabled since it was queued is queued again when next enabled.
    if (behaviour->IsAlive() && behaviour->enable_state_ && !behaviour->started_) {
      behaviour->started_ = true;
      NoteUpdatablesChanged();
      behaviour->Start();
    }
  }
  pending_starts_.clear();
}

void World::Reconcile(Behaviour& behaviour) {
  SceneObject& object = behaviour.Owner();
  if (object.IsTemplate()) return;
  if (defer_depth_ > 0) {
    NoteDeferred(object);
    return;
  }
  // A destroyed behaviour is taken down by the destruction path (OnDisable, OnDestroy).
  if (!behaviour.IsAlive()) return;
  // Held across the hooks: one may destroy this behaviour or its object at once, and then
  // only the life record may still be read.
  const std::shared_ptr<const detail::LifeState> life = behaviour.Life();
  if (object.ActiveInHierarchy() && !behaviour.awoken_) {
    behaviour.awoken_ = true;
    behaviour.Awake();
    if (!life->alive) return;
  }
  // Re-read after every hook: a hook may toggle its own object or behaviour, and the nested
  // Reconcile it triggers has then already done the work.
  const bool wanted = object.ActiveInHierarchy() && behaviour.enabled_;
  if (wanted && !behaviour.enable_state_) {
    behaviour.enable_state_ = true;
    NoteUpdatablesChanged();
    if (!behaviour.started_) QueueStart(behaviour);
    behaviour.OnEnable();
  } else if (!wanted && behaviour.enable_state_) {
    behaviour.enable_state_ = false;
    NoteUpdatablesChanged();
    behaviour.OnDisable();
  }
}

void World::ReconcileObject(SceneObject& object) {
  // A snapshot of handles: a hook may destroy this or a sibling at once (erasing it from the
  // list, which an index walk would skip past) or destroy the object itself. Components a
  // hook adds are reconciled by AddComponent.
  std::vector<Ref<Behaviour>> behaviours;
  behaviours.reserve(object.components_.size());
  for (const auto& component : object.components_) {
    if (Behaviour* behaviour = component->AsBehaviour()) behaviours.emplace_back(behaviour);
  }
  for (const Ref<Behaviour>& handle : behaviours) {
    if (Behaviour* behaviour = handle.Get()) Reconcile(*behaviour);
  }
}

void World::RefreshActivity(SceneObject& object) {
  if (object.IsTemplate()) return;
  NoteSceneChange();
  // Flags first for the whole subtree, so hooks see a consistent hierarchy.
  // Parents first when activating, children first when deactivating.
  std::vector<Ref<SceneObject>> changed;
  const std::function<void(SceneObject&)> update_flags = [&](SceneObject& node) {
    const Transform* parent = node.GetTransform().Parent();
    const bool parent_active = parent == nullptr || parent->Owner().ActiveInHierarchy();
    const bool active = node.ActiveSelf() && parent_active && node.IsAlive();
    if (active == node.active_in_hierarchy_) return;
    node.active_in_hierarchy_ = active;
    if (active) changed.emplace_back(&node);
    for (Transform* child : node.GetTransform().Children()) update_flags(child->Owner());
    if (!active) changed.emplace_back(&node);
  };
  update_flags(object);
  if (changed.empty()) return;

  const bool activated = object.active_in_hierarchy_;
  if (!activated) {
    // Deactivation ends the routines of every behaviour below, enabled or not.
    for (const Ref<SceneObject>& ref : changed) {
      // A node destroyed earlier this frame is still linked; its routines ended then.
      SceneObject* node = ref.Get();
      if (node == nullptr) continue;
      for (const auto& component : node->components_) {
        if (Behaviour* behaviour = component->AsBehaviour()) {
          if (behaviour->routine_count_ > 0) routines_.StopAll(*behaviour);
        }
      }
    }
  }
  if (defer_depth_ > 0) {
    for (const Ref<SceneObject>& node : changed) NoteDeferred(*node);
    return;
  }
  for (const Ref<SceneObject>& node : changed) {
    if (SceneObject* live = node.Get()) ReconcileObject(*live);
  }
}

void World::NoteDeferred(SceneObject& object) {
  if (object.deferred_session_ == defer_session_) return;
  object.deferred_session_ = defer_session_;
  deferred_.emplace_back(&object);
}

void World::FlushDeferred() {
  ++defer_session_;
  if (deferred_.empty()) return;
  std::vector<Ref<SceneObject>> noted = std::move(deferred_);
  deferred_.clear();
  // Parents before children, each object once, whatever the order they were noted in.
  const std::uint32_t epoch = ++visit_epoch_;
  std::vector<Ref<SceneObject>> order;
  order.reserve(noted.size());
  const std::function<void(SceneObject&)> collect = [&](SceneObject& node) {
    if (node.visit_epoch_ == epoch) return;
    node.visit_epoch_ = epoch;
    order.emplace_back(&node);
    for (Transform* child : node.GetTransform().Children()) collect(child->Owner());
  };
  for (const Ref<SceneObject>& object : noted) {
    SceneObject* live = object.Get();
    if (live == nullptr) continue;
    // Start from the highest noted ancestor so that parents come first.
    SceneObject* top = live;
    for (Transform* at = live->GetTransform().Parent(); at != nullptr; at = at->Parent()) {
      if (at->Owner().deferred_session_ == defer_session_ - 1) top = &at->Owner();
    }
    collect(*top);
  }
  for (const Ref<SceneObject>& node : order) {
    if (SceneObject* live = node.Get()) ReconcileObject(*live);
  }
}

}  // namespace engine
