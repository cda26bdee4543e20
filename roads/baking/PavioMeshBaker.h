#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "native/pavio/pavio_bake.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "roads/model/RouteType.h"
#include "roads/model/UpdateFlag.h"

class DllInvoker;
class PavioRoute;
class PavioRoad;
class PavioLine;
class PavioSection;
class PavioNode;
class PavioNodeN;
class PavioNodeO;
class SideMaterials;
struct MatrialParam;
struct TerrainCache;

namespace engine {
class Material;
class MeshRenderer;
class SceneObject;
class Transform;
class Mesh;
}  // namespace engine

using TerrainHeightsCallback = pavio::PavioTerrainHeightsCallback;
using MeshResultCallback = pavio::PavioMeshResultCallback;
using BakeProgressCallback = pavio::PavioBakeProgressCallback;

/// The native baker's entry points; any may be null when the library lacks it.
struct PavioBakerEntries {
  decltype(&pavio::StartBake) StartBake = nullptr;
  decltype(&pavio::CreateMeshBaker) CreateMeshBaker = nullptr;
  decltype(&pavio::ReleaseMeshBaker) ReleaseMeshBaker = nullptr;
  decltype(&pavio::SetBakerCallBack) SetBakerCallBack = nullptr;
  decltype(&pavio::SetFinishCallBack) SetFinishCallBack = nullptr;
  decltype(&pavio::SetAllRoads) SetAllRoads = nullptr;
  decltype(&pavio::SetCrossNodes) SetCrossNodes = nullptr;
  decltype(&pavio::SetTerrains) SetTerrains = nullptr;
  decltype(&pavio::StartExtrude) StartExtrude = nullptr;
  decltype(&pavio::EnterNativeLib) EnterNativeLib = nullptr;
  /// Every entry a bake calls is bound.
  [[nodiscard]] bool CanBake() const;
};

/// Turns the road network into meshes. Packs the live roads, marking lines, crossings and
/// terrains into the native baker's flat records, runs one synchronous bake per request and
/// builds meshes, materials and colliders from what the baker reports while it runs.
/// Static only; main thread only. Every request is complete when it returns.
class PavioMeshBaker {
 public:
  PavioMeshBaker() = delete;

  // --- Requests and the bake sequence -------------------------------------------------------

  /// Roads (with crossings), then lines.
  static void BakeAll(int flags);
  /// Every route of one type; crossings only with roads.
  static void BakeAllOfType(RouteType type, int flags);
  /// A bake for one edited route: all routes of its type are packed, only the dirty ones rebuilt.
  static void BakeSelectRoute(PavioRoute* target, int flags);
  /// Kept for the road system's start; there is nothing to reset between bakes.
  static void ResetBaker();
  /// Binds the spline entries and the ten baker entries through invoker (null invoker: the
  /// entries stay null and no bake reaches the native side); calls EnterNativeLib once.
  static void BindNativeLibrary(const std::shared_ptr<DllInvoker>& invoker);
  /// Binds only the ten baker entries (null invoker: all null); the splines keep their binding.
  static void BindBaker(const DllInvoker* invoker);
  using EntryTable = PavioBakerEntries;
  [[nodiscard]] static const EntryTable& Entries() { return entries; }
  /// A binding was made (possibly to nothing); until then the first bake binds the road library.
  [[nodiscard]] static bool IsBound() { return bound; }

  /// The effective flags of a request: the terrain bit goes when the road defaults do not use
  /// the terrain.
  [[nodiscard]] static int EffectiveFlags(int flags);
  static void PrepareBakeSettings(RouteType type, int f);
  /// Frees every block of the bake, last first, and drops the terrain and finish callbacks.
  static void FreeNativeBuffers();

  /// A zero-filled native block of bytes that lives until FreeNativeBuffers.
  [[nodiscard]] static void* AllocNative(std::size_t bytes);
  template <class T>
  [[nodiscard]] static T* AllocRecords(std::size_t count) {
    return static_cast<T*>(AllocNative(count * sizeof(T)));
  }
  /// Removes one block from the bake's list and frees it now (an abandoned crossing block).
  static void FreeNativeBlock(void* block);

