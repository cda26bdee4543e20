/*
 * Works out how a road bends at its nodes and which way its sides face. UpdateNodeAngle turns the
 * angle at a node into an indent along the straight pieces, then into two key frames for the
 * spline that rounds the corner; results land on the node and, at a weld, on its partner.
 * GetNodeSideDirection reads the curve's normal at the distance TryGetNodeDistance finds. The
 * other routines stand alone and deal with rectangles, object trees, template bounds and meshes.
 * Results stay in the objects passed in, but the corner step also obeys flags in EditorState and
 * PavioSystem.
 */
#include "roads/model/PavioUtility.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "roads/model/EditorState.h"
#include "roads/model/LayTarget.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioRoute.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"

namespace {

constexpr float kDeg = 0.017453292f;

// Two nodes at the same place give a zero direction, which AngleDeg then reads as 0 degrees.
engine::Vector3 Unit(const engine::Vector3& v) {
  return v.SqrMagnitude() == 0.0f ? engine::Vector3::kZero : v.Normalized();
}

float AngleDeg(const engine::Vector3& a, const engine::Vector3& b) {
  const float d = a.Magnitude() * b.Magnitude();
  if (d == 0.0f) return 0.0f;
  // The clamp absorbs rounding: a quotient slightly above 1 would make acos return NaN.
  return std::acos(std::clamp(engine::Vector3::Dot(a, b) / d, -1.0f, 1.0f)) / kDeg;
}

PavioNodeN* AsRouteNode(PavioNode* node) {
  return dynamic_cast<PavioNodeN*>(node);
}

}  // namespace

std::array<SplineKeyFrame, 2> PavioUtility::MakeCornerKeyFrames(const engine::Vector3& start,
                                                                const engine::Vector3& end,
                                                                const engine::Vector3& in_dir,
                                                                const engine::Vector3& out_dir,
                                                                float tension) {
  std::array<SplineKeyFrame, 2> keys{SplineKeyFrame(0.0f, start), SplineKeyFrame(0.0f, end)};
  // UpdateNodeAngle passes unit directions, so tension is the length of both tangents there.
  keys[0].out_tangent = in_dir * tension;
  keys[1].in_tangent = out_dir * tension;
  return keys;
}

