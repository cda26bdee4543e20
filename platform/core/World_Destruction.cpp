// Destruction: requests mark their targets dead at once; the hooks run and the memory is
// released at the end of the frame (or at once for DestroyImmediate and scene loads).
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {
bool RefuseTransform(const Object& target) {
  if (dynamic_cast<const Transform*>(&target) == nullptr) return false;
  Log::Error("Destroy: a Transform cannot be destroyed alone; destroy its scene object '" + target.Name() +
             "'");
  return true;
}
}  // namespace

void World::RequestDestroy(Object* target, double delay_s) {
  if (target == nullptr || !target->IsAlive() || RefuseTransform(*target)) return;
  if (delay_s > 0.0) {
    delayed_destroys_.push_back({Ref<Object>(target), time_.FrameScaledTime() + delay_s});
    return;
  }
  auto* object = dynamic_cast<SceneObject*>(target);
  if (object != nullptr) {
    MarkSubtreeDead(*object);
  } else {
    MarkComponentDead(static_cast<Component&>(*target));
  }
  destroy_queue_.push_back({target, target->Life(), object != nullptr});
}

void World::DestroyNow(Object* target) {
  if (target == nullptr || !target->IsAlive() || RefuseTransform(*target)) return;
  if (auto* object = dynamic_cast<SceneObject*>(target)) {
    MarkSubtreeDead(*object);
    SceneObject* roots[] = {object};
    ReleaseObjectTrees(roots);
  } else {
    auto& component = static_cast<Component&>(*target);
    MarkComponentDead(component);
    ReleaseComponent(component);
  }
}

void World::MarkSubtreeDead(SceneObject& root) {
  root.MarkDead();
  NoteSceneChange();
  for (const auto& component : root.components_) MarkComponentDead(*component);
  for (Transform* child : root.GetTransform().Children()) MarkSubtreeDead(child->Owner());
}

void World::MarkComponentDead(Component& component) {
  component.MarkDead();
  NoteSceneChange();
  if (Behaviour* behaviour = component.AsBehaviour()) {
    // Out of the update list at once, so the loop need not read the life record.
    if (behaviour->update_slot_ >= 0) {
      behaviours_[static_cast<std::size_t>(behaviour->update_slot_)] = nullptr;
      behaviour->update_slot_ = -1;
      behaviours_dirty_ = true;
      NoteUpdatablesChanged();
      --live_behaviours_;
    }
    if (behaviour->routine_count_ > 0) routines_.StopAll(*behaviour);
    if (behaviour->delayed_call_count_ > 0) delayed_calls_.CancelAll(*behaviour);
  }
}

void World::ReleaseObjectTrees(std::span<SceneObject* const> roots) {
  // Every node of every tree, children before their parent, roots in order. Nodes are dead
  // already, so no hook can destroy them again; the raw pointers stay valid until the end.
  NoteSceneChange();
  std::vector<SceneObject*> nodes;
  const std::function<void(SceneObject&)> collect = [&](SceneObject& node) {
    if (node.releasing_) return;
    node.releasing_ = true;
    for (Transform* child : node.GetTransform().Children()) collect(child->Owner());
    nodes.push_back(&node);
  };
  for (SceneObject* root : roots) collect(*root);

  // Every OnDisable, then every OnDestroy.
  for (SceneObject* node : nodes) {
    SceneObject& object = *node;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      Behaviour* behaviour = object.components_[i]->AsBehaviour();
      if (behaviour != nullptr && behaviour->enable_state_) {
        behaviour->enable_state_ = false;
        NoteUpdatablesChanged();
        behaviour->OnDisable();
      }
    }
  }
  for (SceneObject* node : nodes) {
    SceneObject& object = *node;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      Behaviour* behaviour = object.components_[i]->AsBehaviour();
      if (behaviour != nullptr && behaviour->awoken_) {
        behaviour->awoken_ = false;
        behaviour->OnDestroy();
      }
    }
  }

  // Unlink each tree from whatever still holds it (a hook may have moved nodes), then free.
  for (SceneObject* node : nodes) {
    Transform& transform = node->GetTransform();
    const Transform* parent = transform.Parent();
    if (parent == nullptr || !parent->Owner().releasing_) transform.DetachFromParent();
  }
  for (SceneObject* node : nodes) {
    for (const auto& component : node->components_) {
      Unregister(*component);
      component->MarkReleased();
    }
    node->MarkReleased();
    const std::size_t slot = node->storage_slot_;
    std::unique_ptr<SceneObject> doomed = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->storage_slot_ = slot;
    }
    objects_.pop_back();
    doomed.reset();
  }
}

