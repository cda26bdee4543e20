#pragma once

// The object model in one header: Component, Transform, Behaviour and SceneObject, then the
// lookup templates that walk the transform tree and so need all of them complete. Include
// this header wherever a component lookup (GetComponent<T> and the like) is called.

#include <cassert>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class World;

/// A node of a scene: name, tag, layer, active flag, a Transform and components. Owned by
/// its World; hold a Ref<SceneObject> elsewhere.
///
/// Scene objects live in the loaded scene; templates (CreateTemplate) live outside any
/// scene: they receive no hooks, are never found by lookups, survive scene loads and serve
/// Instantiate. Objects marked persistent survive scene loads.
class SceneObject final : public Object {
 public:
  static constexpr const char* kDefaultName = "Object";
  static constexpr const char* kUntagged = "Untagged";

  /// New active object at the root of the current World's scene.
  static SceneObject& Create(std::string name = kDefaultName);
  /// New active object under parent (its local placement is the identity).
  static SceneObject& Create(std::string name, Transform& parent);
  /// New template object outside any scene.
  static SceneObject& CreateTemplate(std::string name = kDefaultName);

  /// Copy of original's tree (components, names, order, placement relative to parent)
  /// placed under parent (null: scene root). The copy is named original's name +
  /// "(Clone)"; its hooks run as for newly made objects once the whole tree exists.
  static SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
  /// As Instantiate, placed at a world position and rotation.
  static SceneObject& Instantiate(const SceneObject& original, const Vector3& position,
                                  const Quaternion& rotation, Transform* parent = nullptr);
  /// Copies component's object and returns the matching component of the copy.
  template <class T>
  static T& Instantiate(const T& component, Transform* parent = nullptr);

  /// First active scene object named name (roots in order, then each root's descendants);
  /// a name with '/' is a path from a root object. Null when none.
  [[nodiscard]] static SceneObject* Find(std::string_view name);
  /// First active scene object with the tag; null when none.
  [[nodiscard]] static SceneObject* FindWithTag(std::string_view tag);
  [[nodiscard]] static std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);

  /// Only the World creates scene objects (use Create / CreateTemplate / Instantiate).
  class CreationKey {
    friend class World;
    CreationKey() = default;
  };
  SceneObject(CreationKey key, World& world, std::string name, bool is_template);
  ~SceneObject() override;

  [[nodiscard]] const std::string& Name() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  [[nodiscard]] const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// 0..31.
  [[nodiscard]] int Layer() const { return layer_; }
  /// Refused (error log) outside 0..31.
  void SetLayer(int layer);

  [[nodiscard]] bool ActiveSelf() const { return active_self_; }
  /// Active itself and every ancestor active; always false for templates.
  [[nodiscard]] bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  /// Runs the enable or disable hooks of the subtree at once (see Behaviour).
  void SetActive(bool active);

  [[nodiscard]] bool IsTemplate() const { return is_template_; }
  [[nodiscard]] bool IsPersistent() const;
  /// Keeps this object's root (and so this object) across scene loads. On a child, the
  /// whole root is kept, with a warning.
  void MarkPersistent();

  [[nodiscard]] World& GetWorld() const { return *world_; }
  [[nodiscard]] Transform& GetTransform() const { return *transform_; }

  /// Adds a component (constructed from args) and runs its Awake / OnEnable at once when the
  /// object is active. A T derived from Transform replaces the transform (see Transform).
  /// A component that destroys itself at once in those hooks is gone on return, and so is
  /// the reference: where that can happen, look it up again with GetComponent<T>().
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  /// First live component of type T (or derived); null when none.
  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const;
  /// Depth first from this object; inactive objects are skipped unless include_inactive.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
  /// This object, then its ancestors.
  template <class T>
  [[nodiscard]] T* GetComponentInParent(bool include_inactive = false) const;
  /// Every component in order, the Transform first; includes ones pending destruction.
  [[nodiscard]] std::span<const std::unique_ptr<Component>> Components() const { return components_; }
  /// The physics hooks (Behaviour::ContactHook bits) of the behaviours ever attached: none of
  /// its behaviours has a hook missing here; one destroyed may leave its bits behind.
  [[nodiscard]] std::uint8_t ContactHooks() const { return contact_hooks_; }

 private:
  friend class World;
  friend class Transform;

  /// Attaches a constructed component and runs its hooks when due.
  void Attach(std::unique_ptr<Component> component);
  void ReplaceTransform(std::unique_ptr<Transform> replacement, bool take_placement = true);
  template <class T>
  static void RecordCloner(Component& component);
  /// Instantiates component's object; returns the copy of component.
  static Component& InstantiateFor(const Component& component, Transform* parent);
  /// Depth first from this object, skipping destroyed descendants; visit returns false to
  /// end the walk. Returns false when the walk was ended.
  template <class Visit>
  bool VisitSubtree(bool include_inactive, Visit&& visit) const;

  World* world_;
  std::string name_;
  std::string tag_ = kUntagged;
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  int layer_ = 0;
  /// Position in the World's object storage (for O(1) removal).
  std::size_t storage_slot_ = 0;
  /// Bookkeeping of World::DeferActivation and of releases.
  std::uint32_t deferred_session_ = 0;
  std::uint32_t visit_epoch_ = 0;
  bool releasing_ = false;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool is_template_;
  bool persistent_ = false;
  std::uint8_t contact_hooks_ = 0;
};