void PavioUtility::UpdateNodeAngle(PavioNode& node, bool /*unused*/) {
  if (!node.isLineLine()) return;
  PavioNode* n = &node;
  // Only one node of a welded pair keeps a patch: when both have one the partner's is cleared, and
  // when only the partner has one the work moves to it.
  if (PavioNode* b = node.bind_node.Get(); b != nullptr && b->patch_spline) {
    if (node.patch_spline) {
      b->ClearCornerPatch(true);
    } else {
      n = b;
    }
  }
  if (n->HasCrossing()) return;
  n->bSharpCurvy = false;
  PavioNode* p = n->PrevNode();
  PavioNode* q = n->NextNode();
  PavioRoute* route = n->target_route.Get();
  if (p == nullptr || q == nullptr || route == nullptr) return;
  PavioSection* s = route->GetSectionByNode(n->start_binding ? n : p);
  if (s == nullptr) return;
  const engine::Vector3 u = Unit(n->pos - p->pos);
  const engine::Vector3 v = Unit(q->pos - n->pos);
  if (s->isCurve()) {
    if (p->bCurveEnd) return;
    // The angle lies between the two pieces as seen from the node: 180 on a straight run, 90 at a
    // right-angled turn. A curve section needs no indent or patch, so the work ends after the
    // sharp flag.
    n->line_angle = std::fmod(AngleDeg(u, v * -1.0f), 360.0f);
    n->bSharpCurvy = n->line_angle < 120.0f;
    return;
  }
  // s2 stays set only when it differs from s, so the length limits below look at a second section
  // only where the corner joins two.
  PavioSection* s2 = PavioNode::SectionOf(n);
  if (s2 == s) s2 = nullptr;
  n->line_angle = std::fmod(AngleDeg(u, v * -1.0f), 360.0f);
  const float w = route->TotalRoadWidth * 0.5f * 1.5f;
  // Read before anything changes it, since 0 marks a corner that has had no indent yet and both
  // guards below test for that.
  const float old = n->line_indent;
  n->tail_extend = false;
  PavioNode* partner = n->bind_node.Get();
  // Runs once before the indent is worked out and once after, so the partner holds the final
  // values before the weld case below copies them back. A partner on a curve keeps its own.
  const auto share = [n, partner] {
    if (partner == nullptr || partner->HasCurveFlag()) return;
    partner->line_angle = n->line_angle;
    partner->tail_extend = n->tail_extend;
    partner->line_indent = n->line_indent;
  };
  share();
  // The spread is 1 at 90 degrees and 0 at 180. With a road 8 wide, w is 6 and a 120 degree corner
  // aims for 1 + 6 * 0.577, about 4.46.
  const float spread = std::tan((90.0f - n->line_angle * 0.5f) * kDeg);
  bool wanted = false;
  // From 175 degrees on, the bend is treated as straight: the patch goes and the indent stays
  // close to 1.
  if (n->line_angle >= 175.0f) {
    if (!n->bCurveStart) {
      n->weld_corner = false;
      n->ClearCornerPatch(true);
      n->tail_extend = true;
      n->line_indent = 1.0f + w * spread;
    }
  } else if (!n->bCurveStart) {
    const PavioNodeN* rn = AsRouteNode(n);
    const bool editing = rn != nullptr && (rn->indent_editing || rn->tension_editing);
    // A first indent is computed even while building is disabled. Hand editing, the lock and
    // startup loading all leave the stored value alone.
    if (!editing && (old == 0.0f || !EditorState::disable_build) && !EditorState::lock_auto_indent &&
        !PavioSystem::startup_loading) {
      if (n->weld_corner) {
        n->tail_extend = false;
      } else {
        float target = 1.0f + w * spread;
        if (n->line_angle < 90.0f) target += 2.5f;
        // A smaller target leaves the present indent standing, cut only to half the section's
        // length, so a corner that opens up does not shrink back by itself.
        if (target > n->line_indent || target == 0.0f) {
          n->line_indent = target;
          const float t = std::tan(n->line_angle * 0.5f * kDeg);
          const float g = route->TotalRoadWidth * 0.65f;
          if (target * t < g && n->line_angle > 5.0f && t > 0.0f)
            n->line_indent = std::clamp(g / t, 0.0f, s->length);
          // The two indents share the section. With length 20 and 8 used by the previous node, an
          // indent of 13.9 drops to 12, and to 10 if the section ends at this node.
          if (s->length < p->line_indent + n->line_indent) n->line_indent = s->length - p->line_indent;
          if (s->end_node == n) {
            n->line_indent = std::clamp(n->line_indent, 0.0f, s->length * 0.5f);
            if (s2 != nullptr) n->line_indent = std::min(n->line_indent, s2->length * 0.5f);
          }
        } else {
          n->line_indent = std::min(n->line_indent, s->length * 0.5f);
        }
      }
    }
    wanted = !n->weld_corner;
  }
  share();
  PavioNode* m = n;
  // Where one route ends and another starts, the patch belongs to the node that ends its route, so
  // the starting node drops its own and the rest works on the partner.
  if (partner != nullptr && n->start_binding && partner->end_binding &&
      partner->target_route != n->target_route) {
    n->ClearCornerPatch(true);
    n->line_angle = partner->line_angle;
    n->tail_extend = partner->tail_extend;
    n->line_indent = partner->line_indent;
    m = partner;
  }
  if (wanted) {
    // The corner takes at most half of each adjoining section, which leaves the other half for the
    // corner at its far end.
    float h = m->line_indent;
    if (s2 != nullptr) h = std::min(h, s2->length * 0.5f);
    h = std::min(h, s->length * 0.5f);
    m->line_indent = h;
    const engine::Vector3 a = m->pos - u * h;
    const engine::Vector3 b = m->pos + v * h;
    PavioNodeN* rm = AsRouteNode(m);
    bool tension_changed = false;
    if (rm != nullptr && (old == 0.0f || !EditorState::disable_build) && !PavioSystem::startup_loading &&
        !EditorState::lock_auto_indent) {
      const float d = engine::Vector3::Distance(a, b) * 1.45f;
      if (m->definition > d) m->definition = std::max(d * 0.5f, 0.02f);
      const float i = m->line_indent;
      const float lo = std::min(d, i);
      // The result is d, but at most one and a half times the indent. At a right angle with indent
      // 7, a and b are 9.9 apart, d is 14.4 and c becomes 10.5.
      const float c = std::clamp(d, lo, std::max(lo, i * 1.5f));
      if (rm->tension_editing) {
        if (rm->curve_tesion < lo) {
          rm->curve_tesion = lo;
          tension_changed = true;
        } else if (rm->curve_tesion > c * 1.5f) {
          rm->curve_tesion = rm->curve_tesion > i * 2.5f ? i * 2.5f : c;
          tension_changed = true;
        }
      } else {
        rm->curve_tesion = c;
        tension_changed = true;
      }
    }
    const float tension = rm != nullptr ? rm->curve_tesion : 1.0f;
    const auto keys = MakeCornerKeyFrames(a, b, u, v, tension);
    // An existing spline is given new keys in place; a new one is made only once RoadSpline is
    // bound.
    if (m->patch_spline) {
      m->patch_spline->SetKeyFrames(keys);
    } else if (RoadSpline::IsBound()) {
      m->patch_spline = std::make_unique<RoadSpline>(keys, false);
    }
    if (tension_changed) {
      const PavioNode* last = EditorState::last_active_node.Get();
      if (last != nullptr && last->patch_spline) PavioCommand::NodeChangeEvent.Raise();
    }
  } else if (m->patch_spline) {
    m->ClearCornerPatch(true);
  }
  // The flag goes to m, the node that holds the patch, which may be the partner.
  m->mesh_dirty = !EditorState::disable_build;
}

