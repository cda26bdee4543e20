#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "persistence/context/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "scene/ConditionCheck.h"

namespace engine {
class ComponentFields;
}  // namespace engine

/// The trigger component every trigger object carries. The physics engine's trigger hooks
/// feed it; a trigger with a listener (a polyline's segment) hands each contact on, and
/// only the end of the chain keeps the live contact flag. Colliders whose object name
/// contains "human" are ignored.
///
/// The end of a chain counts the matching colliders inside it per segment they touch, so
/// leaving one segment while still inside another keeps the flag set.
class TriggerCheck : public ConditionCheck {
 public:
  using EnterEvent = Multicast<void(TriggerCheck&)>;

  /// Tag of the car body's colliders, and of its wheels' colliders in tyre mode.
  static constexpr std::string_view kPlayerTag = "Player";
  static constexpr std::string_view kWheelTag = "Wheel";

  /// Set in the scene editor; not used at run time.
  std::int32_t customIID = 0;
  std::int32_t customTag = 0;
  /// Raised with this trigger on every contact entry of a collider not named "human", tag
  /// or not, before the entry is handed on to the listener.
  EnterEvent OnEnterEvent;
  /// Tyre mode: count colliders tagged "Wheel" instead of "Player".
  bool 检测轮胎 = false;
  /// The live contact flag (end of a chain only).
  bool m_Trigger = false;

  TriggerCheck() = default;
  /// A copy starts with no handlers and no contacts.
  TriggerCheck(const TriggerCheck& other);

  /// How bundle templates of trigger entities name this component ("TriggerCheck") and its
  /// editor fields "customIID", "customTag" and "检测轮胎"; register it once at start-up with
  /// engine::BundleComponentRegistry::Register (include platform/bundle/ComponentFields.h).
  [[nodiscard]] static engine::ComponentFields BundleFields();

  /// Samples m_Trigger into m_GetValue.
  void Check() override;
  void Reset() override;
  void OnStart() override;

  /// Matching colliders inside this trigger (or any trigger that hands on to it), counted
  /// once per touched segment.
  [[nodiscard]] int ContactCount() const { return static_cast<int>(contacts_.size()); }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  enum class Phase { Enter, Stay, Exit };
  struct Contact {
    engine::Ref<engine::Collider> other;
    engine::Ref<TriggerCheck> via;
  };

  /// Walks the listener chain from this trigger and applies the contact at its end.
  void HandOn(engine::Collider& other, Phase phase);
  void Apply(engine::Collider& other, TriggerCheck& via, Phase phase);
  [[nodiscard]] bool Matches(const engine::Collider& other) const;
  /// Drops contacts whose collider or segment is gone (a destroyed segment hears no exit);
  /// true when any was dropped.
  bool PruneContacts();

  std::vector<Contact> contacts_;
};
