/*
 * Keeps one scene's road network together: it creates or adopts the root object, groups roads,
 * lines and crossings beneath it, and caches them in lists whose positions serve as both lookup
 * index and name suffix. StartContext prepares the work area and page index before it attaches the
 * root, and the groups must be known before a refresh can fill the lists. Adding or removing a
 * route changes the hierarchy first and then re-reads the matching list, so indices follow child
 * order. Teardown runs through static flags that OnDestroy reads, because the component can die
 * later than the request.
 */
#include "roads/model/PavioSystem.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "persistence/context/RuntimeContext.h"
#include "persistence/scene/RuntimeSaveLoadScene.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioContext.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSaveLoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/RoadSpline.h"
#include "roads/model/TerrainRegistry.h"
#include "roads/model/XPageManager.h"
#include "roads/native/PavioLibrary.h"

namespace {

constexpr const char* kDeleteRefused = "该道路有其他连接，无法删除!";

// The references read null once their component is destroyed, which is why code walking these
// lists checks Get(). A null group gives an empty list, so callers may pass a group that has not
// been resolved.
template <class T>
std::vector<engine::Ref<T>> Collect(engine::Transform* group) {
  std::vector<engine::Ref<T>> found;
  if (group == nullptr) return found;
  for (T* item : group->Owner().GetComponentsInChildren<T>(false)) found.emplace_back(item);
  return found;
}

template <class T>
void Number(const std::vector<engine::Ref<T>>& items, const std::string& prefix) {
  // A dead entry is skipped but still uses up its number, so the suffix stays equal to the list
  // index: with entry 1 of three dead, the names end in 0 and 2.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (T* item = items[i].Get()) item->Owner().SetName(prefix + std::to_string(i));
  }
}

// Null can mean two things: the index is out of range, or the entry's component has been
// destroyed.
template <class T>
T* At(const std::vector<engine::Ref<T>>& items, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<std::size_t>(index)].Get();
}

template <class T, class U>
int IndexOf(const std::vector<engine::Ref<T>>& items, const U* item) {
  // Without this check a null item would match the first dead entry, whose Get() is null too, and
  // its index would be returned.
  if (item == nullptr) return -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (static_cast<const void*>(items[i].Get()) == static_cast<const void*>(item))
      return static_cast<int>(i);
  }
  return -1;
}

// Layer 8 gives 1 << 8 = 256. For a missing layer, -1 & 31 is 31, so the top bit is set and the
// int result is negative.
int LayerBit(const char* name) {
  // A missing layer reads -1; its shift is taken modulo 32 like every other.
  return static_cast<int>(1u << (static_cast<unsigned>(engine::LayerMask::NameToLayer(name)) & 31u));
}

}  // namespace

// ---- static operations ----------------------------------------------------------------------

void PavioSystem::Setup(const RoadMaterials& materials) {
  // OnDestroy leaves this flag true, so it is lowered here and once more in StartContext before a
  // new root appears.
  destroying = false;
  const std::filesystem::path library = PavioLibrary::LibraryPath();
  PavioConfig::PLUGIN_PATH = library.parent_path().string();
  // DLL_NAME receives the full path, while PLUGIN_PATH above gets only its directory.
  PavioConfig::DLL_NAME = library.string();
  PavioConfig::LoadMaterials(materials);
  PavioContext::ClearColorMaterials();
}

// The factor is 1/1024, which a float holds exactly, so a side that is already a multiple is not
// pushed up a step: 4096 gives 4 and stays 4096, while 2500 gives 2.44, then 3, then 3072.
float PavioSystem::WorkAreaSide(const engine::Rect& region) {
  const float larger = std::max(region.width, region.height);
  return std::ceil(larger * 0.0009765625f) * 1024.0f;
}

// Counts how often the side can be halved before it is at most 1024, refusing a halving that would
// fall below 974. A side of 18432 goes to 9216, 4608, 2304 and 1152, which counts four; the next
// half, 576, is refused, so the depth is 4.
int PavioSystem::PageDepth(float side) {
  if (side <= 1024.0f) return 0;
  float s = side;
  int depth = 0;
  while (true) {
    s *= 0.5f;
    if (s < 974.0f) break;
    ++depth;
    if (s <= 1024.0f) break;
  }
  return depth;
}

