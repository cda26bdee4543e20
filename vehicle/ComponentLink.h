#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

/// A weak link to a component through one of its interfaces: reads as null once the
/// component is destroyed, like a Ref.
template <class Interface>
class ComponentLink {
 public:
  ComponentLink() = default;
  /// Links to component when it implements Interface; null otherwise.
  explicit ComponentLink(engine::Component* component)
      : component_(component), link_(dynamic_cast<Interface*>(component)) {
    if (link_ == nullptr) component_.Reset();
  }

  /// The first live component of object implementing Interface, or a null link.
  [[nodiscard]] static ComponentLink FindOn(const engine::SceneObject& object) {
    for (const auto& component : object.Components()) {
      if (!component->IsAlive()) continue;
      if (dynamic_cast<Interface*>(component.get()) != nullptr) return ComponentLink(component.get());
    }
    return {};
  }

  [[nodiscard]] Interface* Get() const { return component_ ? link_ : nullptr; }
  [[nodiscard]] engine::Component* GetComponent() const { return component_.Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  Interface* operator->() const { return Get(); }

 private:
  engine::Ref<engine::Component> component_;
  Interface* link_ = nullptr;
};
