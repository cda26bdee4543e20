#pragma once

#include <cstdint>

#include "persistence/context/Multicast.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

/// Base of every placed object the scene addresses by its instance id (0: not registered).
/// Carries the logical deletion and hiding marks and raises the destroy protocol's events.
class RuntimeSelectable : public engine::Behaviour {
 public:
  using RuntimeSelectableEvent = Multicast<void(RuntimeSelectable&)>;

  /// Raised when `MarkAsDestroyed` changes on an object that is part of the scene file.
  static inline RuntimeSelectableEvent MarkAsDestroyedChanged;
  static inline RuntimeSelectableEvent Destroying;
  static inline RuntimeSelectableEvent Destroyed;
  /// Suppresses `Destroying` and `Destroyed` while set.
  static inline bool m_SilentMode = false;

  /// The object's id in the scene; 0 means not registered.
  std::int32_t InstanceId = 0;
  /// Free tag from the scene file; -1 means none.
  std::int32_t InstanceTag = -1;
  /// Generated at run time, not part of the scene file.
  bool DontSave = false;
  /// The object that generated this one.
  engine::Ref<engine::SceneObject> BindedTo;
  bool m_applicationQuit = false;
  bool m_markAsDestroyed = false;
  bool m_markAsHidden = false;

  [[nodiscard]] bool MarkAsHidden() const { return m_markAsHidden; }
  /// Stores the mark; true deactivates the object, false activates it. No event.
  void SetMarkAsHidden(bool hidden);
  [[nodiscard]] bool MarkAsDestroyed() const { return m_markAsDestroyed; }
  /// On a change: stores it, deactivates (true) or activates (false) the object and, unless
  /// `DontSave`, raises `MarkAsDestroyedChanged`.
  void SetMarkAsDestroyed(bool destroyed);

  static void MarkSilentMode(bool silent_mode) { m_SilentMode = silent_mode; }
  /// Raises `Destroying` unless in silent mode.
  void OnPreDestroy();
  /// Raises `Destroyed` unless in silent mode.
  void OnPostDestroy();
  /// Extra destruction work of derived types; nothing here.
  virtual void DestroyOverride() {}

 protected:
  RuntimeSelectable() = default;
  RuntimeSelectable(const RuntimeSelectable&) = default;

  /// The destroy protocol: `OnPreDestroy`, `DestroyOverride`, `OnPostDestroy`; only the
  /// override runs, and it leaves parents alone, while the application quits.
  void OnDestroy() override;
  void OnApplicationQuit() override { m_applicationQuit = true; }
};