bool PavioSystem::StartContext(bool design_mode) {
  // Written before the instance check, so a call that returns false still switches the mode for
  // the existing root.
  designing_mode = design_mode;
  if (instance) return false;
  purge_on_destroy = false;
  destroying = false;
  // The native road library stays loaded for the process; every root binds the same one.
  RoadSpline::BindNativeLibrary(PavioLibrary::Invoker().get());
  ground_layer_mask = LayerBit("Ground") | LayerBit("Road");

  engine::Rect region;
  if (PavioConfig::road_defaults.UseTerrain) {
    region = TerrainRegistry::GetUnionRect();
  } else {
    region =
        engine::Rect(PavioConfig::RegionCenter - PavioConfig::RegionSize * 0.5f, PavioConfig::RegionSize);
  }
  // The index must exist before the root is attached, because refreshing adopted crossings enters
  // them into page_manager.
  page_manager = std::make_shared<XPageManager>();
  const float side = WorkAreaSide(region);
  const int depth = PageDepth(side);
  // The square shares the region's corner, not its centre, so the surplus lies towards larger x
  // and y: 1000 by 600 at (-500, -300) becomes a 1024 square at the same corner.
  work_area = engine::Rect(region.x, region.y, side, side);
  page_manager->Init(1, depth, region, work_area);

  engine::SceneObject* adopt = nullptr;
  for (engine::SceneObject* root : engine::World::Current().RootObjects()) {
    if (root->Name() == "RoadSystem" && root->GetComponent<PavioSystem>() == nullptr) {
      adopt = root;
      break;
    }
  }
  if (adopt == nullptr) {
    engine::SceneObject& object = engine::SceneObject::Create("RoadSystem");
    PavioSystem& root = object.AddComponent<PavioSystem>();
    instance = &root;
    root.SetEnabled(true);
    root.EnsureGroups();
    // The rectangle's y runs along world z. A work area from -9216 with side 18432 puts the root
    // at 0 on both axes.
    object.GetTransform().SetPosition(
        {work_area.x + work_area.width * 0.5f, 0.0f, work_area.y + work_area.height * 0.5f});
  } else {
    PavioSystem& root = adopt->AddComponent<PavioSystem>();
    // A freshly added component has no cached groups, so the refresh in Awake has nothing to read.
    // The groups are resolved here and the refresh is repeated; otherwise roads already under the
    // adopted object would be neither listed nor numbered.
    root.EnsureGroups();
    root.RefreshAll();
  }
  return true;
}

void PavioSystem::RemoveComponents(PavioSystem* root) {
  if (root == nullptr) return;
  // Must be set before the destruction takes effect, since OnDestroy reads it to decide whether
  // the road components go along with the root.
  purge_on_destroy = true;
  engine::Object::Destroy(root);
}

void PavioSystem::ResetStatics() {
  building_type = RouteType::None;
  page_manager.reset();
  // This only drops the reference: a root component still in the scene is not destroyed and keeps
  // its load subscription.
  instance = nullptr;
  purge_on_destroy = false;
  ground_layer_mask = 0;
  destroying = false;
  data_dirty = false;
  startup_loading = false;
  designing_mode = false;
  work_area = {};
  dll_invoker.reset();
  bake_all_of_type = nullptr;
  bake_select_route = nullptr;
}

// ---- life cycle -----------------------------------------------------------------------------

void PavioSystem::Awake() {
  instance = this;
  RefreshAll();
  // The id is kept so that OnDestroy can remove exactly this subscription.
  road_loading_ = RuntimeSaveLoadScene::RoadLoading.Add(
      [](const std::string& text) { return PavioSaveLoad::DeserializeRoads(text); });
}

void PavioSystem::OnDestroy() {
  destroying = true;
  // The page index is released before the contents are purged, so page_manager can be null while a
  // root still exists; NotifyIntersDirty checks for that.
  page_manager.reset();
  if (purge_on_destroy) DestroyContents();
  ResetBaker();
  // If another root has registered itself meanwhile, its registration survives this teardown.
  if (instance == this) instance = nullptr;
  RuntimeSaveLoadScene::RoadLoading.Remove(road_loading_);
}

// ---- groups -----------------------------------------------------------------------------------

engine::Transform& PavioSystem::Group(engine::Ref<engine::Transform>& cache, const char* name) {
  // A cached transform that was destroyed reads null, and the lookup falls through to the child of
  // that name and only then to creation. Searching first keeps an adopted root from getting a
  // second group of the same name.
  if (engine::Transform* cached = cache.Get()) return *cached;
  engine::Transform* group = GetTransform().Find(name);
  if (group == nullptr) {
    engine::SceneObject& object = engine::SceneObject::Create(name, GetTransform());
    object.GetTransform().SetLocalPosition(engine::Vector3::kZero);
    group = &object.GetTransform();
  }
  cache = group;
  return *group;
}

