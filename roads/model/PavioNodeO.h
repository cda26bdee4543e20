#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "roads/model/CurveKey.h"
#include "roads/model/MatrialParam.h"
#include "roads/model/PavioNode.h"
#include "roads/records/CrossType.h"
#include "roads/records/RoadEndPara.h"

struct CrossData;
class PavioSection;
namespace engine {
class Material;
}  // namespace engine

/// A crossing: a node where roads meet (always an intersection, filed under its own key),
/// listing the road ends connected there with one entry record each, its shape values and
/// its five material settings.
class PavioNodeO : public PavioNode {
 public:
  /// Which parts need rebuilding (plain values, not bits).
  enum class DirtyFlag {
    None = 0,
    RoundInner = 1,
    RoundLine = 2,
    CrossSelf = 3,
    ZebraSelf = 4,
    CrossBeds = 5,
    ALL = 6
  };
  /// One marking circle of a round crossing.
  struct LineTarget {
    bool gui_unfold = false;
    bool dash_line = false;
    float radius = 0.0f;
    float texture_offset = 0.0f;
    float height_offset = 0.0f;
    std::unique_ptr<RoadSpline> spline;
    std::shared_ptr<engine::Material> material;
  };

  PavioNodeO() { bIntersection = true; }

  /// Takes over a stored crossing, connecting the road ends it names (roads are loaded).
  void Deserialize(const CrossData& record);
  [[nodiscard]] int ConnectedCount() const { return static_cast<int>(connected_nodes.size()); }
  /// The connected node at index; none outside the list.
  [[nodiscard]] PavioNode* GetConnectedNode(int index) const;
  [[nodiscard]] bool HasSideWalk() const;
  [[nodiscard]] bool IsConnectedOrSelf(const PavioNode* node) const;
  /// Puts the first three ends counter-clockwise (seen from above), entry records with them.
  void OrderConnectedNodes();
  /// The arm section leaving the crossing through node and, where that arm meets a curve,
  /// the section beyond it; outputs not found stay as given.
  void GetConnectSection(const PavioNode& node, PavioSection*& section, PavioSection*& next_section) const;
  /// Reach of the crossing: its farthest connected end plus 1.25.
  void UpdateVisibleDis();
  void GetArmDirection(const PavioNode& node, engine::Vector3& dir) const;
  [[nodiscard]] engine::Vector3 GetEntryDirection(const PavioNode& node, const PavioNode& other) const;
  /// Files the crossing and rebuilds its height spline for the current radius.
  void AddToPages() override;

  CrossType cross_type = CrossType::CROSS_N;
  int inner_style = 0;
  bool translate_self = false;
  bool mesh_ever_build = false;
  bool opt_IgnoreZebra = false;
  std::vector<engine::Ref<PavioNode>> connected_nodes;
  std::vector<LineTarget> line_targets;
  std::vector<RoadEndPara> entry_params;
  std::unique_ptr<RoadSpline> kerb_spline;
  std::unique_ptr<RoadSpline> height_spline;
  /// Height profile over the inner radius.
  std::vector<CurveKey> height_curve;
  std::shared_ptr<engine::Material> inner_material;
  float inner_radius = 10.0f;
  float outter_indent = 20.0f;
  float inner_indent = 0.0f;
  float terrain_subtract = 0.15f;
  float limit_delta = 999999.0f;
  int MaxCount = 4;
  float visible_dis = 10.0f;
  DirtyFlag dirty_flags = DirtyFlag::ALL;
  engine::Vector3 move_start_pos;
  MatrialParam ground_material;
  MatrialParam walks_material;
  MatrialParam kerbs_material;
  MatrialParam beds_material;
  MatrialParam invert_material;

  /// Below this radius a crossing has no height profile (nothing to stretch it over).
  static constexpr float kMinHeightRadius = 0.5f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RebuildHeightSpline();
};
