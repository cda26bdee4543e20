/*
 * Keeps a teaching scene's table from instance id to object and turns the loader's events into
 * start-up steps. Loaded entities with a non-zero id pass through AddEntity, which may pick the
 * player's car, adjust certain assets and replace a taken id before registering. The scene-loaded
 * event then publishes the scene data, prepares teaching data, hides the aids and notifies the mod
 * manager and, last, the host. Id_To_Objs serves lookups and order_ gives passes a stable order;
 * both must hold the same ids, so change them together through Register and Unregister.
 */
#include "scene/RuntimeResources.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/framework/CtrTintColor.h"
#include "app/framework/GameContext.h"
#include "app/services/SubjectInfo.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/entities/PrefabItem.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/entities/RuntimeUtility.h"
#include "persistence/scene/PersistentScene.h"
#include "persistence/scene/RuntimeSaveLoad.h"
#include "persistence/teaching/GlobalData.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/base/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "scene/ConditionCheck.h"
#include "scene/GameManager.h"
#include "scene/GroupTrigger.h"
#include "scene/ModManager.h"
#include "scene/RuntimeEditor.h"
#include "scene/TriggerCheck.h"
#include "vehicle/CarStateInfo.h"

namespace {

constexpr std::int64_t kAssetIdBase = 20000;
constexpr std::int64_t kCarAccessory = 20019;
constexpr std::int64_t kHiddenMeshA = 20056;
constexpr std::int64_t kHiddenMeshB = 20011;

// Prefers the item the entity refers to, then one on the object itself; null when there is
// neither, which the callers use to tell polylines and other objects without an item apart.
PrefabItem* ItemOf(const engine::SceneObject& object) {
  if (const auto* entity = object.GetComponent<RuntimeEntity>(); entity != nullptr && entity->prefabItem) {
    return entity->prefabItem.Get();
  }
  return object.GetComponent<PrefabItem>();
}

bool Holds(const std::optional<RecordList<std::int32_t>>& list, std::int32_t id) {
  return list.has_value() && std::find(list->begin(), list->end(), id) != list->end();
}

}  // namespace

void RuntimeResources::Awake() {
  Instance = this;
  // Looks up Instance at call time instead of capturing this, so a call with no live registry
  // returns null.
  RuntimeContext::GetEntityByID = [](std::int32_t id, bool include_mark_destroyed) -> engine::SceneObject* {
    const RuntimeResources* registry = Instance.Get();
    return registry != nullptr ? registry->GetEntityByID(id, include_mark_destroyed) : nullptr;
  };
  scene_loaded_ = RuntimeSaveLoadScene::SceneLoaded.Add([this] { OnSceneLoaded(); });
  entity_loaded_ =
      PersistentScene::EntityLoaded.Add([this](RuntimeEntity& entity) { OnEntityLoaded(entity); });
}

void RuntimeResources::OnDestroy() {
  Id_To_Objs.clear();
  order_.clear();
  // The handlers capture this, so they have to be removed before the registry is gone.
  RuntimeSaveLoadScene::SceneLoaded.Remove(scene_loaded_);
  PersistentScene::EntityLoaded.Remove(entity_loaded_);
  TeachingData::SetInstance(nullptr);
  // A registry that has already been replaced leaves the newer one's Instance and lookup in place.
  if (Instance.Get() == this) {
    Instance = nullptr;
    RuntimeContext::GetEntityByID = nullptr;
  }
}

void RuntimeResources::Register(std::int32_t id, engine::SceneObject& object) {
  // insert_or_assign reports true just for a new id. Registering a known id therefore swaps the
  // object but keeps its place in order_, without a duplicate.
  if (Id_To_Objs.insert_or_assign(id, engine::Ref<engine::SceneObject>(&object)).second) order_.push_back(id);
}

void RuntimeResources::Unregister(std::int32_t id) {
  // Leaving here for an unknown id also guarantees that the find below succeeds; erasing end()
  // would be undefined.
  if (Id_To_Objs.erase(id) == 0) return;
  // Ids leave rarely (edits only); a linear erase keeps registration order simple.
  order_.erase(std::find(order_.begin(), order_.end(), id));
}

