#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"
#include "platform/core/Time.h"
#include "platform/core/Wait.h"

namespace engine {

class Collider;
struct Collision;

/// A component with an enabled flag and lifecycle hooks, called by the World:
/// - Awake: once, when the object is first active in the hierarchy (at once when added to an
///   already active object), whether or not the behaviour is enabled;
/// - OnEnable: each time it becomes enabled while its object is active;
/// - Start: once, before its first FixedUpdate or Update (frame stage 2 or 4);
/// - FixedUpdate, Update, LateUpdate: each fixed step / frame while enabled and active;
/// - OnDisable: each time it stops being enabled-and-active (also before destruction);
/// - OnDestroy: once at destruction, when Awake ran.
/// Deactivating the object disables the behaviour and stops its routines; reactivating it
/// enables it again. Disabling only the behaviour (SetEnabled(false)) keeps routines running.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  [[nodiscard]] bool Enabled() const { return enabled_; }
  /// Runs OnEnable / OnDisable at once when the object is active.
  void SetEnabled(bool enabled);
  /// True between OnEnable and OnDisable: enabled, object active, not destroyed.
  [[nodiscard]] bool IsActiveAndEnabled() const { return enable_state_ && IsAlive(); }

  /// Runs routine at once up to its first wait. Refused (warning, none handle) while the
  /// object is inactive or the behaviour destroyed. The handle is none also when the
  /// routine ended within its first run.
  RoutineHandle StartRoutine(Routine routine);
  /// As StartRoutine, under a name for StopRoutine(name).
  RoutineHandle StartRoutine(std::string_view name, Routine routine);
  void StopRoutine(std::string_view name);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  [[nodiscard]] bool IsRoutineRunning(RoutineHandle handle) const;

  /// Calls call after delay_s seconds of scaled time, in stage 6 (see DelayedCalls).
  void Invoke(std::string name, float delay_s, std::function<void()> call);
  /// As Invoke, then again every rate_s seconds until cancelled (rate_s <= 0: once).
  void InvokeRepeating(std::string name, float delay_s, float rate_s, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  [[nodiscard]] bool IsInvoking(std::string_view name) const;
  [[nodiscard]] bool IsInvoking() const;

  // Physics hooks, called by the physics module after a fixed step.
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

  // Application hooks (World::NotifyApplicationPause / Focus / Quit).
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}

  [[nodiscard]] Behaviour* AsBehaviour() override { return this; }

  /// The per-frame hooks, as bits of FrameHooksOf.
  enum FrameHook : std::uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kAllFrameHooks = 7,
  };
  /// The frame hooks class T overrides (or may: any it redeclares counts), so that the
  /// frame loop passes over the behaviours that have nothing to do in a pass.
  template <class T>
  [[nodiscard]] static constexpr std::uint8_t FrameHooksOf();

  /// The physics hooks, as bits of ContactHooksOf.
  enum ContactHook : std::uint8_t {
    kTriggerEnterHook = 1,
    kTriggerStayHook = 2,
    kTriggerExitHook = 4,
    kCollisionEnterHook = 8,
    kCollisionStayHook = 16,
    kCollisionExitHook = 32,
    kAllContactHooks = 63,
  };
  /// The physics hooks class T overrides (as FrameHooksOf), so that the physics module
  /// neither keeps pairs nor calls hooks that nobody hears.
  template <class T>
  [[nodiscard]] static constexpr std::uint8_t ContactHooksOf();
  [[nodiscard]] std::uint8_t ContactHooks() const { return contact_hooks_; }

 protected:
  Behaviour() = default;
  /// Copies the enabled flag; lifecycle state, routines and delayed calls are not copied.
  Behaviour(const Behaviour& other)
      : Component(other),
        enabled_(other.enabled_),
        frame_hooks_(other.frame_hooks_),
        contact_hooks_(other.contact_hooks_) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class RoutineScheduler;
  friend class DelayedCalls;
  friend class SceneObject;

  bool enabled_ = true;
  /// Unknown for a component attached without its type: every hook may do something.
  std::uint8_t frame_hooks_ = kAllFrameHooks;
  std::uint8_t contact_hooks_ = kAllContactHooks;
  bool awoken_ = false;
  /// OnEnable ran and OnDisable has not since.
  bool enable_state_ = false;
  bool started_ = false;
  int update_slot_ = -1;
  int start_slot_ = -1;
  int routine_count_ = 0;
  int delayed_call_count_ = 0;
};

template <class T>
constexpr std::uint8_t Behaviour::FrameHooksOf() {
  // A hook T leaves alone is found here, as a member of Behaviour; one that T or a class
  // between redeclares has another type or cannot be named from here.
  std::uint8_t hooks = 0;
  if (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>; })
    hooks |= kFixedUpdateHook;
  if (!requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; })
    hooks |= kUpdateHook;
  if (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; })
    hooks |= kLateUpdateHook;
  return hooks;
}

template <class T>
constexpr std::uint8_t Behaviour::ContactHooksOf() {
  using TriggerHook = void (Behaviour::*)(Collider&);
  using CollisionHook = void (Behaviour::*)(const Collision&);
  std::uint8_t hooks = 0;
  if (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>; })
    hooks |= kTriggerEnterHook;
  if (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>; })
    hooks |= kTriggerStayHook;
  if (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>; })
    hooks |= kTriggerExitHook;
  if (!requires { requires std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook>; })
    hooks |= kCollisionEnterHook;
  if (!requires { requires std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook>; })
    hooks |= kCollisionStayHook;
  if (!requires { requires std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>; })
    hooks |= kCollisionExitHook;
  return hooks;
}

}  // namespace engine
