#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "roads/model/PavioRoute.h"

struct RoadData;
class PavioNodeO;
class PavioSection;
namespace engine {
class MeshFilter;
class MeshRenderer;
class SceneObject;
class Terrain;
class Transform;
}  // namespace engine

/// A drivable road: a route whose cross-section is lanes, optional belts and sidewalks,
/// kerbs and a bed, with the options for fitting the terrain. A stored road loads in three
/// passes: options and nodes, then bindings to other roads, then sections.
class PavioRoad : public PavioRoute {
 public:
  PavioRoad() { route_type = RouteType::Road; }

  /// Groups, then the current default road options.
  void InitRoute() override;
  /// Options (with the unset values repaired), nodes and the links inside the road.
  void Deserialize1(const RoadData& data);
  /// Welds to nodes of other roads, which all exist by now.
  void Deserialize2(const RoadData& data);
  /// Sections between the loaded nodes.
  void Deserialize3(const RoadData& data);
  /// Empty fixed material slots take the current default road options' materials.
  void FillDefaultMaterials();

  // ---- cross-section ----
  /// Lays the sides out left to right from the options; each side keeps its material
  /// settings across rebuilds, a new side takes its default. Nothing without a side list.
  void RebuildSideParas();
  /// The total width RebuildSideParas would give for the current options.
  [[nodiscard]] float ComputeLanesWidth() const;
  /// The total width less the sidewalks.
  [[nodiscard]] float RoadWidthWithoutWalks() const;
  /// Width and offset of the first side with that id; false when there is none.
  bool TryGetLaneWidthOffset(SideId id, float& width, float& offset) const;
  /// The first side with that id, else the rebuild's working value.
  [[nodiscard]] RoadLanePara GetLanePara(SideId id) const;
  [[nodiscard]] bool HasSideWalk() const;
  // Texture mapping of the kerb and bed slots; (1, 1) and (0, 0) without a material.
  [[nodiscard]] engine::Vector2 KerbUvScale() const;
  [[nodiscard]] engine::Vector2 KerbUvOffset() const;
  [[nodiscard]] engine::Vector2 BeltKerbUvScale() const;
  [[nodiscard]] engine::Vector2 BeltKerbUvOffset() const;
  [[nodiscard]] engine::Vector2 BedUvScale() const;
  [[nodiscard]] engine::Vector2 BedUvOffset() const;
  // ---- editing notifications ----
  /// Asks for a rebake: every route of the building type when the road joins another
  /// through a patch or touches a crossing, else this road alone (answers which).
  bool NotifyMeshDirty(bool update_terrain, bool force_all) override;
  /// The cross-section options changed: sides rebuilt, sections refreshed, crossings rebaked.
  void NotifySideChanged(bool ignore_build);
  /// Lane or walk widths changed: corners recomputed, crossing indents grown to fit.
  void NotifyWidthChanged();
  /// Sets the curve tension and hands it to the curved sections.
  void SetCurvyness(float value);
  /// The road section touching the crossing (first or last), else none.
  [[nodiscard]] PavioSection* GetSectionAtCross(const PavioNodeO& crossing) const;
  /// Marks the sections lying inside a crossing (or joining the held node to its neighbour).
  void UpdateInterSegFlags(bool toward_previous);

  // ---- route overrides ----
  void ForgetRenderers(const std::vector<engine::MeshRenderer*>& renderers) override;
  void ReleaseSharedMaterials(bool all) override;
  void CopyWidthsTo(PavioRoute* target) override;
  void OnRouteDestroy() override;
  bool RelinkAfterLoad(PavioRoute* source) override;
  void FitTerrain(engine::Terrain& terrain, TerrainCacheTable& table, TerrainCache& cache) override;

  // ---- bed meshes and their flipped copies ----
  /// The "RoadBeds" group (found, or with create made); none otherwise.
  engine::Transform* GetRoadBedsGroup(bool create);
  /// With BedDoubleSide: a flipped copy of the bed mesh under "BedsInvert".
  void BuildBedsInvert(engine::MeshFilter& bed);
  void ClearBedsInvert();
  /// Brings the flipped bed copies in line with BedDoubleSide.
  void CheckBedsInvert();
  /// Every section rebuilds its underside copies.
  void CheckRoadBottom();

  /// The distinct crossings of the road's nodes, in node order.
  [[nodiscard]] std::vector<PavioNodeO*> GetConnectInters() const;
  /// Flags every crossing on the road for a rebuild; true when there was one.
  bool MarkCrossesDirty();

  bool ignoreTerrain = false;
  bool opt_HeightModEnabled = true;
  bool opt_TreeModEnabled = false;
  bool opt_DetailModEnabled = false;
  float MatchHeightsDistance = 20.0f;
  float opt_ClearDetailsDistance = 8.0f;
  float TerrainSubtract = 0.05f;
  bool delay_build = false;
  bool ThruwayRoad = false;
  bool RoadDoubleSide = false;
  bool BedDoubleSide = false;
  bool BuildKerb = true;
  bool LeftBelt = false;
  bool MidBelt = false;
  bool RightBelt = false;
  bool LeftBeltRailMode = false;
  bool MidBeltRailMode = false;
  bool RightBeltRailMode = false;
  bool LeftSideWalk = false;
  bool RightSideWalk = false;
  float LeftWalkWidth = 0.0f;
  float RightWalkWidth = 0.0f;
  float LeftBeltWidth = 0.0f;
  float MidBeltWidth = 0.0f;
  float RightBeltWidth = 0.0f;
  float LeftRoadWidth = 0.0f;
  float MidRoadWidth = 0.0f;
  float RightRoadWidth = 0.0f;
  float RouteCurvyness = 1.0f;
  float RoadBedSlope = 45.0f;
  float RoadBedDelay = 0.0f;
  engine::Vector2 SideKerbSize;
  engine::Vector2 BeltKerbSize;
  engine::Vector2 ThruwayExtend;
  engine::Vector2 RoadBedExtend{50.0f, 50.0f};

 private:
  engine::Transform& MakeBedsInvert();
  void AddBedInvertCopy(const engine::SceneObject& bed);

  engine::Ref<engine::Transform> beds_invert_parent;
  engine::Ref<engine::Transform> road_beds_parent;
};
