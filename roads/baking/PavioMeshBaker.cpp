/*
 * Takes a bake request through to clean-up. A request reduces its flags, prepares the shared
 * settings, packs routes and crossings into native blocks and passes them to one sequence that
 * creates, feeds, starts and releases the native baker. The baker reports back through plain
 * function pointers while it runs, so settings, blocks and callbacks live in statics that must
 * stay put until the start call returns. Completed requests end in FinishBake, which frees the
 * blocks and marks the road data dirty. Binding the library fills the entry table first; the first
 * bake does so itself if nobody has.
 */
#include "roads/baking/PavioMeshBaker.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/Folders.h"
#include "platform/base/Log.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioRoute.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/RoadSpline.h"
#include "roads/model/TerrainRegistry.h"
#include "roads/native/DllInvoker.h"
#include "roads/native/PavioLibrary.h"

namespace {

// Room reserved up front so that the list seldom regrows. Regrowth would move only the owning
// pointers, so record addresses already handed out stay valid either way.
constexpr std::size_t kInitialBufferCapacity = 100;

bool UsesTerrain() {
  return PavioConfig::road_defaults.UseTerrain;
}

// The native baker keeps plain function pointers; these forward to the static handlers.
void TerrainHeightsThunk(std::int32_t terrain_id, std::int32_t x_base, std::int32_t y_base, float* heights,
                         std::int32_t rows, std::int32_t cols, std::int32_t route_index) {
  PavioMeshBaker::OnTerrainHeights(terrain_id, x_base, y_base, heights, rows, cols, route_index);
}
void RoadResultThunk(pavio::MeshResult result) {
  PavioMeshBaker::OnRoadMeshResult(result);
}
void LineResultThunk(pavio::MeshResult result) {
  PavioMeshBaker::OnLineMeshResult(result);
}
void ProgressThunk(const char* text, pavio::PavioVector3 value) {
  PavioMeshBaker::OnBakeProgress(text, value);
}

}  // namespace

// The blocks come from calloc, so they must go back through free and not delete.
void PavioMeshBaker::FreeBlock::operator()(void* block) const noexcept {
  std::free(block);
}

// StartExtrude and EnterNativeLib are left out because the bake sequence calls neither;
// BindNativeLibrary checks EnterNativeLib for itself.
bool PavioBakerEntries::CanBake() const {
  return StartBake && CreateMeshBaker && ReleaseMeshBaker && SetBakerCallBack && SetFinishCallBack &&
         SetAllRoads && SetCrossNodes && SetTerrains;
}

void* PavioMeshBaker::AllocNative(std::size_t bytes) {
  if (native_buffers.capacity() < kInitialBufferCapacity) native_buffers.reserve(kInitialBufferCapacity);
  // A request for 0 bytes still gets a 1-byte block: calloc may return null for size 0, which
  // callers could not tell from running out of memory.
  void* block = std::calloc(1, std::max<std::size_t>(bytes, 1));
  if (block == nullptr) return nullptr;
  native_buffers.emplace_back(block);
  return block;
}

// Finds the block by address; erasing its entry runs the deleter. A pointer that is not in the
// list, null included, is ignored.
void PavioMeshBaker::FreeNativeBlock(void* block) {
  auto it = std::find_if(native_buffers.begin(), native_buffers.end(),
                         [block](const NativeBlock& held) { return held.get() == block; });
  if (it != native_buffers.end()) native_buffers.erase(it);
}

std::size_t PavioMeshBaker::NativeBufferCount() {
  return native_buffers.size();
}

void PavioMeshBaker::FreeNativeBuffers() {
  while (!native_buffers.empty()) native_buffers.pop_back();
  // The progress callback is left as it is, since each run sets it again before starting.
  terrain_callback = nullptr;
  finish_callback = nullptr;
}

// Clears only the terrain bit: with terrain off, UpdateRoute | UpdateTerrain becomes UpdateRoute,
// and the other bits pass through.
int PavioMeshBaker::EffectiveFlags(int flags) {
  return UsesTerrain() ? flags : (flags & ~UpdateTerrain);
}

void PavioMeshBaker::PrepareBakeSettings(RouteType type, int f) {
  // Starts from zero so that a type other than line or road does not inherit the offset of the
  // previous bake.
  bake_settings.height_offset = 0.0f;
  if (type == RouteType::Line) {
    bake_settings.height_offset = PavioConfig::line_sessions.height_off;
  } else if (type == RouteType::Road) {
    bake_settings.height_offset = PavioConfig::road_defaults.HeightOffset;
  }
  bake_settings.kerb_size = {PavioConfig::default_kerb_size.x, PavioConfig::default_kerb_size.y};
  // Expects flags already reduced by EffectiveFlags. Without the terrain bit the static goes into
  // the settings as it stands, which is null after FreeNativeBuffers.
  if ((f & UpdateTerrain) != 0) terrain_callback = &TerrainHeightsThunk;
  bake_settings.terrain_heights_callback = terrain_callback;
}

