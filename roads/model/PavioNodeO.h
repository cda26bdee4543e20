#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/CurveKey.h"
#include "platform/render/MeshRenderer.h"
#include "roads/model/MatrialParam.h"
#include "roads/model/PavioNode.h"
#include "roads/records/CrossType.h"
#include "roads/records/RoadEndPara.h"

struct CrossData;
class PavioSection;
namespace engine {
class Material;
class SceneObject;
class Transform;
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

  // ---- editing: moving drags the road ends along within the roads' grade limits ----
  void NotifyStartMove() override;
  /// A crossing moves with MoveCross (the bounds flag does not apply).
  void UpdateNodePos(const engine::Vector3& new_pos, bool update_bounds) override;
  void NotifyEndMove() override;
  /// Between the start and end of a move: the crossing to new_pos (height limited), its
  /// road ends translated with it.
  void MoveCross(const engine::Vector3& new_pos);
  /// How far the crossing may rise or fall: the steepest allowed grade over its shortest arm.
  void UpdateLimitDelta();
  /// Moves every road end along its arm by the change of the outer indent.
  void SetOuterIndent(float value);
  /// Grows the outer indent to fit the widest connected road (never shrinks it).
  void FitOuterIndentToRoads();

  // ---- materials: 0 ground, 1 walks, 2 kerbs, 3 beds, 4 invert ----
  static constexpr int kMaterialCount = 5;
  /// The material of setting index for renderer (a shared tinted copy when tinted); param
  /// takes the setting. Another index gives none and an empty param.
  std::shared_ptr<engine::Material> GetCrossMatByIndex(int index, MatrialParam& param,
                                                       engine::MeshRenderer* renderer);
  /// Takes param into setting index; true when the meshes must be rebuilt (a colour change
  /// only retints the last renderer).
  bool SetMaterialForIndex(int index, const MatrialParam& param);
  /// The colour picker: changing previews on a private copy, otherwise commits.
  void NotifyColorChanged(int index, const engine::Color& color, bool changing);
  void GetSurfaceMaterials(MatrialParam& ground, MatrialParam& walks, MatrialParam& kerbs) const;
  [[nodiscard]] MatrialParam* MaterialByIndex(int index);

  // ---- result objects of the bake, by tag ----
  /// The object registered under tag; with create a new one (a "CrossBed" one under the
  /// "CrossBeds" group at once), parent telling where it belongs.
  engine::SceneObject* GetResultEntity(const std::string& tag, engine::Transform*& parent, bool create);
  /// Destroys the tag's object (its renderers leave the tinted copies first) and forgets the tag.
  void RemoveResultEntity(const std::string& tag);
  /// Forgets the tags of the objects under "CrossBeds" (the baker destroys them).
  void ForgetCrossBedEntities();
  /// The renderers under root leave every shared tinted copy; unused entries leave the cache.
  static void ReleaseTintedRenderers(const engine::Transform& root);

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
  std::vector<engine::CurveKey> height_curve;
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
  // Move state (between NotifyStartMove and NotifyEndMove).
  std::vector<engine::Vector3> old_positions;
  std::vector<engine::Ref<PavioSection>> sections_1;
  std::vector<engine::Ref<PavioSection>> sections_2;
  /// The renderer last handed in for each material setting.
  std::array<engine::Ref<engine::MeshRenderer>, kMaterialCount> part_renderers;
  /// Live colour preview; its material is a private copy made at the first preview.
  MatrialParam preview_material;
  std::map<std::string, engine::Ref<engine::SceneObject>> result_entities;
  engine::Ref<engine::SceneObject> crossbeds_parent;

  /// Below this radius a crossing has no height profile (nothing to stretch it over).
  static constexpr float kMinHeightRadius = 0.5f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RebuildHeightSpline();
};
