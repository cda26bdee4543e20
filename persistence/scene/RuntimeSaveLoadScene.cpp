/*
 * Drives scene loads from file or text to the SceneLoaded event, and runs batches of material
 * requests. A load strips the version header, decodes a PersistentScene, publishes its data and
 * lets it request its objects; CompleteSceneLoad later links the parents noted on the way. A
 * material batch counts distinct answers until all keys are answered or the batch is abandoned,
 * then calls its finish callback once. State is static, so there is one current load and one
 * current batch, and starting a new one displaces the old.
 */
#include "persistence/scene/RuntimeSaveLoadScene.h"

#include "persistence/context/RuntimeContext.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/resources/AssetId.h"
#include "persistence/resources/RuntimeResourceMap.h"
#include "persistence/scene/AnswerWatchdog.h"
#include "persistence/scene/PersistentScene.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

// Answers carry the batch they belong to, so a late answer of an abandoned batch cannot be
// counted for the next one.
std::uint32_t g_material_batch = 0;
bool g_materials_pending = false;

void ClearSceneData() {
  // Drops the data of the previous scene, so that listeners do not find it after a failed load.
  RuntimeSaveLoadScene::scene_data = {};
  RuntimeSaveLoadScene::roads_data = {};
}

void FinishMaterials() {
  g_materials_pending = false;
  // The callback is moved out and the batch state reset before the call, because the callback may
  // start the next batch and set all of this anew.
  auto finish = std::move(RuntimeSaveLoadScene::materials_finished);
  RuntimeSaveLoadScene::materials_finished = nullptr;
  RuntimeSaveLoadScene::answered_materials().clear();
  if (finish) finish();
}

}  // namespace

std::vector<std::pair<engine::Ref<RuntimeEntity>, std::int32_t>>& RuntimeSaveLoadScene::pending_parents() {
  static std::vector<std::pair<engine::Ref<RuntimeEntity>, std::int32_t>> pending = [] {
    std::vector<std::pair<engine::Ref<RuntimeEntity>, std::int32_t>> list;
    list.reserve(5);
    return list;
  }();
  return pending;
}

std::set<std::int32_t>& RuntimeSaveLoadScene::answered_materials() {
  static std::set<std::int32_t> answered;
  return answered;
}

bool RuntimeSaveLoadScene::LoadSceneFromFile(const std::filesystem::path& path, bool include_selcar) {
  // With -1, ReadMembers takes the version from the record's own member unless another value has
  // been set by then.
  RuntimeSaveLoadData::SceneVersion = -1;
  ClearSceneData();
  pending_parents().clear();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    // A failed load also raises both events, so a listener that began waiting at SceneLoading gets
    // its end; only the return value tells of the failure.
    SceneLoading.Raise();
    SceneLoaded.Raise();
    return false;
  }
  const std::optional<std::string> text = RuntimeSaveLoadData::ReadAllText(path);
  if (!text) {
    // Unreadable or too large: as a missing file, with the reason already logged.
    SceneLoading.Raise();
    SceneLoaded.Raise();
    return false;
  }
  return LoadSceneFromText(*text, include_selcar);
}

bool RuntimeSaveLoadScene::LoadSceneFromText(std::string_view text, bool include_selcar) {
  SceneLoading.Raise();
  answered_materials().clear();
  pending_parents().clear();
  const DataResult<std::string> body = RuntimeSaveLoadData::StripVersionHeader(text);
  if (body.IsError()) {
    engine::Log::Error("Error in DeserializeScene : " + body.ErrorMessage());
    ClearSceneData();
    SceneLoaded.Raise();
    return false;
  }
  DataResult<std::shared_ptr<PersistentScene>> scene =
      BinarySerializer::DeserializeFromString<PersistentScene>(body.Get());
  if (scene.IsError()) {
    engine::Log::Error("Error in DeserializeScene : " + scene.ErrorMessage());
    ClearSceneData();
    SceneLoaded.Raise();
    return false;
  }
  if (!scene.HasValue()) {
    // The decoder logged why; the scene is not there, so the load did not succeed.
    ClearSceneData();
    SceneLoaded.Raise();
    return false;
  }
  const std::shared_ptr<PersistentScene> record = std::move(scene).Take();
  // Published before Deserialize, which may complete the load and raise SceneLoaded before it
  // returns.
  scene_data = record->scene_data;
  roads_data = record->roads_data;
  // The scene record may go away after this call while assets are still awaited; the waiting map
  // shares ownership of the entity records it needs. The true returned below means decoded, not
  // fully built.
  record->Deserialize(include_selcar);
  return true;
}