namespace {

// What one request hands to the native sequence. The record pointers are borrowed: the sequence
// frees none of them.
struct NativeRun {
  int f = 0;
  pavio::BakeRouteRecord* routes = nullptr;
  int route_count = 0;
  pavio::BakeCrossRecord* crossings = nullptr;
  int cross_count = 0;
  bool set_crossings = false;
  bool set_routes = false;
  /// The selected-route form hands the terrains over even when there are none.
  bool terrains_even_empty = false;
  MeshResultCallback finish = nullptr;
  PavioRoute* target = nullptr;
};

}  // namespace

// The native sequence of one bake; false when the bake stops before the baker ran.
static bool RunNativeSequence(const NativeRun& run) {
  // The first bake after start (or a reset) binds the process-wide road library.
  if (!PavioMeshBaker::IsBound()) PavioMeshBaker::BindNativeLibrary(PavioLibrary::Invoker());
  // Binding to a null invoker also counts as bound, so a bound table can still be empty and has to
  // be checked before use.
  const PavioMeshBaker::EntryTable& e = PavioMeshBaker::Entries();
  if (!e.CanBake()) {
    // Never call through a missing entry: the loader has already logged what is missing.
    engine::Log::Error("native baker not bound, bake skipped");
    return false;
  }
  PavioMeshBaker::baker_handle = e.CreateMeshBaker(&PavioMeshBaker::bake_settings, run.f);
  if (PavioMeshBaker::baker_handle == nullptr) {
    engine::Log::Error("baker_handle zero");
    return false;
  }
  void* const handle = PavioMeshBaker::baker_handle;
  if ((run.f & UpdateTerrain) != 0 && PavioConfig::road_defaults.UseTerrain) {
    int terrain_count = 0;
    pavio::BakeTerrainRecord* terrains = PavioMeshBaker::MarshalTerrains(terrain_count);
    if (terrains != nullptr || run.terrains_even_empty) e.SetTerrains(handle, terrains, terrain_count);
  }
  // The selected-route form sets set_crossings regardless, so the count and pointer decide there
  // whether crossings are passed.
  if (run.set_crossings && run.cross_count > 0 && run.crossings != nullptr) {
    e.SetCrossNodes(handle, run.crossings, run.cross_count);
  }
  if (run.set_routes) e.SetAllRoads(handle, run.routes, run.route_count);
  // Both callbacks have to be registered before StartBake, because the results arrive during that
  // call and not after it.
  PavioMeshBaker::progress_callback = &ProgressThunk;
  e.SetBakerCallBack(handle, PavioMeshBaker::progress_callback);
  PavioMeshBaker::finish_callback = run.finish;
  e.SetFinishCallBack(handle, PavioMeshBaker::finish_callback);
  e.StartBake(handle, run.f);
  // Set once StartBake has returned, so result handlers running during a route's first bake still
  // see the earlier value.
  if (run.target != nullptr) run.target->opt_EverBuild = true;
  e.ReleaseMeshBaker(handle);
  return true;
}

// Also runs when there was nothing to bake, so such a request still marks the data dirty.
void PavioMeshBaker::FinishBake(const std::vector<PavioRoute*>& done_routes) {
  for (PavioRoute* route : done_routes) {
    if (route != nullptr) route->ReleaseSharedMaterials(false);
  }
  FreeNativeBuffers();
  PavioSystem::data_dirty = true;
}

// Each type gets its own bake because the height offset and the finish handler differ between
// roads and lines.
void PavioMeshBaker::BakeAll(int flags) {
  BakeAllOfType(RouteType::Road, flags);
  BakeAllOfType(RouteType::Line, flags);
}

void PavioMeshBaker::BakeAllOfType(RouteType type, int flags) {
  const int f = EffectiveFlags(flags);
  PrepareBakeSettings(type, f);
  // Emptied for each bake so that entries cached by an earlier one are not reused.
  TerrainRegistry::cache_table.clear();
  std::vector<PavioRoute*> done_routes;

  NativeRun run;
  run.f = f;
  if (type == RouteType::Road) {
    run.finish = &RoadResultThunk;
    if ((flags & UpdateRoute) != 0) run.routes = MarshalRoads(done_routes, run.route_count, f);
    if ((flags & UpdateInter) != 0) run.crossings = MarshalCrossNodes(f, run.cross_count);
    run.set_crossings = (flags & UpdateInter) != 0;
  } else {
    run.finish = &LineResultThunk;
    if ((flags & UpdateRoute) != 0) run.routes = MarshalLines(done_routes, run.route_count, f);
  }
  run.set_routes = (flags & UpdateRoute) != 0 && run.route_count > 0 && run.routes != nullptr;

  // Crossings alone are enough to start the baker, as when only UpdateInter is requested.
  const bool has_crossings = run.crossings != nullptr && run.cross_count > 0;
  if (run.routes != nullptr || has_crossings) {
    if (!RunNativeSequence(run)) return;
  }
  FinishBake(done_routes);
}