void World::ReleaseComponent(Component& component) {
  NoteSceneChange();
  if (Behaviour* behaviour = component.AsBehaviour()) {
    // The hooks may destroy the owner at once, which releases this component with it (its
    // hooks are marked as run, so none runs twice); then nothing of it may be read again.
    const std::shared_ptr<const detail::LifeState> life = component.Life();
    if (behaviour->enable_state_) {
      behaviour->enable_state_ = false;
      NoteUpdatablesChanged();
      behaviour->OnDisable();
      if (!life->exists) return;
    }
    if (behaviour->awoken_) {
      behaviour->awoken_ = false;
      behaviour->OnDestroy();
      if (!life->exists) return;
    }
  }
  Unregister(component);
  SceneObject& owner = component.Owner();
  auto& list = owner.components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &component) {
      std::unique_ptr<Component> doomed = std::move(*it);
      list.erase(it);
      doomed->MarkReleased();
      break;
    }
  }
}

void World::Unregister(Component& component) {
  Behaviour* behaviour = component.AsBehaviour();
  if (behaviour == nullptr) return;
  if (behaviour->routine_count_ > 0) routines_.StopAll(*behaviour);
  if (behaviour->delayed_call_count_ > 0) delayed_calls_.CancelAll(*behaviour);
  if (behaviour->update_slot_ >= 0) {
    behaviours_[static_cast<std::size_t>(behaviour->update_slot_)] = nullptr;
    behaviour->update_slot_ = -1;
    behaviours_dirty_ = true;
    NoteUpdatablesChanged();
    --live_behaviours_;
  }
  if (behaviour->start_slot_ >= 0) {
    pending_starts_[static_cast<std::size_t>(behaviour->start_slot_)] = nullptr;
    behaviour->start_slot_ = -1;
  }
}

void World::ProcessDestroyQueue() {
  // OnDestroy may destroy more; those are appended and handled in this same walk.
  for (std::size_t i = 0; i < destroy_queue_.size(); ++i) {
    const QueuedDestroy entry = destroy_queue_[i];
    if (!entry.life->exists) continue;
    if (entry.is_object) {
      SceneObject* roots[] = {static_cast<SceneObject*>(entry.target)};
      ReleaseObjectTrees(roots);
    } else {
      ReleaseComponent(*static_cast<Component*>(entry.target));
    }
  }
  destroy_queue_.clear();
}

void World::DestroyAllScene(bool keep_persistent) {
  // Objects that the hooks of an unload make belong to the scene going down and go with it,
  // in another round; a few rounds stop hooks that keep making objects.
  constexpr int kMaxRounds = 8;
  for (int round = 0; round < kMaxRounds; ++round) {
    std::vector<SceneObject*> doomed;
    for (Transform* root : roots_) {
      SceneObject& object = root->Owner();
      if (keep_persistent && object.persistent_) continue;
      doomed.push_back(&object);
    }
    if (doomed.empty()) return;
    // All of the old scene reads as destroyed before any of its hooks runs.
    for (SceneObject* object : doomed) MarkSubtreeDead(*object);
    ReleaseObjectTrees(doomed);
  }
  Log::Error(
      "Unloading the scene: hooks kept making objects; the last ones stay. Make them outside "
      "OnDisable and OnDestroy");
}

void World::DestroyEverything() {
  // Hooks may make new objects while the world goes down; a few rounds catch those.
  for (int round = 0; round < 8 && !objects_.empty(); ++round) {
    DestroyAllScene(false);
    ProcessDestroyQueue();
    std::vector<SceneObject*> templates;
    for (Transform* root : template_roots_) templates.push_back(&root->Owner());
    for (SceneObject* object : templates) MarkSubtreeDead(*object);
    if (!templates.empty()) ReleaseObjectTrees(templates);
  }
  if (!objects_.empty()) {
    Log::Error("World: objects were still being made while the world was destroyed");
  }
}

void World::CompactLists() {
  if (!behaviours_dirty_) return;
  std::size_t kept = 0;
  for (Behaviour* behaviour : behaviours_) {
    if (behaviour == nullptr) continue;
    behaviour->update_slot_ = static_cast<int>(kept);
    behaviours_[kept++] = behaviour;
  }
  behaviours_.resize(kept);
  behaviours_dirty_ = false;
  NoteUpdatablesChanged();
}

}  // namespace engine