engine::Transform& PavioSystem::GetRoadsParent() {
  return Group(roads_parent, "Roads");
}
engine::Transform& PavioSystem::GetLinesParent() {
  return Group(lines_parent, "Lines");
}
engine::Transform& PavioSystem::GetInterNodesParent() {
  return Group(crossing_parent, "Crossing");
}

// The call order fixes the child order of newly made groups: Roads, Lines, Crossing.
void PavioSystem::EnsureGroups() {
  (void)GetRoadsParent();
  (void)GetLinesParent();
  (void)GetInterNodesParent();
}

engine::Transform* PavioSystem::GetRailingsParent(bool cached_only) {
  if (cached_only || railings_parent) return railings_parent.Get();
  engine::SceneObject* object = engine::SceneObject::Find("RoadRailings");
  if (object == nullptr) {
    // Created without a parent, so unlike the other groups it does not follow the root when that
    // moves; the position is copied just once.
    object = &engine::SceneObject::Create("RoadRailings");
    object->GetTransform().SetLocalPosition(GetTransform().LocalPosition());
  }
  railings_parent = &object->GetTransform();
  return railings_parent.Get();
}

// ---- refresh and numbering ----------------------------------------------------------------------

void PavioSystem::NotifyRoadsDirty(bool rebuild_page) {
  // Without a group the old list and has_roads stay as they were, instead of being replaced by an
  // empty result.
  if (!roads_parent) return;
  cached_roads = Collect<PavioRoad>(roads_parent.Get());
  has_roads = true;
  Number(cached_roads, "Road");
  if (rebuild_page) {
    for (const auto& road : cached_roads) {
      if (PavioRoad* r = road.Get()) r->RefreshPages();
    }
  }
}

void PavioSystem::NotifyLinesDirty(bool rebuild_page) {
  if (!lines_parent) return;
  cached_lines = Collect<PavioLine>(lines_parent.Get());
  has_lines = true;
  // The hyphen differs from RescanRoutes: the first line is "Line-0" after an edit but "Line0"
  // after a rescan, so code matching names has to expect both.
  Number(cached_lines, "Line-");
  if (rebuild_page) {
    for (const auto& line : cached_lines) {
      if (PavioLine* l = line.Get()) l->RefreshPages();
    }
  }
}

void PavioSystem::NotifyIntersDirty(bool rebuild_page) {
  if (!crossing_parent) return;
  cached_inters = Collect<PavioNodeO>(crossing_parent.Get());
  has_inters = true;
  Number(cached_inters, "Cross");
  if (rebuild_page && page_manager) {
    for (const auto& crossing : cached_inters) {
      if (PavioNodeO* c = crossing.Get()) {
        // Removing first keeps a crossing that is already indexed from being entered twice.
        page_manager->RemoveObject(c);
        page_manager->AddObject(*c);
      }
    }
  }
}

void PavioSystem::RefreshAll() {
  NotifyIntersDirty(true);
  NotifyRoadsDirty(true);
  NotifyLinesDirty(true);
}

// Unlike the Notify methods this does not stop when the group is missing: the list becomes empty
// and the has_ flag is still set.
void PavioSystem::RescanRoutes(RouteType type) {
  if (type == RouteType::Line) {
    cached_lines = Collect<PavioLine>(lines_parent.Get());
    has_lines = true;
    Number(cached_lines, "Line");
    return;
  }
  if (type != RouteType::Road) return;
  std::vector<engine::Ref<PavioRoad>> kept;
  std::vector<PavioRoad*> broken;
  for (const auto& road : Collect<PavioRoad>(roads_parent.Get())) {
    PavioRoad* r = road.Get();
    if (r == nullptr) continue;
    // Only an empty road is broken: one with nodes but no sections yet (a road being drawn,
    // or one whose sections failed to load) keeps its nodes, crossings and lines.
    if (r->GetSections().empty() && r->GetNodesCount() == 0) {
      broken.push_back(r);
    } else {
      kept.push_back(road);
    }
  }
  // The list is replaced before the broken roads are destroyed, so anything reading it during
  // their destruction finds only survivors.
  cached_roads = std::move(kept);
  has_roads = true;
  Number(cached_roads, "Road");
  for (auto it = broken.rbegin(); it != broken.rend(); ++it) {
    if (EditorState::last_active_route == *it) EditorState::last_active_route = nullptr;
    RemoveLayTargets(**it);
    engine::Object::DestroyImmediate(&(*it)->Owner());
  }
  // One event covers the whole batch, and a rescan that destroyed nothing stays silent.
  if (!broken.empty()) PavioCommand::RouteChangeEvent.Raise(true);
}