void PavioUtility::GetNodeSideDirection(const PavioNode& n, const engine::Vector3& x,
                                        engine::Vector3& direction) {
  const PavioNode* p = n.PrevNode();
  const PavioNode* q = n.NextNode();
  if (p == nullptr || q == nullptr) {
    direction = Unit(x - n.pos);
    return;
  }
  if (n.isLineLine()) {
    const engine::Vector3 a = Unit(p->pos - n.pos);
    const engine::Vector3 b = Unit(q->pos - n.pos);
    direction = (a + b) * 0.5f;
    // On a straight run the two unit directions cancel and leave no bisector, so a is turned a
    // quarter in the ground plane: (1, 0, 0) gives (0, 0, 1).
    if (direction.SqrMagnitude() == 0.0f) direction = engine::Vector3(-a.z, a.y, a.x);
  } else if (n.IsCurveNode() || n.CurveEndsHere()) {
    const PavioRoute* route = n.target_route.Get();
    PavioSection* section = nullptr;
    if (route != nullptr) section = route->GetSectionByNode(n.CurveEndsHere() ? p : &n);
    float distance = 0.0f;
    if (section != nullptr && TryGetNodeDistance(section, n, n.pos, distance) && section != nullptr &&
        section->curve_spline) {
      const RoadSpline& curve = *section->curve_spline;
      const engine::Vector3 t = curve.Evaluate(curve.TranslateDistBasedToParam(distance), true);
      direction = engine::Vector3(t.z, t.y, -t.x);
    } else {
      direction = Unit(x - n.pos);
    }
  }
  // Each branch may yield either side of the road; the sign of the dot product picks the one
  // facing x.
  if (engine::Vector3::Dot(x - n.pos, direction) < 0.0f) direction = direction * -1.0f;
}

void PavioUtility::EncapsulateRect(engine::Rect& rect, const engine::Rect& other) {
  rect = engine::Rect::MinMaxRect(std::min(rect.XMin(), other.XMin()), std::min(rect.YMin(), other.YMin()),
                                  std::max(rect.XMax(), other.XMax()), std::max(rect.YMax(), other.YMax()));
}

bool PavioUtility::SameRouteObject(const PavioNode& a, const PavioNode& b) {
  // A node sits two levels below its route object, so the grandparents are compared; nodes without
  // one never match.
  const engine::Transform* pa = a.GetTransform().Parent();
  const engine::Transform* pb = b.GetTransform().Parent();
  const engine::Transform* ga = pa != nullptr ? pa->Parent() : nullptr;
  const engine::Transform* gb = pb != nullptr ? pb->Parent() : nullptr;
  return ga != nullptr && ga == gb;
}

void PavioUtility::DestroyChildren(engine::Transform* transform) {
  if (transform == nullptr) return;
  // The loop relies on the immediate destroy lowering the child count at once; a deferred one
  // would never let it end.
  while (transform->ChildCount() > 0) {
    engine::Object::DestroyImmediate(&transform->GetChild(transform->ChildCount() - 1)->Owner());
  }
}

