#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "roads/model/RoadSpline.h"

class PavioRoute;
class XPage;

/// The base of every control point of the road network (an ordinary route node or a
/// crossing), a component on its own object. This holds what the page index and the root
/// read; the chain links, binding and move protocol build on it.
class PavioNode : public engine::Behaviour {
 public:
  PavioNode() = default;

  /// The node's world position.
  [[nodiscard]] engine::Vector3 Position() const;
  /// The page the node is filed in; none when not filed (or the index is gone).
  [[nodiscard]] std::shared_ptr<XPage> Page() const { return page.lock(); }

  /// Numbering inside the route (from 1).
  std::int32_t Id = 0;
  /// Tangent directions and their strengths (m).
  engine::Vector3 inTangent;
  engine::Vector3 outTangent;
  float inn_strenth = 0.0f;
  float out_strenth = 0.0f;
  float next_node_dis = 0.0f;
  bool bSharpCurvy = false;
  bool bCurveStart = false;
  bool bCurveEnd = false;
  bool bKeepHidden = false;
  float height = 0.0f;
  /// Corner angle (degrees) and marking indent at the corner.
  float line_angle = 0.0f;
  float line_indent = 0.0f;
  /// Sampling step of the corner patch (m).
  float definition = 0.0f;
  bool tail_extend = false;
  bool weld_corner = false;
  bool use_auto_indent = false;
  bool start_binding = false;
  bool end_binding = false;
  bool mesh_dirty = false;
  /// Real time (s) the node was made in preview editing.
  float time_stamp = 0.0f;
  engine::Ref<PavioNode> prev_node;
  engine::Ref<PavioNode> next_node;
  bool bIntersection = false;
  bool ignore_paged = false;
  /// Set before a crossing is destroyed by clearing all roads.
  bool manual_deleting = false;
  engine::Ref<PavioRoute> target_route;
  /// The coincident node of another chain this node is bound to; none when unbound.
  engine::Ref<PavioNode> bind_node;
  std::weak_ptr<XPage> page;
  /// The native spline of the corner patch; none until made.
  std::unique_ptr<RoadSpline> patch_spline;

 protected:
  void OnDestroy() override;
};