void PavioMeshBaker::BakeSelectRoute(PavioRoute* target, int flags) {
  if (target == nullptr) {
    engine::Log::Warning("BakeSelectRoute : target_route is null!");
    return;
  }
  NativeRun run;
  run.f = EffectiveFlags(flags);
  PrepareBakeSettings(target->route_type, run.f);
  auto* road = target->route_type == RouteType::Road ? dynamic_cast<PavioRoad*>(target) : nullptr;
  // Dirty crossings widen the request to UpdateInter. The flag is added before the roads are
  // packed, so they see it too; the settings prepared above depend only on the terrain bit.
  if (road != nullptr && road->MarkCrossesDirty()) {
    run.f |= UpdateInter;
    run.crossings = MarshalCrossNodes(run.f, run.cross_count);
  }
  PavioSection* first = target->GetFirstSection();
  PavioSection* last = target->GetLastSection();
  if (first == nullptr) return;

  // A rebuilt end changes the welded neighbour's end too.
  const auto remark = [](PavioSection* section, PavioNode* end) {
    if (section == nullptr || !section->mesh_dirty || end == nullptr) return;
    PavioNode* bound = end->bind_node.Get();
    if (bound == nullptr) return;
    PavioRoute* other = bound->FindOwnerRoute();
    // A neighbour already due for a full rebuild needs no mark on a single section.
    if (other == nullptr || other->NeedsRebuild) return;
    // The bound node tells which end of the neighbour is welded: a start binding marks its first
    // section, otherwise its last.
    PavioSection* at = bound->start_binding ? other->GetFirstSection() : other->GetLastSection();
    if (at != nullptr) at->SetMeshDirty(true);
  };
  // Has to happen before the routes are packed below, or the neighbour's newly marked section
  // would miss this bake.
  remark(first, first->start_node.Get());
  remark(last, last != nullptr ? last->end_node.Get() : nullptr);

  TerrainRegistry::cache_table.clear();
  std::vector<PavioRoute*> done_routes;
  if (target->route_type == RouteType::Line) {
    run.routes = MarshalLines(done_routes, run.route_count, run.f);
    run.finish = &LineResultThunk;
  } else if (target->route_type == RouteType::Road) {
    run.routes = MarshalRoads(done_routes, run.route_count, run.f);
    run.finish = &RoadResultThunk;
  }
  // Routes are required here: unlike in BakeAllOfType, crossings alone do not start a run.
  if (run.routes != nullptr) {
    run.set_crossings = true;
    run.set_routes = true;
    run.terrains_even_empty = true;
    run.target = target;
    if (!RunNativeSequence(run)) return;
  }
  FinishBake(done_routes);
}

void PavioMeshBaker::ResetBaker() {}

void PavioMeshBaker::BindNativeLibrary(const std::shared_ptr<DllInvoker>& invoker) {
  RoadSpline::BindNativeLibrary(invoker.get());
  BindBaker(invoker.get());
  if (entries.EnterNativeLib != nullptr) {
    const std::string data_path = engine::Folders::StreamingAssets().parent_path().string();
    // The path string is a local, so the pointer is valid only during this call.
    entries.EnterNativeLib(data_path.c_str());
  }
}

void PavioMeshBaker::BindBaker(const DllInvoker* invoker) {
  // The old table is dropped first, so a rebind cannot mix pointers from two libraries. Setting
  // bound before the null check makes an empty binding stick: the next bake then reports an error
  // instead of binding the road library.
  entries = EntryTable();
  bound = true;
  if (invoker == nullptr) return;
  // Each signature is taken from the table's own field, so only the name string has to match the
  // library's export.
  entries.StartBake = invoker->Invoke<decltype(entries.StartBake)>("StartBake");
  entries.CreateMeshBaker = invoker->Invoke<decltype(entries.CreateMeshBaker)>("CreateMeshBaker");
  entries.ReleaseMeshBaker = invoker->Invoke<decltype(entries.ReleaseMeshBaker)>("ReleaseMeshBaker");
  entries.SetBakerCallBack = invoker->Invoke<decltype(entries.SetBakerCallBack)>("SetBakerCallBack");
  entries.SetFinishCallBack = invoker->Invoke<decltype(entries.SetFinishCallBack)>("SetFinishCallBack");
  entries.SetAllRoads = invoker->Invoke<decltype(entries.SetAllRoads)>("SetAllRoads");
  entries.SetCrossNodes = invoker->Invoke<decltype(entries.SetCrossNodes)>("SetCrossNodes");
  entries.SetTerrains = invoker->Invoke<decltype(entries.SetTerrains)>("SetTerrains");
  entries.StartExtrude = invoker->Invoke<decltype(entries.StartExtrude)>("StartExtrude");
  entries.EnterNativeLib = invoker->Invoke<decltype(entries.EnterNativeLib)>("EnterNativeLib");
}

void PavioMeshBaker::ResetStatics() {
  // Clearing the list frees the blocks through their deleter; shrinking asks for the capacity back
  // too, so AllocNative can reserve afresh.
  native_buffers.clear();
  native_buffers.shrink_to_fit();
  bake_settings = {};
  baker_handle = nullptr;
  node_end_dirty = false;
  terrain_callback = nullptr;
  finish_callback = nullptr;
  progress_callback = nullptr;
  entries = EntryTable();
  // Makes the next bake bind the road library again.
  bound = false;
}
