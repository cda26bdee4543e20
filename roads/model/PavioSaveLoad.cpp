/*
 * Decodes saved road text into a RoadSystem record and turns the record held in
 * RuntimeEditor::roads_data into live roads, crossings and lines under the PavioSystem root.
 * Control runs from RunLoadRoads to LoadRoadSystem, which makes the root, gathers the material ids
 * and requests them; the finish callback LoadRoadSysNow then builds and asks for the bake. The
 * root must exist before the ids are gathered and before anything is built. The steps share global
 * flags on PavioSystem and EditorState that change how sections react while they are filled.
 */
#include "roads/model/PavioSaveLoad.h"

#include <set>
#include <string>

#include "persistence/scene/RuntimeSaveLoadScene.h"
#include "persistence/serialization/BinarySerializer.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/UpdateFlag.h"
#include "roads/model/XPageManager.h"
#include "roads/records/RoadSystem.h"
#include "scene/GameManager.h"
#include "scene/RuntimeEditor.h"

namespace {

// Gives null both when there is no road data and when the data is of another type, so callers must
// check. LoadRoadSysNow calls it again rather than keep a pointer across the material request, and
// so builds whatever record is held at that moment.
const RoadSystem* SceneNetwork() {
  return RuntimeEditor::roads_data.As<RoadSystem>();
}

// Id 0 stands for no material and is dropped. Duplicates are kept here and merged later by the set
// in LoadRoadSystem.
void AddMaterial(std::vector<std::int64_t>& ids, std::int64_t id) {
  if (id != 0) ids.push_back(id);
}

void AddMaterial(std::vector<std::int64_t>& ids, const RoadMaterial& material) {
  AddMaterial(ids, material.material_id);
}

}  // namespace

AnyObject PavioSaveLoad::DeserializeRoads(const std::string& text) {
  std::shared_ptr<RoadSystem> record = ParseRoadSystem(text);
  return record ? AnyObject::Share(std::move(record)) : AnyObject();
}

std::shared_ptr<RoadSystem> PavioSaveLoad::ParseRoadSystem(const std::string& text) {
  auto result = BinarySerializer::DeserializeFromString<RoadSystem>(text);
  // Just this branch writes to the log; a result without a value and a null record both end in a
  // silent null.
  if (result.IsError()) {
    engine::Log::Error("Deserialize Error : " + result.ErrorMessage() + "-");
    return nullptr;
  }
  if (!result.HasValue()) return nullptr;
  std::shared_ptr<RoadSystem> record = std::move(result).Take();
  if (record == nullptr) return nullptr;
  engine::Log::Info("road_system deserilized ! road count = " + std::to_string(record->road_list.size()));
  return record;
}

void PavioSaveLoad::RunLoadRoads() {
  if (RuntimeEditor::roads_data.IsNull()) return;
  // While this is set, PavioSection::RefreshStraightCorner computes no automatic indents, so the
  // stored corner indents are not overwritten during the load.
  PavioSystem::startup_loading = true;
  LoadRoadSystem(false);
  PavioSystem::startup_loading = false;
  // Cleared last because the bake at the end of the load raises it again; a freshly loaded network
  // counts as unchanged.
  PavioSystem::data_dirty = false;
}

void PavioSaveLoad::LoadRoadSystem(bool ignore_build) {
  const RoadSystem* record = SceneNetwork();
  if (record == nullptr) {
    // No data at all is normal and stays silent; data of a foreign type is worth a warning.
    if (!RuntimeEditor::roads_data.IsNull()) {
      engine::Log::Warning("Road network: the scene's road data is a " +
                           std::string(RuntimeEditor::roads_data.TypeName()) +
                           ", not a road system; nothing is built");
    }
    return;
  }
  if (!record->HasContents()) return;
  if (PavioSystem::Instance() == nullptr) {
    // The flag is wrapped around StartContext alone and goes back to false, not to its earlier
    // value. When a root already exists it is not touched.
    EditorState::disable_build = ignore_build;
    PavioSystem::StartContext(false);
    EditorState::disable_build = false;
  }
  // With ignore_build the caller gets an empty root and no network.
  if (ignore_build) return;
  std::vector<std::int64_t> ids;
  CollectMaterials(*record, ids);
  // A network that names no material is still built, with the default materials, rather
  // than left out without a word.
  if (ids.empty()) {
    LoadRoadSysNow();
    return;
  }
  // One request per id: the list 7, 7, 9, 13, 7, 21, 22, 23, 11 shrinks to seven keys.
  const std::set<std::int64_t> distinct(ids.begin(), ids.end());
  RuntimeSaveLoadScene::RequestHandler request;
  if (GameManager* manager = GameManager::Instance.Get()) {
    // The handler may run after the manager has been destroyed, so it holds a Ref and looks the
    // manager up at each call instead of capturing the raw pointer.
    engine::Ref<GameManager> handle(manager);
    request = [handle](std::int32_t key, std::int32_t tag, RuntimeSaveLoadScene::AnswerCallback answer) {
      if (GameManager* live = handle.Get()) {
        live->RequestResource(key, tag, answer);
      } else {
        // The callback is answered with an empty asset even when the manager is gone, so the
        // request is not left without a reply.
        answer(tag, LoadedAsset{});
      }
    };
  }
  RuntimeSaveLoadScene::RequestMaterials(distinct, request, [] { LoadRoadSysNow(); });
}

