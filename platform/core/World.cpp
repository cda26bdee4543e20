/*
 * Keeps track of the current world and implements a world's hooks, object creation, cloning,
 * traversal and application notices. New objects go into objects_, which owns them, and into a
 * root list; behaviours also get a slot in behaviours_. Cloning builds the whole copy while
 * activation is deferred, then remaps references, so lifecycle hooks meet a finished tree. Hook
 * lists are changed only between walks, with additions and removals made during a walk parked
 * until the outermost one ends.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"

namespace engine {
namespace {
// The ambient world that components reach through World::Current(). The live worlds are
// listed so that destroying one out of order never leaves a dangling current world.
World* g_current = nullptr;
// A function-local static is built on first use, so a World constructed during static
// initialisation finds it ready.
std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}
// Shared by all worlds: a service type has the same index in each of them.
std::atomic<std::size_t> g_next_service_index{0};

// Starting reservations, not limits; the vectors still grow beyond them.
constexpr std::size_t kObjectCapacity = 1024;
constexpr std::size_t kQueueCapacity = 256;
}  // namespace

// time_ is declared before routines_ and delayed_calls_, so it is already built when they receive
// it.
World::World(std::unique_ptr<Clock> clock)
    : time_(std::move(clock)), routines_(time_), delayed_calls_(time_), scenes_(*this), hooks_(kStageCount) {
  previous_ = g_current;
  g_current = this;
  LiveWorlds().push_back(this);
  objects_.reserve(kObjectCapacity);
  roots_.reserve(kObjectCapacity);
  behaviours_.reserve(kObjectCapacity);
  for (auto& pass : frame_passes_) pass.reserve(kObjectCapacity);
  pending_starts_.reserve(kQueueCapacity);
  destroy_queue_.reserve(kQueueCapacity);
  delayed_destroys_.reserve(kQueueCapacity);
}

World::~World() {
  // Teardown callbacks that ask for World::Current() must get this world, even if another was
  // current.
  g_current = this;
  tearing_down_ = true;
  DestroyEverything();
  // Services go after the objects, newest first. One that fetched another in its constructor was
  // listed after it, so it is destroyed before the service it uses.
  for (auto index = service_order_.rbegin(); index != service_order_.rend(); ++index) {
    services_[*index].reset();
  }
  auto& live = LiveWorlds();
  std::erase(live, this);
  // previous_ may already be destroyed, so it is only compared with the live list. If it is gone,
  // the newest live world takes over.
  const bool previous_alive = std::find(live.begin(), live.end(), previous_) != live.end();
  g_current = previous_alive ? previous_ : (live.empty() ? nullptr : live.back());
}

World& World::Current() {
  assert(g_current != nullptr && "World::Current(): no World exists; construct one first");
  return *g_current;
}

World* World::CurrentOrNull() {
  return g_current;
}

void World::MakeCurrent() {
  g_current = this;
}

std::size_t World::NextServiceIndex() {
  return g_next_service_index.fetch_add(1);
}

// ---- hooks ----------------------------------------------------------------------------

HookId World::AddHook(Stage stage, std::function<void()> fn, int order) {
  // Ids start at 1, leaving 0 for "no hook" and for tombstones.
  Hook hook{next_hook_id_++, order, std::move(fn)};
  const HookId id{hook.id};
  if (hook_depth_ > 0) {
    // A hook list is being walked; merge afterwards so the walk stays valid.
    pending_hooks_.emplace_back(stage, std::move(hook));
    return id;
  }
  std::vector<Hook>& list = hooks_[static_cast<std::size_t>(stage)];
  // upper_bound places the hook after those of equal order: adding order 0 to 0, 0, 5 inserts at
  // index 2.
  const auto at = std::upper_bound(list.begin(), list.end(), order,
                                   [](int value, const Hook& h) { return value < h.order; });
  list.insert(at, std::move(hook));
  return id;
}

void World::RemoveHook(HookId id) {
  if (id.IsNone()) return;
  for (auto& list : hooks_) {
    for (Hook& hook : list) {
      if (hook.id == id.value) {
        hook.id = 0;  // tombstone: the function may be running right now
        hooks_dirty_ = true;
        return;
      }
    }
  }
  // Reached when no list holds the id: the hook may have been added during the current walk and
  // still be waiting to be merged.
  std::erase_if(pending_hooks_, [&](const auto& pending) { return pending.second.id == id.value; });
}

void World::RunHooks(Stage stage) {
  std::vector<Hook>& list = hooks_[static_cast<std::size_t>(stage)];
  if (list.empty()) return;
  ++hook_depth_;
  // The list keeps its size during the walk, and a hook removed by an earlier one is skipped by
  // its zero id.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id != 0 && list[i].fn) list[i].fn();
  }
  --hook_depth_;
  // A hook may itself run hooks; only the outermost walk may erase or insert, as outer loops still
  // hold positions in the lists.
  if (hook_depth_ > 0) return;
  if (hooks_dirty_) {
    for (auto& each : hooks_) std::erase_if(each, [](const Hook& h) { return h.id == 0; });
    hooks_dirty_ = false;
  }
  if (!pending_hooks_.empty()) {
    auto pending = std::move(pending_hooks_);
    pending_hooks_.clear();
    for (auto& [at_stage, hook] : pending) {
      std::vector<Hook>& target = hooks_[static_cast<std::size_t>(at_stage)];
      const int order = hook.order;
      const auto at = std::upper_bound(target.begin(), target.end(), order,
                                       [](int value, const Hook& h) { return value < h.order; });
      target.insert(at, std::move(hook));
    }
  }
}

// ---- objects --------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, bool is_template) {
  auto object =
      std::make_unique<SceneObject>(SceneObject::CreationKey{}, *this, std::move(name), is_template);
  SceneObject& created = *object;
  // The slot is the object's index in objects_, so it must be read before the push.
  created.storage_slot_ = objects_.size();
  created.active_in_hierarchy_ = !is_template;
  objects_.push_back(std::move(object));
  RootList(is_template).push_back(&created.GetTransform());
  NoteSceneChange();
  if (defer_depth_ > 0) NoteDeferred(created);
  return created;
}

void World::Register(Component& component) {
  Behaviour* behaviour = component.AsBehaviour();
  if (behaviour == nullptr || component.Owner().IsTemplate() || !component.IsAlive()) return;
  // A slot of 0 or more means already registered; a repeated call must not list the behaviour
  // twice.
  if (behaviour->update_slot_ >= 0) return;
  behaviour->update_slot_ = static_cast<int>(behaviours_.size());
  behaviours_.push_back(behaviour);
  ++live_behaviours_;
}

SceneObject& World::CloneTree(const SceneObject& original, Transform* parent, CloneMap& map) {
  SceneObject& copy = CreateObject(original.Name(), false);
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.active_self_ = original.active_self_;
  // CreateObject marked the copy active; it is reset here and settled below, once the components
  // are attached.
  copy.active_in_hierarchy_ = false;

  std::unique_ptr<Component> transform = original.transform_->Clone();
  if (auto* typed = dynamic_cast<Transform*>(transform.get())) {
    // Ownership moves to the typed pointer; without the release, two owners would delete the same
    // transform.
    transform.release();
    copy.ReplaceTransform(std::unique_ptr<Transform>(typed), false);
  }
  map.Add(original, copy);
  map.Add(*original.transform_, *copy.transform_);

  // Starts at 1 because the transform was copied above.
  for (std::size_t i = 1; i < original.components_.size(); ++i) {
    const Component& component = *original.components_[i];
    if (!component.IsAlive()) continue;
    std::unique_ptr<Component> cloned = component.Clone();
    if (!cloned) continue;
    // The reference stays valid after the move, since only the owning pointer changes hands.
    Component& added = *cloned;
    copy.Attach(std::move(cloned));
    map.Add(component, added);
  }

  if (parent != nullptr) {
    copy.GetTransform().SetParent(parent, false);
  } else {
    RefreshActivity(copy);
  }
  for (Transform* child : original.transform_->Children()) {
    if (child->Owner().IsAlive()) CloneTree(child->Owner(), &copy.GetTransform(), map);
  }
  return copy;
}

SceneObject& World::Instantiate(const SceneObject& original, Transform* parent, CloneMap& map) {
  if (!original.IsAlive()) {
    Log::Error("Instantiate: '" + original.Name() + "' is destroyed; the copy may be incomplete");
  }
  // Held until return, so the hooks run after the parent, the name and the references are set.
  DeferActivation defer(*this);
  // Copied at the root first, so that a parent inside the original tree cannot feed the copy.
  SceneObject& copy = CloneTree(original, nullptr, map);
  if (parent != nullptr) copy.GetTransform().SetParent(parent, false);
  copy.SetName(original.Name() + "(Clone)");
  // Every copy exists now; let them point at each other before any hook runs.
  std::vector<Component*> copies;
  map.ForEachCopy([&](Object& object) {
    if (auto* component = dynamic_cast<Component*>(&object)) copies.push_back(component);
  });
  for (Component* component : copies) component->RemapReferences(map);
  return copy;
}

std::vector<SceneObject*> World::RootObjects() const {
  std::vector<SceneObject*> roots;
  roots.reserve(roots_.size());
  for (Transform* root : roots_) {
    if (root->Owner().IsAlive()) roots.push_back(&root->Owner());
  }
  return roots;
}

// A dead or excluded object ends its own branch but not the walk, so its siblings are still
// visited. The visitor must not create root objects, because roots_ is being iterated.
void World::ForEachSceneObject(bool include_inactive, const std::function<bool(SceneObject&)>& visit) const {
  // Depth first, parents before children; returns false once visit asked to stop.
  const std::function<bool(SceneObject&)> walk = [&](SceneObject& object) {
    if (!object.IsAlive()) return true;
    if (!include_inactive && !object.ActiveInHierarchy()) return true;
    if (!visit(object)) return false;
    for (Transform* child : object.GetTransform().Children()) {
      if (!walk(child->Owner())) return false;
    }
    return true;
  };
  for (Transform* root : roots_) {
    if (!walk(root->Owner())) return;
  }
}

void World::NotifyApplicationPause(bool paused) {
  // A callback may create behaviours and make the vector reallocate, so the loop uses an index and
  // rereads the size. Entries can be null and are skipped.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour != nullptr && behaviour->IsActiveAndEnabled()) behaviour->OnApplicationPause(paused);
  }
}

void World::NotifyApplicationFocus(bool focused) {
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour != nullptr && behaviour->IsActiveAndEnabled()) behaviour->OnApplicationFocus(focused);
  }
}

// Only tells the behaviours; it neither reads nor sets quit_requested_.
void World::NotifyApplicationQuit() {
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour != nullptr && behaviour->IsActiveAndEnabled()) behaviour->OnApplicationQuit();
  }
}

// ---- deferred activation ----------------------------------------------------------------

World::DeferActivation::DeferActivation(World& world) : world_(world) {
  // A counter, so scopes can nest: leaving an inner one takes it from 2 to 1 and flushes nothing.
  ++world_.defer_depth_;
}

World::DeferActivation::~DeferActivation() {
  // The count reaches 0 before the flush, so objects created by the hooks it runs are not deferred
  // again.
  if (--world_.defer_depth_ == 0) world_.FlushDeferred();
}

}  // namespace engine