  // --- Records for the native baker ----------------------------------------------------------

  static pavio::BakeRouteRecord* MarshalRoads(std::vector<PavioRoute*>& done_routes, int& count, int f);
  static pavio::BakeRouteRecord* MarshalLines(std::vector<PavioRoute*>& done_routes, int& count, int f);
  static pavio::BakeCrossRecord* MarshalCrossNodes(int f, int& count);
  static pavio::BakeTerrainRecord* MarshalTerrains(int& count);
  static bool FillRouteRecord(PavioRoute& route, pavio::BakeRouteRecord& record, int f, int route_index);
  static void FillSectionRecord(PavioRoute& route, PavioSection& section, int index, std::size_t record_size,
                                pavio::BakeSectionRecord* block, int f);
  static pavio::BakeNodeEnd FillNodeEnd(const engine::Vector3& origin, PavioNode* node);
  static bool FindCrossArm(PavioNodeO& crossing, PavioNode& node, int& route_index, int& section_index,
                           bool& at_section_end);
  static pavio::BakeSideRecord* MarshalSideRecords(PavioRoad& road, PavioSection& section, int& count);
  static pavio::BakeEdgeRecord* MarshalLaneEdges(PavioSection& section, int& count);
  static pavio::SplitPara* MarshalDefaultSplits(PavioSection& section, int& count);
  static pavio::LaneUVParam* MarshalSideUvs(PavioSection& section, int& count);
  static pavio::LaneUVParam UvForMaterialIndex(PavioSection& section, int slot);
  static pavio::LaneUVParam UvForSide(PavioSection& section, int side);
  static engine::Vector2 AspectUvScale(const std::shared_ptr<engine::Material>& material,
                                       const engine::Vector2& scale);

  // --- Results — owned by the results chapter (PavioMeshBaker_Results.cpp) ---------------

  static void OnRoadMeshResult(pavio::MeshResult result);
  static void OnLineMeshResult(pavio::MeshResult result);
  static void OnCrossMeshResult(pavio::MeshResult result);
  static void OnBakeProgress(const char* text, pavio::PavioVector3 value);
  static void OnTerrainHeights(std::int32_t terrain_id, std::int32_t x_base, std::int32_t y_base,
                               float* heights, std::int32_t rows, std::int32_t cols,
                               std::int32_t route_index);
  static void FillMesh(engine::Mesh& mesh, const pavio::MeshResult& result);
  static engine::SceneObject* GetResultParent(PavioSection& section, int kind, int side, int part);
  static void RemoveStaleResult(engine::SceneObject& parent, PavioSection& section, const std::string& name,
                                int part);
  static void BuildColliders(const pavio::MeshResult& result, PavioRoad& road, engine::SceneObject& object,
                             int side);
  // (end of the results block)

  /// Puts every static back to its start, the entry table included (tests).
  static void ResetStatics();

  // --- Static state of the running bake ----------------------------------------------------
  static inline pavio::BakeSettings bake_settings{};
  static inline void* baker_handle = nullptr;
  static inline bool node_end_dirty = false;
  static inline TerrainHeightsCallback terrain_callback = nullptr;
  static inline MeshResultCallback finish_callback = nullptr;
  static inline BakeProgressCallback progress_callback = nullptr;
  /// How many native blocks the bake holds now.
  [[nodiscard]] static std::size_t NativeBufferCount();

 private:
  static pavio::BakeRouteRecord* MarshalRoutes(RouteType type, std::vector<PavioRoute*>& done_routes,
                                               int& count, int f);
  static void ClearNodeGroups(PavioNode& node);
  /// The end of every complete bake: shared materials of the rebuilt routes, blocks, dirty mark.
  static void FinishBake(const std::vector<PavioRoute*>& done_routes);

  struct FreeBlock {
    void operator()(void* block) const noexcept;
  };
  using NativeBlock = std::unique_ptr<void, FreeBlock>;

  static inline EntryTable entries{};
  static inline bool bound = false;
  static inline std::vector<NativeBlock> native_buffers;
};