// ---- routes -----------------------------------------------------------------------------------

PavioRoute* PavioSystem::AddRoute(RouteType type) {
  PavioRoute* route = nullptr;
  if (type == RouteType::Line) {
    engine::SceneObject& object = engine::SceneObject::Create("Line", GetLinesParent());
    route = &object.AddComponent<PavioLine>();
    route->route_type = RouteType::Line;
    route->InitRoute();
    NotifyLinesDirty(false);
  } else if (type == RouteType::Road) {
    engine::SceneObject& object = engine::SceneObject::Create("Road", GetRoadsParent());
    route = &object.AddComponent<PavioRoad>();
    route->route_type = RouteType::Road;
    route->InitRoute();
    NotifyRoadsDirty(false);
  } else {
    return nullptr;
  }
  route->GetTransform().SetLocalPosition(engine::Vector3::kZero);
  EditorState::last_active_route = route;
  data_dirty = true;
  return route;
}

// The list is re-read after SetParent because it is built from the group's children. Selection and
// data_dirty are left alone, unlike in the creating overload.
void PavioSystem::AddRoute(PavioRoute& route, bool keep_silent) {
  if (route.route_type == RouteType::Line) {
    route.GetTransform().SetParent(&GetLinesParent());
    NotifyLinesDirty(false);
  } else if (route.route_type == RouteType::Road) {
    route.GetTransform().SetParent(&GetRoadsParent());
    NotifyRoadsDirty(false);
  }
  if (!keep_silent) PavioCommand::RouteChangeEvent.Raise(true);
}

void PavioSystem::RemoveRoute(PavioRoute* route, bool keep_silent) {
  if (route == nullptr) return;
  if (!route->CanDelete()) {
    if (RuntimeContext::ShowMessage) RuntimeContext::ShowMessage(kDeleteRefused, 3.0f);
    return;
  }
  // Copied now, because the route can no longer be read after DestroyImmediate.
  const RouteType type = route->route_type;
  RemoveLayTargets(*route);
  if (EditorState::last_active_route == route) EditorState::last_active_route = nullptr;
  // Destruction has to be immediate: a deferred one would leave the route under its group, and the
  // re-read below would list and number it again.
  engine::Object::DestroyImmediate(&route->Owner());
  if (type == RouteType::Line) {
    NotifyLinesDirty(false);
    // Selection moves to the first remaining line only when nothing is selected and lines are
    // being built, so deleting an unselected route leaves the selection alone.
    if (!cached_lines.empty() && !EditorState::last_active_route && building_type == RouteType::Line) {
      EditorState::last_active_route = cached_lines.front().Get();
    }
  } else if (type == RouteType::Road) {
    NotifyRoadsDirty(false);
    if (!cached_roads.empty() && !EditorState::last_active_route && building_type == RouteType::Road) {
      EditorState::last_active_route = cached_roads.front().Get();
    }
  }
  if (!keep_silent) {
    PavioCommand::RouteChangeEvent.Raise(true);
    PavioCommand::NodeChangeEvent.Raise();
  }
}

