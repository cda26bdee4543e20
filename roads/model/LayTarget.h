#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/CurveKey.h"
#include "platform/math/Vector3.h"

class PavioRoute;
struct LayoutParam;
namespace engine {
class SceneObject;
}  // namespace engine

/// One set of objects laid out along a road: the template, where along and beside the road
/// copies go, and the copies built so far under their own parent object.
struct LayTarget {
  /// Builds the lay target from a stored layout for road: the template registered under the
  /// layout's id and, when the layout carries placements, one copy per placement under a new
  /// parent in "RoadRailings". False (and nothing made) when the template is not registered.
  static bool Load(PavioRoute& road, const LayoutParam& stored, LayTarget& target);
  /// The parent's side mark: "-" right of the road, "+" left, "m" on it.
  [[nodiscard]] static const char* SideMark(float side_offset);

  bool layout_dirty = false;
  engine::Ref<engine::SceneObject> builded_prefab;
  engine::Ref<engine::SceneObject> current_prefab;
  engine::Ref<PavioRoute> binded_route;
  /// Extents of the template (centre zero).
  engine::Bounds bounds;
  bool gui_unfold = false;
  std::int32_t target_type = 0;
  std::int32_t along_axis = 0;
  std::int32_t axis_pivot = 0;
  float start_dis = 0.0f;
  float end_dis = 0.0f;
  float side_offset = 0.0f;
  float height_offset = 0.0f;
  float target_space = 0.0f;
  float min_scale = 0.0f;
  float max_scale = 0.0f;
  float min_angle = 0.0f;
  float max_angle = 0.0f;
  engine::Vector3 axis_scale{1.0f, 1.0f, 1.0f};
  std::vector<engine::CurveKey> rotation_curve;
  std::vector<engine::CurveKey> scale_curve;
  /// The object under "RoadRailings" holding the copies.
  engine::Ref<engine::SceneObject> scene_parent;
  std::vector<engine::Ref<engine::SceneObject>> builded_targets;
};