void RuntimeSaveLoadScene::CompleteSceneLoad() {
  // Taken first: handlers of the events below may start the next load.
  auto pending = std::move(pending_parents());
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  pending_parents().clear();
  for (auto& [entity_ref, parent_id] : pending) {
    RuntimeEntity* entity = entity_ref.Get();
    if (entity == nullptr) continue;
    engine::Transform& transform = entity->GetTransform();
    // The stored values are relative to the parent, so they are saved and set again after linking.
    // A child at (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0) thus ends at 11 on
    // the x axis of the parent's space.
    const engine::Vector3 position = transform.LocalPosition();
    const engine::Vector3 euler = transform.LocalEulerAngles();
    const engine::Vector3 scale = transform.LocalScale();
    // The lookup is a replaceable function; while it is unset, every parent counts as not found.
    engine::SceneObject* parent =
        RuntimeContext::GetEntityByID ? RuntimeContext::GetEntityByID(parent_id, false) : nullptr;
    // A parent inside the object's own subtree would make a cycle: treated as not found.
    if (parent == nullptr || !parent->IsAlive() || parent->GetTransform().IsChildOf(transform)) {
      // If A names B as parent and B names A, the first link is made and the second ends here. The
      // object stays without its new parent and the remaining links are still made.
      engine::Log::Warning(entity->Owner().Name() + " ,没有找到父物体 " + std::to_string(parent_id));
      continue;
    }
    transform.SetParent(&parent->GetTransform(), false);
    transform.SetLocalPosition(position);
    transform.SetLocalEulerAngles(euler);
    transform.SetLocalScale(scale);
    entity->SetParent(parent->GetComponent<RuntimeEntity>());
  }
  // Raised after the linking, so handlers see the finished hierarchy.
  SceneLoaded.Raise();
}

AnyObject RuntimeSaveLoadScene::LoadRoadsFromText(const std::string& text) {
  // Without a road handler the text is not decoded and the scene gets null road data; a handler
  // without a result has the same outcome.
  if (RoadLoading.Empty()) return {};
  engine::Log::Info("Road System Loading!");
  std::optional<AnyObject> record = RoadLoading.Raise(text);
  return record ? std::move(*record) : AnyObject();
}

void RuntimeSaveLoadScene::RequestMaterials(const std::set<std::int64_t>& ids, const RequestHandler& request,
                                            std::function<void()> finish) {
  // Makes answers of an unfinished earlier batch stale. Its finish callback is replaced below
  // without being called.
  ++g_material_batch;
  materials_finished = std::move(finish);
  answered_materials().clear();
  if (ids.empty()) {
    FinishMaterials();
    return;
  }
  // Ids that share an asset number fall together into one key, and the batch waits for the number
  // of distinct keys, not of ids.
  std::set<std::int32_t> keys;
  for (const std::int64_t id : ids) keys.insert(AssetId::Number(id) + AssetId::kMaterialKeyOffset);
  requested_material_count = static_cast<int>(keys.size());
  // Set before the first request, since a handler may answer at once and OnMaterialAnswer refuses
  // answers while nothing is pending.
  g_materials_pending = true;
  if (!request) {
    AbandonPendingMaterials("no request handler is set");
    return;
  }
  const std::uint32_t batch = g_material_batch;
  for (const std::int64_t id : ids) {
    // A request may have finished this batch or started another one, whose state must not be mixed
    // with the ids left here.
    if (batch != g_material_batch || !g_materials_pending) break;
    const std::int32_t key = AssetId::Number(id) + AssetId::kMaterialKeyOffset;
    request(key, key,
            [batch](std::int32_t tag, const LoadedAsset& asset) { OnMaterialAnswer(batch, tag, asset); });
  }
  if (batch == g_material_batch && g_materials_pending) {
    if (engine::World* world = engine::World::CurrentOrNull()) {
      world->Service<AnswerWatchdog>().ArmMaterials(AnswerWatchdog::TimeoutSeconds());
    }
  }
}

void RuntimeSaveLoadScene::OnMaterialAnswer(std::uint32_t batch, std::int32_t key, const LoadedAsset& asset) {
  if (batch != g_material_batch || !g_materials_pending) {
    engine::Log::Warning("Material answer " + std::to_string(key) +
                         " arrived after its batch ended; ignored");
    return;
  }
  // A repeated answer neither registers nor counts again. An answer without a material still
  // counts, so a missing asset does not hold up the batch.
  if (answered_materials().insert(key).second && asset.material) {
    RuntimeResourceMap::Instance().AddMaterial(AssetId::WithLoaderFlag(key - AssetId::kMaterialKeyOffset),
                                               asset.material);
  }
  if (static_cast<int>(answered_materials().size()) == requested_material_count) FinishMaterials();
}

bool RuntimeSaveLoadScene::MaterialsPending() {
  return g_materials_pending;
}

void RuntimeSaveLoadScene::AbandonPendingMaterials(std::string_view reason) {
  if (!g_materials_pending) return;
  // With 5 keys requested and 3 answered, this reports 2 of 5 unanswered; it must come before
  // FinishMaterials, which clears the answered set.
  engine::Log::Warning(
      "Material requests: " +
      std::to_string(requested_material_count - static_cast<int>(answered_materials().size())) + " of " +
      std::to_string(requested_material_count) + " unanswered (" + std::string(reason) +
      "); the batch finishes without them");
  FinishMaterials();
}