void RuntimeResources::AddEntity(RuntimeEntity& entity) {
  if (entity.InstanceId == 0) return;
  engine::SceneObject& object = entity.Owner();
  // PrefabId 1 stands for asset 20001, which is compared as decimal text with VehicleID. An
  // inactive object is not taken as the car.
  const std::int64_t asset_id = entity.PrefabId + kAssetIdBase;
  if (object.ActiveSelf() && GameContext::VehicleID == std::to_string(asset_id)) {
    entityCar = &entity;
    if (GameManager* manager = GameManager::Instance.Get()) manager->SetActiveCar(&object);
  }
  if (asset_id == kCarAccessory) {
    // Attaches the accessory just when the car was added before it; the lowering below happens
    // either way. Its transform hangs from the car, but as an entity it gets the car's own parent
    // and so becomes a sibling.
    if (RuntimeEntity* car = entityCar.Get()) {
      object.GetTransform().SetParent(&car->GetTransform());
      entity.SetParent(car->Parent());
    }
    engine::Transform& transform = object.GetTransform();
    transform.SetPosition(transform.Position() - engine::Vector3(0.0f, 0.05f, 0.0f));
  }
  if (asset_id == kHiddenMeshA || asset_id == kHiddenMeshB) {
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
  }
  // The newcomer gets the new id and the earlier object keeps its entry. The id is rewritten on
  // the entity, so callers must read InstanceId again afterwards.
  if (Id_To_Objs.contains(entity.InstanceId)) entity.InstanceId = RuntimeUtility::GuidToInt32();
  Register(entity.InstanceId, object);
}

void RuntimeResources::RemoveEntity(RuntimeEntity& entity) {
  if (entity.InstanceId == 0 || !Id_To_Objs.contains(entity.InstanceId)) return;
  // Works on a copy, because RemoveChild changes the entity's own child list during the loop.
  const std::vector<RuntimeEntity*> children = entity.GetChildren();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    entity.RemoveChild(*child);
    RemoveEntity(**child);
  }
  Unregister(entity.InstanceId);
}

void RuntimeResources::OnEntityLoaded(RuntimeEntity& entity) {
  if (entity.InstanceId == 0) return;
  // Has to come first: AddEntity may replace the id, and both the mirror ids and the hidden-list
  // check below use the final one.
  AddEntity(entity);
  if (PrefabItem* item = ItemOf(entity.Owner())) {
    if (item->pointType == PointType::Mirror) {
      if (CarStateInfo* facade = CarStateInfo::Instance.Get()) {
        if (item->prefabTag == "MiniMirrorL") facade->SetMiniMirrorL(entity.InstanceId);
        if (item->prefabTag == "MiniMirrorR") facade->SetMiniMirrorR(entity.InstanceId);
      }
    } else if (item->prefabTag == "StartPos") {
      item->isUsed = false;
    }
  }
  // The hidden list belongs to the scene being loaded: the host still holds the default
  // record at this point, whose list is empty.
  std::shared_ptr<GlobalData> data = RuntimeSaveLoadScene::scene_data.Shared<GlobalData>();
  // Falls back to the host's record when the loader holds none; with neither, nothing is hidden.
  if (!data) data = RuntimeEditor::scene_data;
  if (!data) return;
  engine::SceneObject& object = entity.Owner();
  if (Holds(data->school2_data.hidden_fields, entity.InstanceId) && object.ActiveSelf())
    object.SetActive(false);
}

void RuntimeResources::OnSceneLoaded() {
  // Published before anything is notified, because the host reads its sky settings from
  // scene_data.
  RuntimeEditor::scene_data = RuntimeSaveLoadScene::scene_data.Shared<GlobalData>();
  RuntimeEditor::roads_data = RuntimeSaveLoadScene::roads_data;
  if (SubjectInfo::current.subject_type != DataType::SubjectType::Subject3) LoadTeachingData();
  HideAllTriggers();
  if (ModManager* loader = ModManager::Instance.Get()) loader->NotifyOnLoaded();
  RuntimeEditor* host = RuntimeEditor::Instance.Get();
  const CarStateInfo* facade = CarStateInfo::Instance.Get();
  if (host != nullptr && facade != nullptr) {
    if (const engine::SceneObject* car = facade->SelectCar.Get()) {
      // Written here as well because CheckSelCar skips the pose when the host already has a car.
      host->carTransform.position = car->GetTransform().Position();
      host->carTransform.rotation = car->GetTransform().Rotation();
    }
  }
  if (host != nullptr) host->NotifySceneLoaded();
}

bool RuntimeResources::LoadTeachingData() {
  const std::filesystem::path file = GameContext::TeachFile;
  std::error_code error;
  // The error_code overload reports a failed file query as false instead of throwing, which leads
  // to the empty record below.
  if (!file.empty() && std::filesystem::is_regular_file(file, error)) {
    auto result = RuntimeSaveLoad::LoadDataFromFile<TeachingData>(file);
    if (result.IsError()) {
      engine::Log::Error("Deserialize Teaching Config : " + result.ErrorMessage());
      engine::Log::Error("  while reading " + file.string());
    } else {
      TeachingData::SetInstance(result.HasValue() ? std::move(result).Take() : nullptr);
      TeachingData::Instance()->ValidateOnReload();
      return true;
    }
  }
  // Reached for an empty path, a missing file and a failed read alike. Setting a new record keeps
  // data from an earlier load from lingering.
  TeachingData::SetInstance(std::make_shared<TeachingData>());
  return false;
}

