/*
 * Creates the triggers and decals stored with a scene and hands its road network to registered
 * hooks. NotifyOnLoaded is the entry: with roads it queues the road step and then LoadOtherMods
 * for ProcessActions to run on later frames, without them it calls LoadOtherMods at once.
 * LoadOtherMods sends each design entry to LoadTriggers or LoadDecals by type. Input comes from
 * RuntimeEditor's static records, and loaded atlases stay in decal_atlases for later decals.
 */
#include "scene/ModManager.h"

#include <string_view>
#include <utility>

#include "app/framework/GameContext.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/serialization/Codec.h"
#include "persistence/teaching/GlobalData.h"
#include "persistence/teaching/ObjectSequence.h"
#include "platform/base/Log.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "scene/DecalAtlas.h"
#include "scene/DecalBuilder.h"
#include "scene/DecalData.h"
#include "scene/GroupTrigger.h"
#include "scene/GroupTriggerSelectable.h"
#include "scene/RuntimeDecal.h"
#include "scene/RuntimeEditor.h"
#include "scene/RuntimeResources.h"
#include "scene/SceneBundles.h"
#include "scene/TriggerData.h"

namespace {

constexpr std::string_view kLoadingDecalsAndTriggers = "正在加载贴花和触发器……";
constexpr std::string_view kLoadingDecals = "正在加载贴花……";

// When the parent reference is empty or its object is gone, the new object is created without a
// parent.
engine::SceneObject& CreateUnder(std::string name, const engine::Ref<engine::Transform>& parent) {
  if (engine::Transform* node = parent.Get()) return engine::SceneObject::Create(std::move(name), *node);
  return engine::SceneObject::Create(std::move(name));
}

}  // namespace

// SequenceLock and action_queue are not copied here, so a copy takes over settings but no pending
// work.
ModManager::ModManager(const ModManager& other)
    : engine::Behaviour(other),
      decal_atlases(other.decal_atlases),
      atlas_names(other.atlas_names),
      decals_parent(other.decals_parent),
      triggers_parent(other.triggers_parent),
      road_materials(other.road_materials),
      decal_material(other.decal_material),
      loading_text(other.loading_text) {}

void ModManager::Awake() {
  // The design records are read from the scene file as System.Object entries: make their
  // stored names known before any scene is read.
  (void)TypeOf<TriggerData>();
  (void)TypeOf<DecalData>();
  if (road_hooks.setup) road_hooks.setup(*this);
  Instance = this;
}

void ModManager::OnDestroy() {
  if (road_hooks.teardown) road_hooks.teardown();
  // Cleared only while it still points here, so a newer manager that has taken the slot keeps it.
  if (Instance.Get() == this) Instance = nullptr;
}

bool ModManager::HasDesignData() {
  const auto& data = RuntimeEditor::scene_data;
  return data && data->design_datas.has_value() && !data->design_datas->empty();
}

void ModManager::NotifyOnLoaded() {
  // Either record is enough to go on; the loading line stays untouched when both are missing.
  if (!RuntimeEditor::scene_data && RuntimeEditor::roads_data.IsNull()) return;
  ShowLoadingLine(true);
  if (!RuntimeEditor::roads_data.IsNull()) {
    // Queue order is run order: roads come first, triggers and decals after them.
    QueueAction({}, [this](const std::any& data) { RunLoadRoads(data); });
    QueueAction({}, [this](const std::any& data) { LoadOtherMods(data); });
    StartRoutine("ProcessActions", ProcessActions());
  } else {
    LoadOtherMods({});
  }
  // With roads this runs before the queued steps, which wait at least a frame and set their own
  // text later.
  SetLoadingText("");
}

// Queue everything before ProcessActions starts, as that routine keeps SequenceLock until the
// queue is empty.
void ModManager::QueueAction(std::any data, ParamedAction::Action action) {
  const std::lock_guard lock(SequenceLock);
  action_queue.emplace_back(std::move(data), std::move(action));
}

engine::Routine ModManager::ProcessActions() {
  // Held across frames; the routine's end (or its owner's destruction) releases it.
  std::unique_lock lock(SequenceLock);
  while (!action_queue.empty()) {
    ParamedAction next = std::move(action_queue.front());
    action_queue.pop_front();
    // The frame between actions lets the screen update before the next long step. Two queued
    // actions thus take two waits.
    co_await engine::Wait::NextFrame();
    next.Invoke();
  }
}

void ModManager::RunLoadRoads(const std::any& param) {
  (void)param;
  if (road_hooks.load) {
    road_hooks.load(*this);
  } else {
    engine::Log::Warning(
        "the scene stores a road network, which is not loaded: no road library is registered");
  }
  // The text announces what follows, so it is set only when there are design entries to load.
  if (HasDesignData()) SetLoadingText(std::string(kLoadingDecalsAndTriggers));
}

void ModManager::LoadOtherMods(const std::any& param) {
  (void)param;
  if (const auto& data = RuntimeEditor::scene_data; data && data->design_datas) {
    // A copy: building may not touch the list, but the host's record could be replaced.
    const RecordList<DesignData> entries = *data->design_datas;
    for (const DesignData& entry : entries) {
      if (entry.type == DesignType::Trigger) LoadTriggers(entry.type, &entry.datas);
      if (entry.type == DesignType::Decal) LoadDecals(entry.type, &entry.datas);
    }
  }
  SetLoadingText("");
  ShowLoadingLine(false);
}