void PavioSaveLoad::CollectMaterials(const RoadSystem& record, std::vector<std::int64_t>& ids) {
  for (const RoadData& road : record.road_list) {
    const RoadProperty& p = road.properties;
    for (const RoadMaterial* material : {&p.DefaultMat, &p.MBCoverMat, &p.SBCoverMat, &p.RoadKerbMat,
                                         &p.RoadBedMat, &p.InverSideMat, &p.BeltsKerbMat}) {
      AddMaterial(ids, *material);
    }
    for (const RoadMaterial& material : road.belts_materials) AddMaterial(ids, material);
  }
  // LoadRoadSystem creates the root before it gathers ids, so on that path the crossings are
  // included; a direct call without a root skips them.
  if (PavioSystem::Instance() != nullptr) {
    for (const CrossData& crossing : record.cross_list) {
      AddMaterial(ids, crossing.inner_mat_id);
      for (const RoadMaterial* material :
           {&crossing.ground_material, &crossing.walks_material, &crossing.kerbs_material,
            &crossing.beds_material, &crossing.invert_material}) {
        AddMaterial(ids, *material);
      }
      for (const LineTarget& target : crossing.line_targets) AddMaterial(ids, target.material_id);
    }
  }
  for (const LineData& line : record.line_list) AddMaterial(ids, line.material);
}

void PavioSaveLoad::LoadRoadSysNow() {
  const RoadSystem* record = SceneNetwork();
  PavioSystem* root = PavioSystem::Instance();
  if (record == nullptr || root == nullptr) return;
  bool built = false;
  const auto roads = static_cast<int>(record->road_list.size());
  if (roads > 0) {
    built = true;
    // Pass 1 creates all the roads before pass 2 starts, because a node may be bound to a node of
    // another road, which has to exist by then.
    for (const RoadData& data : record->road_list) {
      auto* road = dynamic_cast<PavioRoad*>(root->AddRoute(RouteType::Road));
      road->isLoading = true;
      road->Deserialize1(data);
      road->NeedsRebuild = true;
    }
    // Index i picks both the live road and its record, so the roads must stand in the root in
    // record order, counted from 0.
    for (int i = 0; i < roads; ++i) {
      if (PavioRoad* road = root->GetRoad(i)) {
        road->Deserialize2(record->road_list[static_cast<std::size_t>(i)]);
        road->NeedsRebuild = true;
      }
    }
    for (int i = 0; i < roads; ++i) {
      if (PavioRoad* road = root->GetRoad(i)) {
        road->Deserialize3(record->road_list[static_cast<std::size_t>(i)]);
        road->NeedsRebuild = true;
      }
    }
  }
  // Crossings refer to roads by index, so they are built after the last road pass.
  if (!record->cross_list.empty()) {
    built = true;
    engine::Transform& group = root->GetInterNodesParent();
    for (std::size_t i = 0; i < record->cross_list.size(); ++i) {
      const CrossData& data = record->cross_list[i];
      engine::SceneObject& object = engine::SceneObject::Create("Cross" + std::to_string(i), group);
      PavioNodeO& crossing = object.AddComponent<PavioNodeO>();
      crossing.Deserialize(data);
      crossing.mesh_dirty = !EditorState::disable_build;
      crossing.AddToPages();
    }
    root->NotifyIntersDirty(false);
  }
  const auto lines = static_cast<int>(record->line_list.size());
  if (lines > 0) {
    built = true;
    for (const LineData& data : record->line_list) {
      auto* line = dynamic_cast<PavioLine*>(root->AddRoute(RouteType::Line));
      line->isLoading = true;
      line->Deserialize1(data);
      line->NeedsRebuild = true;
    }
    for (int i = 0; i < lines; ++i) {
      if (PavioLine* line = root->GetLine(i)) {
        line->Deserialize2(record->line_list[static_cast<std::size_t>(i)]);
        line->NeedsRebuild = true;
      }
    }
    for (int i = 0; i < lines; ++i) {
      if (PavioLine* line = root->GetLine(i)) {
        line->Deserialize3(record->line_list[static_cast<std::size_t>(i)]);
        line->NeedsRebuild = true;
      }
    }
  }
  // An empty record leaves without a bake request and without removing the root's components.
  if (!built) return;
  engine::Log::Info("Road network: " + std::to_string(roads) + " roads, " +
                    std::to_string(record->cross_list.size()) + " crossings and " + std::to_string(lines) +
                    " lines are loaded; baking");
  PavioSystem::RequestBakeAllOfType(RouteType::Road, UpdateRoute | UpdateInter);
  PavioSystem::RequestBakeAllOfType(RouteType::Line, UpdateRoute | UpdateInter);
  // The player loads the road library from a file: the road components go with this frame,
  // the baked meshes stay in the scene.
  if (!PavioSystem::designing_mode) {
    // The instance is read again because the bake has run since root was fetched. In designing
    // mode the components stay.
    if (PavioSystem* live = PavioSystem::Instance()) PavioSystem::RemoveComponents(live);
  }
}