bool PavioSystem::ClearAll(RouteType type) {
  // Read up front because the road branch clears last_active_node itself; a later test would miss
  // the NodeChangeEvent.
  const bool had_active_node = static_cast<bool>(EditorState::last_active_node);
  bool had_routes = false;
  if (type == RouteType::Line) {
    if (!has_lines || cached_lines.empty()) return false;
    had_routes = true;
    // Destroying a route re-reads the cached arrays: walk a copy.
    const auto cached_lines_copy = cached_lines;
    for (auto it = cached_lines_copy.rbegin(); it != cached_lines_copy.rend(); ++it) {
      if (PavioLine* line = it->Get()) engine::Object::DestroyImmediate(&line->Owner());
    }
    cached_lines = Collect<PavioLine>(lines_parent.Get());
  } else if (type == RouteType::Road) {
    // An empty road list does not stop here, so leftover crossings are still destroyed and the
    // result is true.
    if (!has_roads) return false;
    had_routes = !cached_roads.empty();
    const bool had_crossings = !cached_inters.empty();
    // Destroying a route re-reads the cached arrays: walk a copy.
    const auto cached_inters_copy = cached_inters;
    for (auto it = cached_inters_copy.rbegin(); it != cached_inters_copy.rend(); ++it) {
      if (PavioNodeO* crossing = it->Get()) {
        crossing->manual_deleting = true;
        engine::Object::DestroyImmediate(&crossing->Owner());
      }
    }
    cached_inters = Collect<PavioNodeO>(crossing_parent.Get());
    EditorState::last_active_node = nullptr;
    // Raised after the crossing list has been re-read, so listeners already find the crossings
    // gone.
    if (had_crossings) PavioCommand::CrossChangeEvent.Raise(nullptr, true);
    // Destroying a route re-reads the cached arrays: walk a copy.
    const auto cached_roads_copy = cached_roads;
    for (auto it = cached_roads_copy.rbegin(); it != cached_roads_copy.rend(); ++it) {
      if (PavioRoad* road = it->Get()) engine::Object::DestroyImmediate(&road->Owner());
    }
    cached_roads = Collect<PavioRoad>(roads_parent.Get());
  }
  EditorState::last_active_route = nullptr;
  if (had_routes) PavioCommand::RouteChangeEvent.Raise(true);
  PavioCommand::SectionsDirtyEvent.Raise(true);
  if (had_active_node) {
    EditorState::last_active_node = nullptr;
    PavioCommand::NodeChangeEvent.Raise();
  }
  return true;
}

void PavioSystem::RemoveLayTargets(PavioRoute& route) {
  // Walks backwards so that erasing entry i shifts only entries already visited. Targets bound to
  // another route, or whose scene parent is gone, stay in the list.
  for (std::size_t i = route.lay_targets.size(); i-- > 0;) {
    LayTarget& target = route.lay_targets[i];
    engine::SceneObject* parent = target.scene_parent.Get();
    if (target.binded_route == &route && parent != nullptr) {
      engine::Object::DestroyImmediate(parent);
      route.lay_targets.erase(route.lay_targets.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Destroys components, not their scene objects, so the hierarchy and the meshes under the sections
// remain. It works from the cached lists, so a route missing from them is not reached.
void PavioSystem::DestroyContents() {
  for (const auto& crossing : cached_inters) {
    if (PavioNodeO* c = crossing.Get()) engine::Object::Destroy(c);
  }
  for (const auto& road : cached_roads) {
    PavioRoad* r = road.Get();
    if (r == nullptr) continue;
    for (PavioNode* node : r->GetCachedNodes()) engine::Object::Destroy(node);
    r->DestroySections();
    engine::Object::Destroy(r);
  }
  for (const auto& line : cached_lines) {
    PavioLine* l = line.Get();
    if (l == nullptr) continue;
    // A line's nodes go too: no road component outlives the clean-up of a load.
    for (PavioNode* node : l->GetCachedNodes()) engine::Object::Destroy(node);
    l->DestroySections();
    engine::Object::Destroy(l);
  }
}

// ---- lookups ----------------------------------------------------------------------------------

PavioRoad* PavioSystem::GetRoad(int index) const {
  return At(cached_roads, index);
}
PavioLine* PavioSystem::GetLine(int index) const {
  return At(cached_lines, index);
}
PavioNodeO* PavioSystem::GetCross(int index) const {
  return At(cached_inters, index);
}

int PavioSystem::GetRouteIndex(const PavioRoute* route) const {
  if (route == nullptr) return -1;
  if (route->route_type == RouteType::Line) return IndexOf(cached_lines, route);
  if (route->route_type == RouteType::Road) return IndexOf(cached_roads, route);
  return -1;
}

int PavioSystem::GetCrossIndex(const PavioNodeO* crossing) const {
  return IndexOf(cached_inters, crossing);
}

bool PavioSystem::ContainsCross(const PavioNodeO* crossing) const {
  return GetCrossIndex(crossing) >= 0;
}

bool PavioSystem::HasContents(RouteType type) const {
  if (type == RouteType::Road) return !cached_roads.empty();
  if (type == RouteType::Line) return !cached_lines.empty();
  return false;
}

// Positions match GetRoad and GetLine, so a destroyed route shows up as a null entry that callers
// have to check.
std::vector<PavioRoute*> PavioSystem::GetCachedRoutes(RouteType type) const {
  std::vector<PavioRoute*> routes;
  if (type == RouteType::Line) {
    for (const auto& line : cached_lines) routes.push_back(line.Get());
  } else if (type == RouteType::Road) {
    for (const auto& road : cached_roads) routes.push_back(road.Get());
  }
  return routes;
}