void ModManager::LoadTriggers(DesignType type, const ObjectSequence* datas) {
  (void)type;
  // Returning here also means that an empty entry registers nothing.
  if (datas == nullptr || datas->empty()) return;
  const auto records = RecordsOf<TriggerData>(*datas);
  int boundaries = 0;
  int walls = 0;
  int centre_lines = 0;
  int edge_lines = 0;
  std::vector<GroupTrigger*> triggers;
  triggers.reserve(records.size());
  const int trigger_layer = engine::LayerMask::NameToLayer("TeachTrigger");
  const int wall_layer = engine::LayerMask::NameToLayer("Boundry");
  for (std::size_t i = 0; i < records.size(); ++i) {
    const TriggerData& record = *records[i];
    engine::SceneObject& object = CreateUnder("边界" + std::to_string(i + 1), triggers_parent);
    object.GetTransform().SetLocalPosition(engine::Vector3::kZero);
    GroupTrigger& trigger = GroupTrigger::AddTo(object);
    trigger.InstanceId = record.instance_id;
    trigger.usage_tag = record.usage_tag;
    const int layer = record.usage_tag == GroupTrigger::kCollisionBoundary ? wall_layer : trigger_layer;
    // A negative value means the project defines no layer of that name; the object then keeps the
    // layer it has.
    if (layer >= 0) object.SetLayer(layer);
    // The lookup uses the base class, so an identity of either kind already on the object prevents
    // a second one.
    if (object.GetComponent<RuntimeSelectable>() == nullptr) {
      object.AddComponent<GroupTriggerSelectable>().InstanceId = record.instance_id;
    }
    // Each kind is numbered on its own from 0, in record order. The default branch covers
    // collision boundaries and also values outside 0 to 3.
    switch (record.usage_tag) {
      case GroupTrigger::kTriggerBoundary:
        object.SetName("触发边界" + std::to_string(boundaries++));
        break;
      case GroupTrigger::kRoadCentreLine:
        object.SetName("道路中线" + std::to_string(centre_lines++));
        break;
      case GroupTrigger::kRoadEdgeLine:
        object.SetName("道路边线" + std::to_string(edge_lines++));
        break;
      default:
        object.SetName("碰撞边界" + std::to_string(walls++));
        break;
    }
    trigger.height = record.height;
    trigger.width = record.width;
    trigger.color = record.color;
    const std::vector<engine::Vector3> none;
    // Last of the settings, because the segments are built here from the values above. A record
    // without points passes an empty list and gets neither segments nor a mesh.
    trigger.SetPoints(record.points ? *record.points : none, true);
    triggers.push_back(&trigger);
  }
  // Registered in one call once the whole list is built, so the registry does not see half-filled
  // triggers.
  if (RuntimeResources* registry = RuntimeResources::Instance.Get())
    registry->RegisterGroupTriggers(triggers);
}

std::shared_ptr<DecalAtlas> ModManager::AtlasAt(int index) {
  // Indexes come from the scene file: one outside the atlas table leaves the decal off.
  if (index < 0 || static_cast<std::size_t>(index) >= decal_atlases.size() ||
      static_cast<std::size_t>(index) >= atlas_names.size()) {
    return nullptr;
  }
  // A reference into the table, so an atlas loaded below is kept and the next decal with the same
  // index reuses it. A null slot is tried again on the next request.
  std::shared_ptr<DecalAtlas>& slot = decal_atlases[static_cast<std::size_t>(index)];
  if (!slot && SceneBundles::IsLive(GameContext::levels_ab)) {
    slot = SceneBundles::LoadAtlas(*GameContext::levels_ab, atlas_names[static_cast<std::size_t>(index)]);
  }
  return slot;
}

void ModManager::LoadDecals(DesignType type, const ObjectSequence* datas) {
  (void)type;
  if (datas == nullptr || datas->empty()) return;
  SetLoadingText(std::string(kLoadingDecals));
  const auto records = RecordsOf<DecalData>(*datas);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const DecalData& record = *records[i];
    engine::SceneObject& object = CreateUnder("贴花" + std::to_string(i + 1), decals_parent);
    engine::Transform& transform = object.GetTransform();
    // Position and rotation are in world space while the scale is relative to the parent.
    transform.SetPosition(record.position);
    transform.SetLocalScale(record.lcalscale);
    transform.SetRotation(record.rotation);
    RuntimeDecal& decal = object.AddComponent<RuntimeDecal>();
    decal.atlas_index = record.atlas_index;
    decal.sprite_index = record.sprite_index;
    decal.affectedLayers = RuntimeContext::ground_layer;
    if (const std::shared_ptr<DecalAtlas> atlas = AtlasAt(record.atlas_index)) {
      // The material is made once per atlas and shared by its decals. It is a copy of
      // decal_material, so setting the texture leaves the template unchanged.
      if (!atlas->material) {
        auto material = decal_material ? std::make_shared<engine::Material>(*decal_material)
                                       : std::make_shared<engine::Material>();
        if (const auto first = atlas->GetSprite(0)) material->SetMainTexture(first->Texture());
        atlas->material = std::move(material);
      }
      decal.material = atlas->material;
      decal.sprite = atlas->GetSprite(record.sprite_index);
    } else {
      engine::Log::Warning(object.Name() + ": no decal atlas " + std::to_string(record.atlas_index) +
                           "; the decal stays off");
    }
    // Called after the transform, layers, material and sprite are set, since the build works from
    // them; decals without an atlas pass through here too.
    DecalBuilder::BuildAndSetDirty(decal, true);
  }
}

void ModManager::SetLoadingText(const std::string& text) {
  // The text line is optional: with none assigned, loading goes on silently.
  if (engine::Text* line = loading_text.Get()) line->SetText(text);
}

void ModManager::ShowLoadingLine(bool show) {
  if (engine::Text* line = loading_text.Get()) line->Owner().SetActive(show);
}