bool PavioUtility::TryGetNodeDistance(PavioSection*& s, const PavioNode& n, const engine::Vector3& position,
                                      float& distance) {
  distance = 0.0f;
  if (s == nullptr) return false;
  const PavioNode* b = n.bind_node.Get();
  const auto partner_section = [b]() -> PavioSection* {
    const PavioRoute* other = b != nullptr ? b->target_route.Get() : nullptr;
    if (other == nullptr) return nullptr;
    return b->start_binding ? other->GetFirstSection() : other->GetLastSection();
  };
  const PavioNode* start = s->start_node.Get();
  const PavioNode* end = s->end_node.Get();
  if (start == &n || (b != nullptr && start == b)) {
    if (s->isCurve() || b == nullptr || !b->HasCurveFlag()) return true;
    if (PavioSection* other = partner_section()) s = other;
    return true;
  }
  if (end == &n || (b != nullptr && end == b)) {
    if (!s->isCurve() && b != nullptr && b->HasCurveFlag()) {
      if (PavioSection* other = partner_section()) s = other;
    }
    // Read after the possible switch to the partner's section, so the length belongs to the
    // section handed back in s. A section without a spline gives 0.
    distance = s->curve_spline ? s->curve_spline->GetLength() : 0.0f;
    return true;
  }
  const PavioRoute* route = s->route.Get();
  if (route == nullptr || !s->curve_spline || start == nullptr) return false;
  const RoadSpline& curve = *s->curve_spline;
  // Counts the node's place from the section's start, which selects key frames k and k + 1 and so
  // the stretch just after the node. The last frame has no such stretch and fails here.
  const int k = route->GetNodeIndex(&n) - route->GetNodeIndex(start);
  if (k < 0 || k + 1 >= curve.GetRoadFrameCount()) return false;
  const int i = curve.GetClosestRoadDefIndex(curve.GetRoadFrameKey(k), false, true);
  const int j = curve.GetClosestRoadDefIndex(curve.GetRoadFrameKey(k + 1), true, false);
  if (i < 0 || j < 0) return false;
  const auto& points = s->spline_points;
  for (int m = i; m + 1 <= j && static_cast<std::size_t>(m + 1) < points.size(); ++m) {
    const engine::Vector3& a = points[static_cast<std::size_t>(m)];
    const engine::Vector3 seg = points[static_cast<std::size_t>(m) + 1] - a;
    const float len = seg.Magnitude();
    if (len <= 0.0f) continue;
    // Projects the position onto the segment; the first segment that holds the projection strictly
    // between its ends wins.
    const float along = engine::Vector3::Dot(position - a, seg * (1.0f / len));
    if (along > 0.0f && along < len) {
      // Taking the segment's own height keeps the position's height out of the sum: a point 0.4
      // further on and 3 above a segment starting at distance 20 gives 20.4.
      const engine::Vector3 flat(position.x, a.y, position.z);
      distance = curve.GetRoadDefValue(m) + engine::Vector3::Distance(a, flat);
      return true;
    }
  }
  return false;
}

bool PavioUtility::DetectTargetBounds(LayTarget& target, bool force) {
  // Reset before the checks, so a failed call leaves empty bounds and not those of an earlier
  // template.
  target.bounds = engine::Bounds();
  const engine::SceneObject* object = target.current_prefab.Get();
  if ((target.target_type == 0 && !force) || object == nullptr) return false;
  const auto grow = [&target](const engine::Renderer& renderer) {
    engine::Bounds b = renderer.WorldBounds();
    // Only sizes count, not places: renderers 2 and 4 wide give a width of 4 wherever they stand
    // in the template.
    b.center = engine::Vector3::kZero;
    target.bounds.Encapsulate(b);
  };
  bool any = false;
  for (const auto* renderer : object->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
    if (!renderer->Enabled()) continue;
    grow(*renderer);
    any = true;
  }
  if (any) return true;
  for (const auto* renderer : object->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (!renderer->Enabled()) continue;
    grow(*renderer);
    any = true;
  }
  return any;
}

void PavioUtility::InvertMesh(engine::MeshFilter* holder) {
  if (holder == nullptr) return;
  if (auto* collider = holder->GetComponent<engine::Collider>()) engine::Object::Destroy(collider);
  if (!holder->SharedMesh()) return;
  // The holder's own instance: a shared mesh is never turned in place.
  auto mesh = std::make_shared<engine::Mesh>(*holder->SharedMesh());
  for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) {
    std::vector<std::int32_t> indices = mesh->GetTriangles(sub);
    // Swapping the first and third index reverses the winding, so (0, 1, 2) becomes (2, 1, 0). The
    // normals must be negated along with it, or the lighting would still belong to the old side.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t], indices[t + 2]);
    (void)mesh->SetTriangles(std::move(indices), sub, false);
  }
  std::vector<engine::Vector3> normals = mesh->Normals();
  for (engine::Vector3& normal : normals) normal = normal * -1.0f;
  (void)mesh->SetNormals(std::move(normals));
  holder->SetSharedMesh(std::move(mesh));
}
