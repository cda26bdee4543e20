#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class World;

namespace detail {
/// Shared life record of one Object: what every Ref<T> to it reads. Main thread only.
struct LifeState {
  /// False from the moment destruction is requested (deferred or immediate).
  bool alive = true;
  /// False once the object's memory is released; raw pointers are dangling from then on.
  bool exists = true;
};
}  // namespace detail

/// Identity shared by scene objects and components: an instance id, a name, and a life
/// record that weak handles (Ref<T>) observe. Objects are owned by their World (scene
/// objects) or by their scene object (components); everything else holds a Ref.
///
/// Copying an Object (through a derived copy constructor, as Instantiate does) gives the
/// copy a fresh identity: a new instance id and a new life record.
class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  /// Unique within the process, never 0.
  [[nodiscard]] std::int32_t InstanceId() const { return instance_id_; }
  [[nodiscard]] virtual const std::string& Name() const = 0;
  virtual void SetName(std::string name) = 0;
  /// False once destruction was requested, even while a deferred Destroy is pending.
  [[nodiscard]] bool IsAlive() const { return life_->alive; }

  /// Destroys a scene object (with its children) or a component at the end of the frame,
  /// or after delay_s seconds of scaled time. The target reads as destroyed at once when
  /// there is no delay. Null and already destroyed targets are ignored.
  static void Destroy(Object* target, float delay_s = 0.0f);
  static void Destroy(Object& target, float delay_s = 0.0f) { Destroy(&target, delay_s); }
  /// Destroys at once, running OnDisable then OnDestroy before returning. Prefer Destroy
  /// inside hooks of the object itself.
  static void DestroyImmediate(Object* target);
  static void DestroyImmediate(Object& target) { DestroyImmediate(&target); }

  /// The life record a Ref<T> shares; never null.
  [[nodiscard]] std::shared_ptr<const detail::LifeState> Life() const { return life_; }

 protected:
  Object();
  Object(const Object& other);

 private:
  friend class World;
  friend class SceneObject;
  void MarkDead() { life_->alive = false; }
  void MarkReleased() {
    life_->alive = false;
    life_->exists = false;
  }

  std::int32_t instance_id_;
  std::shared_ptr<detail::LifeState> life_;
};

}  // namespace engine
