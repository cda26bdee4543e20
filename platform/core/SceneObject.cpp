/*
 * Creates, copies, finds and changes scene objects, leaving storage, hook runs and activity
 * updates to the World. An object owns its components, with its transform always in the first
 * slot, while transform_ is a plain pointer to that entry. Attaching or replacing a component sets
 * its owner and stores it before the World is told, since hooks may look it up. Lookups by name or
 * tag walk the current World, whereas copies are made in the original's World.
 */
#include "platform/core/SceneObject.h"

#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/World.h"

namespace engine {

SceneObject::SceneObject(CreationKey, World& world, std::string name, bool is_template)
    : world_(&world), name_(std::move(name)), is_template_(is_template) {
  auto transform = std::make_unique<Transform>();
  RecordCloner<Transform>(*transform);
  transform->owner_ = this;
  transform_ = transform.get();
  // Must be the first entry: ReplaceTransform swaps the front of components_.
  components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name) {
  return World::Current().CreateObject(std::move(name), false);
}

SceneObject& SceneObject::Create(std::string name, Transform& parent) {
  World& world = World::Current();
  // The child takes over the parent's template flag, so that a template's subtree stays outside
  // the scene as well.
  SceneObject& object = world.CreateObject(std::move(name), parent.Owner().IsTemplate());
  object.GetTransform().SetParent(&parent, false);
  return object;
}

SceneObject& SceneObject::CreateTemplate(std::string name) {
  return World::Current().CreateObject(std::move(name), true);
}

SceneObject& SceneObject::Instantiate(const SceneObject& original, Transform* parent) {
  CloneMap map;
  return original.world_->Instantiate(original, parent, map);
}

SceneObject& SceneObject::Instantiate(const SceneObject& original, const Vector3& position,
                                      const Quaternion& rotation, Transform* parent) {
  CloneMap map;
  World& world = *original.world_;
  SceneObject* copy = nullptr;
  {
    // Placed before any hook runs, so Awake sees the final placement.
    World::DeferActivation defer(world);
    copy = &world.Instantiate(original, parent, map);
    copy->GetTransform().SetPositionAndRotation(position, rotation);
  }
  return *copy;
}

Component& SceneObject::InstantiateFor(const Component& component, Transform* parent) {
  CloneMap map;
  const SceneObject& original = component.Owner();
  original.world_->Instantiate(original, parent, map);
  // The map filled during the copy leads from each original to its counterpart, which picks the
  // right component even when the object has several of one type.
  Object* copy = map.Find(&component);
  assert(copy != nullptr && "Instantiate: the component was not copied");
  return *static_cast<Component*>(copy);
}

SceneObject* SceneObject::Find(std::string_view name) {
  World& world = World::Current();
  // "/Car/Wheel/Rim" loses its leading slash, then splits into root "Car" and the rest
  // "Wheel/Rim". For "/Car" no slash is left and the root itself is the match. Roots may share a
  // name, so a root without an active match does not end the search.
  if (name.find('/') != std::string_view::npos) {
    const std::string_view path = name.front() == '/' ? name.substr(1) : name;
    const std::size_t slash = path.find('/');
    const std::string_view root_name = path.substr(0, slash);
    for (Transform* root : world.roots_) {
      SceneObject& object = root->Owner();
      if (!object.IsAlive() || object.Name() != root_name) continue;
      Transform* found = slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
      if (found != nullptr && found->Owner().ActiveInHierarchy()) return &found->Owner();
    }
    return nullptr;
  }
  // Roots are tried before the full walk, so a root named "X" wins over a child "X" of an earlier
  // root.
  for (Transform* root : world.roots_) {
    SceneObject& object = root->Owner();
    if (object.IsAlive() && object.ActiveInHierarchy() && object.Name() == name) return &object;
  }
  SceneObject* found = nullptr;
  world.ForEachSceneObject(false, [&](SceneObject& object) {
    if (object.Name() == name) found = &object;
    return found == nullptr;
  });
  return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  SceneObject* found = nullptr;
  World::Current().ForEachSceneObject(false, [&](SceneObject& object) {
    if (object.CompareTag(tag)) found = &object;
    return found == nullptr;
  });
  return found;
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> found;
  World::Current().ForEachSceneObject(false, [&](SceneObject& object) {
    if (object.CompareTag(tag)) found.push_back(&object);
    return true;
  });
  return found;
}

void SceneObject::SetLayer(int layer) {
  // A refused call leaves the old layer in place.
  if (layer < 0 || layer >= LayerTable::kCount) {
    Log::Error("SetLayer: layer " + std::to_string(layer) + " of '" + name_ +
               "' is outside 0..31; use LayerMask::NameToLayer");
    return;
  }
  layer_ = layer;
  world_->NoteSceneChange();
}

void SceneObject::SetActive(bool active) {
  // Setting the same value again must not run hooks, so it stops here.
  if (active_self_ == active) return;
  active_self_ = active;
  world_->RefreshActivity(*this);
}

bool SceneObject::IsPersistent() const {
  // The flag is read from the root only, so a child follows whichever root it is under now. The
  // cast is there just to call Root(); nothing is modified.
  const Transform& root = const_cast<Transform*>(transform_)->Root();
  return root.Owner().persistent_;
}

void SceneObject::MarkPersistent() {
  // Templates survive scene loads anyway.
  if (is_template_) return;
  Transform& root = transform_->Root();
  if (&root != transform_) {
    Log::Warning("MarkPersistent: '" + name_ + "' is not a root object; its root '" + root.Owner().Name() +
                 "' is kept instead");
  }
  root.Owner().persistent_ = true;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.owner_ = this;
  // A component added to an object being destroyed goes down with it, hooks unrun.
  if (!IsAlive()) added.MarkDead();
  components_.push_back(std::move(component));
  world_->NoteSceneChange();
  world_->Register(added);
  if (Behaviour* behaviour = added.AsBehaviour()) {
    // Merged before Reconcile, which may run the component's hooks. Reconcile comes last so that
    // those hooks find the component stored and registered.
    contact_hooks_ |= behaviour->ContactHooks();
    world_->Reconcile(*behaviour);
  }
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> replacement, bool take_placement) {
  Transform* old = transform_;
  if (!IsAlive()) replacement->MarkDead();
  replacement->owner_ = this;
  // Needs the old transform alive, to take over its parent and children.
  replacement->TakeOverHierarchy(*old, take_placement);
  transform_ = replacement.get();
  // Holds the old transform until the function ends, so that it outlives the swap and the
  // registration of its successor.
  std::unique_ptr<Component> retired = std::move(components_.front());
  components_.front() = std::move(replacement);
  world_->Register(*transform_);
  world_->NoteSceneChange();
  // retired (the old transform) is released here; handles to it read as none.
}

}  // namespace engine