void RuntimeResources::HideAllTriggers() {
  // Code called in this loop must not register or unregister ids, as changing order_ would
  // invalidate the iteration.
  for (const std::int32_t id : order_) {
    engine::SceneObject* object = Id_To_Objs.at(id).Get();
    if (object == nullptr) continue;
    PrefabItem* item = ItemOf(*object);
    if (item == nullptr) {
      // Without an item, a polyline trigger stays enabled just when its trigger_flash is set.
      if (auto* polyline = object->GetComponent<GroupTrigger>())
        polyline->SetEnabled(polyline->trigger_flash);
      continue;
    }
    if (item->prefabType == PrefabType::看点) {
      // Look points tagged MiniMirror stay active; the others are switched off as whole objects.
      if (!object->CompareTag("MiniMirror")) object->SetActive(false);
    } else if (item->prefabType == PrefabType::感应) {
      auto* renderer = object->GetComponent<engine::MeshRenderer>();
      if (renderer != nullptr) renderer->SetEnabled(false);
      if (auto* tint = object->GetComponent<CtrTintColor>()) tint->SetEnabled(true);
      if (renderer != nullptr) {
        // Assigned although the renderer is off, so the material shows if something enables the
        // renderer again.
        renderer->SetSharedMaterial(object->CompareTag("Box") ? box_trigger_mat : flash_material);
      }
    }
  }
}

void RuntimeResources::NotifyCarChanged(engine::SceneObject* car) {
  const RuntimeEntity* car_entity = car != nullptr ? car->GetComponent<RuntimeEntity>() : nullptr;
  if (car_entity == nullptr) {
    engine::Log::Warning("[NotifyCarChanged] : Select Car is Invalid!");
    return;
  }
  for (const std::int32_t id : order_) {
    engine::SceneObject* object = Id_To_Objs.at(id).Get();
    const RuntimeEntity* entity = object != nullptr ? object->GetComponent<RuntimeEntity>() : nullptr;
    // Entities without a parent, and objects that are not entities, keep their state.
    if (entity == nullptr || entity->Parent() == nullptr) continue;
    // Compares ids: with car 7 selected, children of 7 are shown and children of 9 hidden. This
    // applies to whatever parent a registered entity has, car or not.
    object->SetActive(entity->Parent()->InstanceId == car_entity->InstanceId);
  }
}

void RuntimeResources::RegisterGroupTriggers(std::span<GroupTrigger* const> triggers) {
  for (GroupTrigger* trigger : triggers) AddGroupTrigger(trigger);
}

void RuntimeResources::AddGroupTrigger(GroupTrigger* trigger) {
  // Unlike AddEntity, a taken id is not replaced: the trigger is skipped and no event is raised,
  // so passing the same trigger twice has no further effect.
  if (trigger == nullptr || !trigger->IsAlive() || Id_To_Objs.contains(trigger->InstanceId)) return;
  Register(trigger->InstanceId, trigger->Owner());
  // Raised after registering, so a listener can already find the trigger in the table.
  GroupTriggerLoaded.Raise(*trigger);
}

engine::SceneObject* RuntimeResources::GetEntityByID(std::int32_t id, bool include_mark_destroyed) const {
  const auto found = Id_To_Objs.find(id);
  if (found == Id_To_Objs.end()) return nullptr;
  engine::SceneObject* object = found->second.Get();
  // With the flag set, the object is returned even without a RuntimeSelectable; otherwise it needs
  // one that is not marked.
  if (include_mark_destroyed || object == nullptr) return object;
  const auto* selectable = object->GetComponent<RuntimeSelectable>();
  if (selectable == nullptr || selectable->m_markAsDestroyed) return nullptr;
  return object;
}

TriggerCheck* RuntimeResources::GetTriggerByID(std::int32_t id) const {
  const auto found = Id_To_Objs.find(id);
  if (found == Id_To_Objs.end()) return nullptr;
  engine::SceneObject* object = found->second.Get();
  if (object == nullptr) return nullptr;
  // A missing RuntimeSelectable does not rule the object out here, unlike in GetEntityByID without
  // the flag.
  if (const auto* selectable = object->GetComponent<RuntimeSelectable>();
      selectable != nullptr && selectable->m_markAsDestroyed) {
    return nullptr;
  }
  auto* trigger = object->GetComponent<TriggerCheck>();
  if (trigger != nullptr) trigger->UpdateBounds();
  return trigger;
}

bool RuntimeResources::GetRigidbodies(std::vector<engine::Ref<engine::Rigidbody>>& list) const {
  // clear keeps the capacity, so a caller that reuses its list avoids new allocations.
  list.clear();
  if (list.capacity() < 10) list.reserve(10);
  for (const std::int32_t id : order_) {
    const engine::SceneObject* object = Id_To_Objs.at(id).Get();
    if (object == nullptr || ItemOf(*object) == nullptr) continue;
    list.emplace_back(object->GetComponentInChildren<engine::Rigidbody>(true));
  }
  // True means that entries exist, not that a body was found: one placed object without a body
  // still gives one empty entry.
  return !list.empty();
}
