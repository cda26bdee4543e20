#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "persistence/context/Multicast.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class GroupTrigger;
class RuntimeEntity;
class TriggerCheck;
namespace engine {
class Material;
class Rigidbody;
}  // namespace engine

/// The registry of everything placed in a teaching scene (entities of the scene file, the
/// player's car, the polyline triggers), each under its instance id. Receives the scene
/// loader's entity-loaded and scene-loaded events, loads the teaching file, hides the
/// editing aids and hands over to the content loader and the scene host. Refers to scene
/// objects, never owns them; a destroyed object reads as absent. One per teaching scene.
class RuntimeResources : public engine::Behaviour {
 public:
  enum class State { Idle = 0, BeforeSpawn = 1, AfterSpawn = 2 };

  static inline engine::Ref<RuntimeResources> Instance;
  /// Raised once for each polyline trigger newly registered.
  static inline Multicast<void(GroupTrigger&)> GroupTriggerLoaded;

  RuntimeResources() = default;
  RuntimeResources(const RuntimeResources&) = default;

  /// Registers a placed object: id 0 is ignored, the player's car becomes the active car,
  /// a taken id is replaced by a fresh one.
  void AddEntity(RuntimeEntity& entity);
  /// Unregisters the entity, its child entities first.
  void RemoveEntity(RuntimeEntity& entity);
  /// Registers each present trigger whose id is free, raising GroupTriggerLoaded for it.
  void RegisterGroupTriggers(std::span<GroupTrigger* const> triggers);
  void AddGroupTrigger(GroupTrigger* trigger);
  /// The registered object, or none (also for a destroyed, unselectable or, unless
  /// include_mark_destroyed, marked-destroyed one).
  [[nodiscard]] engine::SceneObject* GetEntityByID(std::int32_t id, bool include_mark_destroyed) const;
  /// The trigger region of that id with fresh bounds; none for anything else.
  [[nodiscard]] TriggerCheck* GetTriggerByID(std::int32_t id) const;
  /// Fills list (cleared first) with one rigid body per registered placed object, an empty
  /// entry where it has none; true when the list is not empty.
  bool GetRigidbodies(std::vector<engine::Ref<engine::Rigidbody>>& list) const;
  /// Shows the objects attached to car, hides those attached to other cars.
  void NotifyCarChanged(engine::SceneObject* car);
  /// Reads GameContext::TeachFile into the teaching data; false (empty data) without it.
  bool LoadTeachingData();
  /// Switches the editing aids off: look points, trigger region meshes, hidden polylines.
  void HideAllTriggers();

  /// Registered ids in registration order.
  [[nodiscard]] const std::vector<std::int32_t>& RegisteredIds() const { return order_; }

  std::shared_ptr<engine::Material> flash_material;
  std::shared_ptr<engine::Material> trigger_material;
  std::shared_ptr<engine::Material> step_trigger_mat;
  std::shared_ptr<engine::Material> box_trigger_mat;
  State m_state = State::Idle;
  std::unordered_map<std::int32_t, engine::Ref<engine::SceneObject>> Id_To_Objs;
  engine::Ref<RuntimeEntity> entityCar;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnEntityLoaded(RuntimeEntity& entity);
  void OnSceneLoaded();
  void Register(std::int32_t id, engine::SceneObject& object);
  void Unregister(std::int32_t id);

  std::vector<std::int32_t> order_;
  SubscriptionId scene_loaded_;
  SubscriptionId entity_loaded_;
};