// ---- templates (here, after every class of the object model is complete) --------------

template <class T>
void SceneObject::RecordCloner(Component& component) {
  if constexpr (std::is_copy_constructible_v<T>) component.clone_fn_ = &Component::CopyAs<T>;
}

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent: T must derive from Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *component;
  RecordCloner<T>(added);
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    static_cast<Behaviour&>(added).frame_hooks_ = Behaviour::FrameHooksOf<T>();
    static_cast<Behaviour&>(added).contact_hooks_ = Behaviour::ContactHooksOf<T>();
  }
  if constexpr (std::is_base_of_v<Transform, T>) {
    if (auto* existing = dynamic_cast<T*>(transform_)) return *existing;
    ReplaceTransform(std::move(component));
  } else {
    Attach(std::move(component));
  }
  return added;
}

template <class T>
T* SceneObject::GetComponent() const {
  if constexpr (std::is_same_v<T, Transform>) {
    return transform_;
  } else {
    for (const auto& component : components_) {
      if (!component->IsAlive()) continue;
      if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
  }
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (!component->IsAlive()) continue;
    if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
  }
  return found;
}

template <class Visit>
bool SceneObject::VisitSubtree(bool include_inactive, Visit&& visit) const {
  // Templates are never active in the hierarchy; their own flags stand in for it.
  const bool active = is_template_ ? active_self_ : active_in_hierarchy_;
  if (!include_inactive && !active) return true;
  if (!visit(*this)) return false;
  for (Transform* child : transform_->Children()) {
    const SceneObject& next = child->Owner();
    if (next.IsAlive() && !next.VisitSubtree(include_inactive, visit)) return false;
  }
  return true;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool include_inactive) const {
  T* found = nullptr;
  VisitSubtree(include_inactive, [&](const SceneObject& object) {
    if (found == nullptr) found = object.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool include_inactive) const {
  std::vector<T*> found;
  VisitSubtree(include_inactive, [&](const SceneObject& object) {
    for (T* match : object.GetComponents<T>()) found.push_back(match);
    return true;
  });
  return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool include_inactive) const {
  for (const Transform* at = transform_; at != nullptr; at = at->Parent()) {
    const SceneObject& object = at->Owner();
    if (!include_inactive && !object.is_template_ && !object.active_in_hierarchy_) continue;
    if (T* match = object.GetComponent<T>()) return match;
  }
  return nullptr;
}

template <class T>
T& SceneObject::Instantiate(const T& component, Transform* parent) {
  auto* copy = dynamic_cast<T*>(&InstantiateFor(component, parent));
  assert(copy != nullptr && "Instantiate: the component's Clone() made another type");
  return *copy;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool include_inactive) const {
  return owner_->GetComponentInChildren<T>(include_inactive);
}
template <class T>
T* Component::GetComponentInParent(bool include_inactive) const {
  return owner_->GetComponentInParent<T>(include_inactive);
}

}  // namespace engine
