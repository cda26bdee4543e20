#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class Behaviour;
class CloneMap;
class SceneObject;
class Transform;

/// A part of a scene object, owned by it. Derive from Behaviour for lifecycle hooks and an
/// enabled flag; plain components are data only.
///
/// Instantiate copies a component through Clone(). The default Clone() uses the component's
/// copy constructor (recorded by AddComponent<T> when T is copy-constructible), so a
/// component whose fields copy correctly needs nothing more; one that owns resources
/// overrides Clone(). References from a copied component into the copied tree are redirected
/// to the copies in RemapReferences().
class Component : public Object {
 public:
  ~Component() override;

  /// The object this component belongs to (valid while the component exists).
  [[nodiscard]] SceneObject& Owner() const { return *owner_; }
  [[nodiscard]] Transform& GetTransform() const;
  /// The owner's name (a component has no name of its own).
  [[nodiscard]] const std::string& Name() const override;
  void SetName(std::string name) override;
  [[nodiscard]] const std::string& Tag() const;
  [[nodiscard]] bool CompareTag(std::string_view tag) const;

  /// First live component of type T (or derived) on the owner; null when none. These
  /// lookups walk the owner's tree, so they are defined in SceneObject.h after both
  /// classes: include that header where they are called.
  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  [[nodiscard]] T* GetComponentInParent(bool include_inactive = false) const;

  /// An unattached copy of this component's fields, for Instantiate; null (with an error
  /// log) when the type cannot be copied.
  [[nodiscard]] virtual std::unique_ptr<Component> Clone() const;
  /// After Instantiate: redirect handles into the original tree to the copies
  /// (map.Remap(handle)). The default does nothing.
  virtual void RemapReferences(const CloneMap& map) { (void)map; }

  /// This component as a Behaviour, or null (cheaper than a dynamic_cast).
  [[nodiscard]] virtual Behaviour* AsBehaviour() { return nullptr; }

 protected:
  Component() = default;
  /// Copies the fields of other; the copy has its own identity and no owner.
  Component(const Component& other) : Object(other), clone_fn_(other.clone_fn_) {}
  /// Tells the owner's world that a setting a drawing walk reads changed (none before the
  /// component is attached).
  void NoteSceneChange() const;

 private:
  friend class SceneObject;
  friend class World;
  using CloneFn = std::unique_ptr<Component> (*)(const Component&);

  template <class T>
  static std::unique_ptr<Component> CopyAs(const Component& original) {
    return std::make_unique<T>(static_cast<const T&>(original));
  }

  SceneObject* owner_ = nullptr;
  CloneFn clone_fn_ = nullptr;
};

}  // namespace engine
