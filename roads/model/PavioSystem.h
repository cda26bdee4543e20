#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "persistence/context/Multicast.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "roads/model/RouteType.h"

class DllInvoker;
class PavioLine;
class PavioNodeO;
class PavioRoad;
class PavioRoute;
class XPageManager;
struct RoadMaterials;
namespace engine {
class Transform;
}  // namespace engine

/// The root of a scene's road network, on the scene root object "RoadSystem": its groups
/// "Roads", "Lines" and "Crossing", the cached arrays of their routes and crossings in child
/// order, route creation and deletion, and the library-wide statics (page index, work area,
/// loading and teardown flags). Main thread only.
class PavioSystem : public engine::Behaviour {
 public:
  PavioSystem() = default;

  // ---- library-wide statics ----
  static inline RouteType building_type = RouteType::None;
  static inline std::shared_ptr<XPageManager> page_manager;
  static inline engine::Ref<PavioSystem> instance;
  static inline bool purge_on_destroy = false;
  static inline int ground_layer_mask = 0;
  static inline bool destroying = false;
  static inline bool data_dirty = false;
  static inline bool startup_loading = false;
  static inline bool designing_mode = false;
  static inline engine::Rect work_area;
  /// The desktop invoker that the root owns and disposes of. This build keeps the native road
  /// library loaded for the process instead (PavioLibrary), so it stays none.
  static inline std::shared_ptr<DllInvoker> dll_invoker;
  /// The bake requests of the model. The baking layer sits above the model and fills these
  /// in its start-up; without them a request does nothing.
  static inline std::function<void(RouteType type, int flags)> bake_all_of_type;
  static inline std::function<void(PavioRoute& route, int flags)> bake_select_route;
  static void RequestBakeAllOfType(RouteType type, int flags) {
    if (bake_all_of_type) bake_all_of_type(type, flags);
  }
  static void RequestBakeSelectRoute(PavioRoute& route, int flags) {
    if (bake_select_route) bake_select_route(route, flags);
  }

  // ---- settings ----
  engine::Ref<engine::Transform> roads_parent;
  engine::Ref<engine::Transform> lines_parent;
  engine::Ref<engine::Transform> crossing_parent;
  engine::Ref<engine::Transform> railings_parent;
  std::vector<engine::Ref<PavioRoad>> cached_roads;
  std::vector<engine::Ref<PavioLine>> cached_lines;
  std::vector<engine::Ref<PavioNodeO>> cached_inters;
  bool has_roads = false;  // cached_roads has been read at least once
  bool has_lines = false;
  bool has_inters = false;
  bool draw_gizmo = true;
  bool enable_colliders = true;
  bool hide_wireframe = false;
  std::string default_material_path;
  float default_road_width = 10.0f;
  float terrain_match_width = 25.0f;
  float defalt_road_grade = 1.0f;

  // ---- static operations ----
  /// Prepares the library for a scene, before any loading: paths, materials (first call of
  /// the process only) and an empty tinted-material table.
  static void Setup(const RoadMaterials& materials);
  /// Creates the root (or adopts a "RoadSystem" scene object without one), its page index
  /// and work area, and binds the native road library; false when a root exists.
  static bool StartContext(bool design_mode);
  [[nodiscard]] static PavioSystem* Instance() { return instance.Get(); }
  /// Destroys the root component at the end of the frame, with all road components.
  static void RemoveComponents(PavioSystem* root);
  static void ResetBaker() {}
  /// The side of the square work area for a region: its larger extent rounded up to 1024.
  [[nodiscard]] static float WorkAreaSide(const engine::Rect& region);
  /// The page index depth for a work-area side.
  [[nodiscard]] static int PageDepth(float side);
  /// Back to the start values (tests): statics, page index, invoker.
  static void ResetStatics();

  // ---- groups ----
  engine::Transform& GetRoadsParent();
  engine::Transform& GetLinesParent();
  engine::Transform& GetInterNodesParent();
  void EnsureGroups();
  /// The "RoadRailings" object (made at the root's local position when missing); with
  /// cached_only, or once cached, the cached transform (possibly none).
  engine::Transform* GetRailingsParent(bool cached_only);

  // ---- refresh and numbering ----
  void NotifyRoadsDirty(bool rebuild_page);
  void NotifyLinesDirty(bool rebuild_page);
  void NotifyIntersDirty(bool rebuild_page);
  void RefreshAll();
  /// Re-reads the routes of type after a bake: lines are named Line0, Line1, ...; roads without
  /// sections are set aside as broken and destroyed.
  void RescanRoutes(RouteType type);

  // ---- routes ----
  /// A new road or line under its group (named by its index); none for other types.
  PavioRoute* AddRoute(RouteType type);
  /// Adopts an existing road or line object under its group.
  void AddRoute(PavioRoute& route, bool keep_silent);
  /// Deletes the route, unless it is connected to another route or a crossing (then a
  /// message says so and nothing changes).
  void RemoveRoute(PavioRoute* route, bool keep_silent);
  /// Destroys every route of type (roads: crossings first); false when there was nothing to
  /// clear.
  bool ClearAll(RouteType type);
  void RemoveLayTargets(PavioRoute& route);
  void DestroyContents();

  // ---- lookups ----
  [[nodiscard]] PavioRoad* GetRoad(int index) const;
  [[nodiscard]] PavioLine* GetLine(int index) const;
  [[nodiscard]] PavioNodeO* GetCross(int index) const;
  [[nodiscard]] int GetRoadCount() const { return static_cast<int>(cached_roads.size()); }
  [[nodiscard]] int GetRouteIndex(const PavioRoute* route) const;
  [[nodiscard]] int GetCrossIndex(const PavioNodeO* crossing) const;
  [[nodiscard]] bool ContainsCross(const PavioNodeO* crossing) const;
  [[nodiscard]] bool HasContents(RouteType type) const;
  [[nodiscard]] std::vector<PavioRoute*> GetCachedRoutes(RouteType type) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Transform& Group(engine::Ref<engine::Transform>& cache, const char* name);
  SubscriptionId road_loading_;
};
