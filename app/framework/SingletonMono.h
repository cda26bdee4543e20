#pragma once

#include "app/framework/TypeFullName.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace ManagerTools {

/// Base of scene components that exist once per scene. The first access to Instance() finds
/// the component among the active scene objects, or creates an object named after T's full
/// name followed by "(S)" to hold one. Each registered instance gets Awaken() exactly once;
/// a duplicate added later stays unregistered and never gets it. The object is not kept
/// across scene loads, so the next scene gets a fresh instance. Main thread only.
template <class T>
class SingletonMono : public engine::Behaviour {
 public:
  /// The registered T, found or created on demand; needs a current World.
  [[nodiscard]] static T& Instance() {
    if (T* registered = _instance.Get()) return *registered;
    if (T* found = engine::World::Current().FindObjectOfType<T>()) {
      Register(*found);
      return *found;
    }
    engine::SceneObject& holder = engine::SceneObject::Create(TypeFullName<T>() + "(S)");
    T& created = holder.AddComponent<T>();
    // Inside a scene build the creation hook is held back; register now so Instance() never
    // hands out an instance that has not been set up.
    if (_instance.Get() != &created) Register(created);
    return created;
  }

  /// The registered T, or null when none is registered (never creates one).
  [[nodiscard]] static T* Existing() { return _instance.Get(); }

 protected:
  SingletonMono() = default;
  SingletonMono(const SingletonMono& other) = default;

  /// The derived class's set-up; called once per registered instance.
  virtual void Awaken() = 0;

  /// Creation hook: registers this component unless another instance is registered.
  void Awake() final {
    if (_instance.Get() != nullptr) return;
    Register(static_cast<T&>(*this));
  }

 private:
  static void Register(T& instance) {
    _instance = engine::Ref<T>(&instance);
    static_cast<SingletonMono&>(instance).Awaken();
  }

  static inline engine::Ref<T> _instance;
};

}  // namespace ManagerTools
