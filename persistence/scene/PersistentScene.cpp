/*
 * Decodes a scene record and turns its entries into live objects, one asset answer at a time.
 * ReadMembers fills the record; Deserialize then numbers the load, repairs the asset ids, puts the
 * records to build into the waiting map and requests their assets. Each answer goes to
 * OnEntityAnswer, which copies the template, applies the record and takes it out of the map; the
 * load completes when the map is empty. Handlers may answer or start another load from inside a
 * call, so the load number is compared again after calls out.
 */
#include "persistence/scene/PersistentScene.h"

#include <charconv>

#include "persistence/context/RuntimeContext.h"
#include "persistence/entities/PrefabItem.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/resources/AssetId.h"
#include "persistence/resources/CompatUtility.h"
#include "persistence/resources/RuntimeResourceMap.h"
#include "persistence/scene/AnswerWatchdog.h"
#include "persistence/scene/RuntimeSaveLoadScene.h"
#include "persistence/scene/StoredRoadNetwork.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/serialization/SerializationSurrogates.h"
#include "persistence/teaching/GlobalData.h"
#include "persistence/teaching/SpeechUtility.h"
#include "persistence/teaching/legacy/LegacyReaders.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/render/TextMesh.h"

namespace {

// Answers carry the load they belong to, so a late answer of an abandoned load cannot build
// an object into the next scene.
std::uint32_t g_load = 0;

// Accepts the text only when the whole of it is a number: "20210400" gives 20210400, while
// "20210400b" and empty text give 0, which IsOldNestedFormat then treats as an old file.
std::int64_t ParseVersion(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

// The bound is inclusive: 20210400 is still read as nested text, 20210401 is not.
bool IsOldNestedFormat() {
  return RuntimeSaveLoadData::SceneVersion <= PersistentScene::kNestedTextVersion;
}

// Empty text and a decoded null both give a null object; a decoding error throws, which stops the
// reading of the scene.
AnyObject DecodeNestedSceneData(const std::string& text) {
  if (text.empty()) return {};
  DataResult<AnyObject> nested =
      BinarySerializer::DeserializeFromString<AnyObject>(text, LegacyReaders::School());
  if (nested.IsError()) throw SerializationError("nested scene data: " + nested.ErrorMessage());
  return nested.HasValue() ? std::move(nested).Take() : AnyObject();
}

void RegisterSceneTexts(GlobalData& data) {
  if (!data.text_speeches || data.text_speeches->empty()) return;
  SpeechUtility::MarkSenerio(Scenerio::SceneShared);
  // RecordSpeech may return another id than the stored one, so its result is written back to the
  // entry. The calls have to stay between MarkSenerio and ResetSenerio, which set and end the
  // scope they are recorded under.
  for (TextSpeech& entry : *data.text_speeches) {
    entry.id = SpeechUtility::RecordSpeech(entry.id, entry.speech, entry.description);
  }
  SpeechUtility::ResetSenerio();
}

std::int64_t WithoutLoaderFlag(std::int64_t id) {
  return id & ~AssetId::kLoaderFlag;
}

/// Applies a scene-file record to the object just built from its asset.
void ApplyRecord(PersistentEntity& record, RuntimeEntity& entity) {
  engine::SceneObject& object = entity.Owner();
  // With a car selected, objects that belong to another of the cars 1 to 9 are hidden. If
  // selcar_id is 3, a record with parentId 5 becomes invisible, while parentId 3, 0 or 12 leaves
  // it as stored; selcar_id 0 switches the filter off.
  const std::int32_t car = RuntimeContext::selcar_id;
  if (car != 0 && record.parentId >= 1 && record.parentId <= 9 && record.parentId != car)
    record.visible = false;
  // Only ever switches off: a visible record does not activate a copy whose template is inactive.
  if (!record.visible && object.ActiveSelf()) object.SetActive(false);
  object.SetName(record.name);
  engine::Transform& transform = object.GetTransform();
  // The object has no parent yet, so these values are applied at the root; CompleteSceneLoad
  // carries the same local values over when it links the parent.
  transform.SetLocalPosition(record.transform.position);
  transform.SetLocalEulerAngles(record.transform.rotation);
  transform.SetLocalScale(record.transform.scale);
  // An empty list is turned into an unset one before uvs_prefer is copied to the entity below.
  if (record.uvs_prefer.scalings && record.uvs_prefer.scalings->empty()) record.uvs_prefer.scalings.reset();
  if (record.uvs_prefer.offsets && record.uvs_prefer.offsets->empty()) record.uvs_prefer.offsets.reset();
  entity.InstanceId = record.instanceId;
  entity.InstanceTag = record.instanceTag;
  entity.PrefabId = record.prefabId;
  entity.height_offset = record.heightoffset;
  entity.uvPrefers = record.uvs_prefer;
  entity.CustomBounds = record.bounds;
  entity.CustomColor = record.color;
  if (record.text_board) {
    if (auto* text = object.GetComponent<engine::TextMesh>()) text->SetText(record.name);
  }
  const auto* item = object.GetComponent<PrefabItem>();
  if (item != nullptr && !item->uvMaterials.empty()) {
    // Sized like the item's list and filled with null, so that each material keeps its index even
    // when slots before it are empty.
    entity.uvMaterials.assign(item->uvMaterials.size(), nullptr);
    for (std::size_t i = 0; i < item->uvMaterials.size(); ++i) {
      if (item->uvMaterials[i]) entity.uvMaterials[i] = item->uvMaterials[i]->material;
    }
  }
  entity.LoadFromEntity(record);
}

// Callers must erase their own record from the waiting map first, or the last answer would not
// complete the load.
void FinishIfComplete() {
  if (!PersistentScene::loading_entites().empty()) return;
  RuntimeSaveLoadScene::CompleteSceneLoad();
}

}  // namespace

void InstallSceneReaders() {
  SerializationSurrogates::SetLegacySceneReaders(TypeOf<PersistentScene>(), LegacyReaders::School());
  static_cast<void>(TypeOf<GlobalData>());
}

std::unordered_map<std::int32_t, std::shared_ptr<PersistentEntity>>& PersistentScene::loading_entites() {
  static std::unordered_map<std::int32_t, std::shared_ptr<PersistentEntity>> waiting;
  return waiting;
}

std::unordered_set<std::int32_t>& PersistentScene::loaded_prefabs() {
  static std::unordered_set<std::int32_t> registered;
  return registered;
}

std::uint32_t PersistentScene::CurrentLoad() {
  return g_load;
}

// ---- reading --------------------------------------------------------------------------------

void PersistentScene::ReadMembers(MemberReader& members) {
  // The version is fetched ahead of the loop because roads_data and scene_data are decoded
  // differently by version, and they may be stored before it. A SceneVersion other than -1 is
  // already known and is kept.
  if (RuntimeSaveLoadData::SceneVersion == -1 && members.Has("version")) {
    version = members.Get<std::string>("version");
    RuntimeSaveLoadData::SceneVersion = ParseVersion(version);
  }
  for (std::size_t i = 0; i < members.Count(); ++i) {
    const std::string_view name = members.NameAt(i);
    if (name == "version") {
      version = members.GetAt<std::string>(i);
    } else if (name == "mobile_compat") {
      mobile_compat = members.GetAt<bool>(i);
    } else if (name == "entities") {
      entities = members.GetAt<std::vector<std::shared_ptr<PersistentEntity>>>(i);
    } else if (name == "roads_data") {
      if (IsOldNestedFormat()) {
        const auto text = members.GetAt<std::string>(i);
        roads_data = text.empty() ? AnyObject() : RuntimeSaveLoadScene::LoadRoadsFromText(text);
      } else {
        StoredRoadNetwork stored = members.GetAt<StoredRoadNetwork>(i);
        if (!stored.unread_type.empty()) {
          engine::Log::Warning("Scene file: road network of type " + stored.unread_type +
                               " is not registered; the scene loads without it");
        }
        roads_data = std::move(stored.record);
      }
    } else if (name == "scene_data") {
      scene_data = IsOldNestedFormat() ? DecodeNestedSceneData(members.GetAt<std::string>(i))
                                       : members.GetAt<AnyObject>(i);
    }
  }
  // Null global data is accepted and ends the reading here; data of any other type than GlobalData
  // is an error.
  if (scene_data.IsNull()) return;
  GlobalData* global = scene_data.AsMutable<GlobalData>();
  if (global == nullptr) {
    throw SerializationError("scene_data holds a " + std::string(scene_data.TypeName()) + ", not a " +
                             TypeOf<GlobalData>().full_name);
  }
  RegisterSceneTexts(*global);
}

void PersistentScene::WriteMembers(MemberStore& store) const {
  store.Add("version", version);
  store.Add("entities", entities);
  store.Add("scene_data", scene_data);
  store.Add("roads_data", roads_data);
  store.Add("mobile_compat", mobile_compat);
}

// ---- building ---------------------------------------------------------------------------------

void PersistentScene::Deserialize(bool include_selcar) {
  // Counted up before the early returns, so even an empty scene makes answers of the previous load
  // stale.
  const std::uint32_t load = ++g_load;
  if (entities.empty()) {
    RuntimeSaveLoadScene::CompleteSceneLoad();
    return;
  }
  engine::Log::Info("Last Saved Scene Version = " + std::to_string(RuntimeSaveLoadData::SceneVersion));
  RuntimeResourceMap::Instance().Init();
  // Emptied with the registry: an asset met in an earlier scene must be registered again.
  loaded_prefabs().clear();
  // Has to run before the loop below, since GetRealAssetId works with the repair rules read here.
  LoadResourceMapping(mobile_compat);
  loading_entites().clear();

  std::vector<std::shared_ptr<PersistentEntity>> to_build;
  for (const auto& record : entities) {
    if (record == nullptr) continue;
    // The repaired id replaces the stored one in the record, so the request key, the registry
    // entry and the built entity agree on it.
    record->prefabId = CompatUtility::GetRealAssetId(record->prefabId, AssetType::Prefab);
    const std::int32_t number = AssetId::Number(record->prefabId);
    // Both conditions must hold. Asset 42 with instance id 1007 is built in any case; asset 42
    // with instance id 42, or asset 3 with whatever instance id, is built only if include_selcar
    // is set and the record is visible.
    const bool placed_asset = number > 10 && number != record->instanceId;
    if (!placed_asset && !(include_selcar && record->visible)) continue;
    // The instance id is the tag that leads an answer back to its record, so it must be unique;
    // the first record in file order keeps it.
    if (!loading_entites().emplace(record->instanceId, record).second) {
      engine::Log::Warning("Scene file: instance id " + std::to_string(record->instanceId) + " ('" +
                           record->name + "') is used twice; the later object is skipped");
      continue;
    }
    to_build.push_back(record);
  }
  if (to_build.empty()) {
    RuntimeSaveLoadScene::CompleteSceneLoad();
    return;
  }
  // Without a handler no answer could ever come, so the waiting records are logged and the load
  // ends at once.
  if (RuntimeSaveLoadScene::RequestAssetEvent.Empty()) {
    AbandonPendingEntities("no asset request handler is set");
    return;
  }
  // Walks the separate list and not the waiting map, because an answer given inside Raise erases
  // entries from that map.
  for (const auto& record : to_build) {
    // A handler may complete (or abandon) the load from inside a request.
    if (load != g_load || !loading_entites().contains(record->instanceId)) continue;
    // Objects that share an asset send the same key; the instance id passed beside it tells their
    // answers apart.
    const std::int32_t key = AssetId::Number(record->prefabId) + AssetId::kPrefabKeyOffset;
    RuntimeSaveLoadScene::RequestAssetEvent.Raise(
        key, record->instanceId,
        [load](std::int32_t tag, const LoadedAsset& asset) { OnEntityAnswer(load, tag, asset); });
  }
  // Armed only if something is still waiting after all requests. When there is no current World,
  // no deadline is set and the load waits for its answers alone.
  if (load == g_load && !loading_entites().empty()) {
    if (engine::World* world = engine::World::CurrentOrNull()) {
      world->Service<AnswerWatchdog>().ArmEntities(AnswerWatchdog::TimeoutSeconds());
    }
  }
}

// Refuses answers of older loads and also second answers for one tag, since the first removed its
// record from the map.
void PersistentScene::OnEntityAnswer(std::uint32_t load, std::int32_t tag, const LoadedAsset& asset) {
  const auto found = loading_entites().find(tag);
  if (load != g_load || found == loading_entites().end()) {
    engine::Log::Warning("[OnEntityLoaded] : entity not in request queue!");
    return;
  }
  // This copy of the pointer keeps the record alive if a handler of EntityLoaded clears the
  // waiting map.
  const std::shared_ptr<PersistentEntity> record = found->second;
  engine::SceneObject* prefab = asset.prefab.Get();
  // A missing asset costs only its own object: the record is dropped and the load can still
  // complete.
  if (prefab == nullptr) {
    loading_entites().erase(found);
    engine::Log::Warning("Result Prefab is Null Id = " + std::to_string(WithoutLoaderFlag(record->prefabId)));
    FinishIfComplete();
    return;
  }
  // Many records may use one template; it is registered with the first of them in each load.
  if (loaded_prefabs().insert(prefab->InstanceId()).second) {
    RuntimeResourceMap::Instance().AddPrefab(record->prefabId, *prefab);
  }
  engine::SceneObject& copy = engine::SceneObject::Instantiate(*prefab, nullptr);
  RuntimeEntity* entity = copy.GetComponent<RuntimeEntity>();
  if (entity == nullptr) entity = &copy.AddComponent<RuntimeEntity>();
  ApplyRecord(*record, *entity);
  EntityLoaded.Raise(*entity);
  // The parent may not be built yet, so the link is only noted here and made in CompleteSceneLoad.
  // A parentId of 0 means no parent.
  if (record->parentId != 0 && load == g_load) {
    RuntimeSaveLoadScene::pending_parents().emplace_back(entity, record->parentId);
  }
  // An EntityLoaded handler may have started a new load; the waiting map then belongs to that one
  // and must not be touched.
  if (load != g_load) return;
  // The record stays in the map until its object is finished, so a nested answer cannot complete
  // the load too early.
  loading_entites().erase(tag);
  FinishIfComplete();
}

void PersistentScene::AbandonPendingEntities(std::string_view reason) {
  auto& waiting = loading_entites();
  if (waiting.empty()) return;
  for (const auto& [id, record] : waiting) {
    engine::Log::Warning("Scene load: object " + std::to_string(id) + " ('" + record->name + "', asset " +
                         std::to_string(AssetId::Number(record->prefabId)) +
                         ") skipped: " + std::string(reason));
  }
  // Emptied before completion, because a SceneLoaded handler may start a load that fills the map
  // again. The load number does not change here; late answers are refused because their tags are
  // gone.
  waiting.clear();
  RuntimeSaveLoadScene::CompleteSceneLoad();
}
