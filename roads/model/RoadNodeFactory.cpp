/*
 * Places a picked point as a new node or crossing and, for a route node, extends the route's
 * sections to reach it. CreateNode reads the active node and route from EditorState, limits the
 * height, sets up and pages the node, then links it and picks a straight, curve-growing or
 * curve-splitting path. The code here does not move the active node on; the caller does that with
 * the returned node before the next call. Sections, tangents and curve marks are set before the
 * dirty notices go out, and Finish closes each path on which a node was made.
 */
#include "roads/model/RoadNodeFactory.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/PavioUtility.h"
#include "roads/model/UpdateReason.h"
#include "roads/model/XPageManager.h"

namespace {

// Degrees to radians, for the grade: 45 becomes about 0.785, whose tangent is 1.
constexpr float kDeg = 0.017453292f;
// Grades are limited only from this horizontal distance on.
constexpr float kMinGradeRun = 1.0f;
// A curve this long with more than two frames is split instead of extended.
constexpr float kSplitLength = 500.0f;

// Coincident points give the zero vector here, so no division by a zero length takes place.
engine::Vector3 Unit(const engine::Vector3& v) {
  return v.SqrMagnitude() == 0.0f ? engine::Vector3::kZero : v.Normalized();
}

// Both limits are strict: a length of exactly 500 or a curve of two frames still grows. A section
// without a spline is not long either, which keeps the frame count from being asked of a null
// spline.
bool IsLong(const PavioSection& s) {
  return s.length > kSplitLength && s.curve_spline && s.curve_spline->GetRoadFrameCount() > 2;
}

// Null for a null node, for a node that is not a PavioNodeN and for a route node without a
// crossing, so callers need no check of their own.
PavioNodeO* CrossingOf(const PavioNode* node) {
  const auto* route_node = dynamic_cast<const PavioNodeN*>(node);
  return route_node != nullptr ? route_node->cross_node.Get() : nullptr;
}

// Does nothing while no page manager exists, as does Page; node creation works without paging.
void Unpage(PavioNode* node) {
  if (node != nullptr && PavioSystem::page_manager) PavioSystem::page_manager->RemoveObject(node);
}

void Page(PavioNode* node) {
  if (node != nullptr && PavioSystem::page_manager) PavioSystem::page_manager->AddObject(*node);
}

// The position is held twice, in the pos field and in the transform; both must change together.
void MoveTo(PavioNode& node, const engine::Vector3& position) {
  node.pos = position;
  node.GetTransform().SetPosition(position);
}

// A partner bound at its start touches the weld with its route's first section, otherwise with the
// last one.
PavioSection* PartnerEndSection(const PavioNode& partner) {
  const PavioRoute* route = partner.target_route.Get();
  if (route == nullptr) return nullptr;
  return partner.start_binding ? route->GetFirstSection() : route->GetLastSection();
}

// Shared exit once a node exists: the route's mesh is marked dirty and a road's delay_build is
// switched off, whichever path was taken. A node without a route passes through unchanged.
PavioNode* Finish(PavioNode* node) {
  if (PavioRoute* route = node->target_route.Get()) {
    route->NotifyMeshDirty(false, false);
    if (PavioRoad* road = route->AsRoad()) road->delay_build = false;
  }
  return node;
}

}  // namespace

// Calls itself with link_only set when a long curve is split; that inner call stops before the
// section code, so the outer call alone decides which sections are made.
PavioNode* RoadNodeFactory::CreateNode(engine::Vector3 pos, bool is_cross, bool link_only, bool ignore_paged,
                                       bool no_split) {
  PavioNode* last = EditorState::last_active_node.Get();
  PavioRoute* route = EditorState::last_active_route.Get();
  PavioSystem* root = PavioSystem::Instance();
  // Both refusals come before any scene object is created, so a null result leaves no half-made
  // node behind.
  if (!is_cross && route == nullptr) {
    engine::Log::Warning("CreateNode: no active route to add a node to");
    return nullptr;
  }
  if (is_cross && root == nullptr) {
    engine::Log::Warning("CreateNode: no road system to add a crossing to");
    return nullptr;
  }

  PavioNode* node = nullptr;
  int k = 0;
  if (is_cross) {
    engine::Transform& group = root->GetInterNodesParent();
    // Counted before the new object is created, so the first crossing is Cross0 with Id 1; route
    // nodes are numbered the same way.
    k = static_cast<int>(group.Owner().GetComponentsInChildren<PavioNodeO>(true).size());
    engine::SceneObject& object = engine::SceneObject::Create("Cross" + std::to_string(k), group);
    PavioNodeO& crossing = object.AddComponent<PavioNodeO>();
    crossing.bIntersection = true;
    crossing.prev_node = nullptr;
    crossing.next_node = nullptr;
    root->NotifyIntersDirty(false);
    node = &crossing;
  } else {
    engine::Transform& group = route->GetNodesGroup();
    k = static_cast<int>(group.Owner().GetComponentsInChildren<PavioNodeN>(true).size());
    engine::SceneObject& object = engine::SceneObject::Create("Node" + std::to_string(k), group);
    PavioNodeN& made = object.AddComponent<PavioNodeN>();
    made.target_route = route;
    node = &made;
  }
  node->Id = k + 1;

  // Slope is rise over horizontal distance, so x and z alone make up d. The previous node is asked
  // for before the explicit linking further down, and without one the height is left as picked.
  if (const PavioNode* p = node->PrevNode(); p != nullptr && route != nullptr) {
    const float d = std::hypot(pos.x - p->pos.x, pos.z - p->pos.z);
    // The minimum run also keeps d away from zero in the division below. Routes that are not roads
    // skip the limit.
    if (d >= kMinGradeRun && route->AsRoad() != nullptr) {
      const float g = std::tan(route->MaxRoadGrade * kDeg);
      // With a 45 degree grade g is 1: a pick 10 away and 15 up is held at 10 above the previous
      // node, and 15 down at 10 below it.
      if (std::fabs(pos.y - p->pos.y) / d > g)
        pos.y = pos.y - p->pos.y < 0.0f ? p->pos.y - d * g : p->pos.y + d * g;
    }
  }
  // A line without a source road uses its own offset alone; one with a source road adds it to the
  // road offset, as 0.1 + 0.05 = 0.15. When lines are being built but the route is not a line, the
  // session's line offset is added instead.
  float floor_height = PavioConfig::road_defaults.HeightOffset;
  auto* line = dynamic_cast<PavioLine*>(route);
  if (PavioSystem::building_type == RouteType::Line || line != nullptr) {
    if (line != nullptr && !line->SourceRoad) {
      floor_height = line->line_options.height_off;
    } else {
      floor_height += line != nullptr ? line->line_options.height_off : PavioConfig::line_sessions.height_off;
    }
  }
  // Runs after the grade limit, so the floor wins where the two disagree.
  pos.y = std::max(pos.y, floor_height);

  node->GetTransform().SetPosition(pos);
  node->InitNode(pos, engine::Quaternion::kIdentity, node->Owner().Name());
  node->ignore_paged = ignore_paged;
  if (!ignore_paged) Page(node);

  // A crossing belongs to no chain of nodes, so it leaves before the linking and section code,
  // which relies on a route.
  if (is_cross) return Finish(node);
  if (k == 0 || (last == nullptr && link_only)) {
    route->AddNode(*node, false);
    return Finish(node);
  }
  // Neighbours must lie on the same route object; otherwise no link and no section is made.
  if (last == nullptr || !PavioUtility::SameRouteObject(*last, *node)) return Finish(node);
  node->prev_node = last;
  last->next_node = node;
  route->AddNode(*node, false);
  if (link_only) return Finish(node);

  const bool curve_mode = EditorState::bAddCurveMode;
  PavioSection* s = route->GetLastSection();
  const float step = engine::Vector3::Distance(node->pos, last->pos);
  // A straight piece, or the first piece of a route in curve mode, gets a section of its own from
  // last to node.
  if (!curve_mode || s == nullptr) {
    PavioSection* t = nullptr;
    if (curve_mode) {
      last->next_node_dis = step;
      last->bCurveStart = true;
      node->bCurveEnd = true;
      node->inTangent = last->outTangent;
      node->inn_strenth = last->next_node_dis;
      if (const PavioNode* b = last->bind_node.Get()) {
        if (PavioRoute* other = b->target_route.Get())
          t = b->end_binding ? other->GetLastSection() : other->GetFirstSection();
      }
    } else {
      // Both ends take the unit direction between them with zero strength, which leaves the piece
      // no bend.
      const engine::Vector3 v = Unit(node->pos - last->pos);
      last->outTangent = v;
      last->out_strenth = 0.0f;
      node->inTangent = v;
      node->inn_strenth = 0.0f;
      t = s;
    }
    // t is the curve that touches the new piece: the route's previous section in straight mode,
    // the weld partner's end section in curve mode. It is told of the change because its neighbour
    // is new.
    if (t != nullptr && t->isCurve()) {
      if (PavioRoute* owner = t->route.Get())
        owner->OnNodeChanged(curve_mode ? last->bind_node.Get() : node, NodeChangeKind::FowardNew);
      t->NotifyBoundsDirty(UpdateReason::Other, true);
    }
    if (PavioNode* p = node->PrevNode()) p->next_node_dis = engine::Vector3::Distance(p->pos, node->pos);
    route->CreateSection(*last, *node, false, false);
    // With no touching section found above, a weld partner on last still has to hear of the new
    // piece through its own route.
    if (t == nullptr) {
      if (PavioNode* b = last->bind_node.Get()) {
        if (PavioRoute* other = b->target_route.Get()) {
          other->OnNodeChanged(b, NodeChangeKind::FowardNew);
          if (PavioSection* end = PartnerEndSection(*b)) end->NotifyBoundsDirty(UpdateReason::Other, true);
        }
      }
    }
    return Finish(node);
  }

  PavioNode* before_last = last->PrevNode();
  // The piece before ended without a curve end at last, so there is no curve to grow and a new one
  // starts here.
  if (!last->bCurveEnd) {
    last->bCurveStart = true;
    node->ref_count = 1;
    node->bCurveEnd = true;
    last->next_node_dis = step;
    PavioSection& c = route->CreateSection(*last, *node, false, false);
    route->OnNodeChanged(node, NodeChangeKind::FowardNew);
    node->inTangent = engine::Vector3::kZero;
    c.NotifyBoundsDirty(UpdateReason::NodeNew, true);
    return Finish(node);
  }

  // Two curve ends in a row mean that the piece from before_last to last is a short one of its
  // own. At a crossing it stays and a new curve starts at last; elsewhere it is dropped and the
  // curve before it takes over its stretch.
  if (before_last != nullptr && before_last->bCurveEnd) {
    if (CrossingOf(before_last) != nullptr) {
      last->bCurveStart = true;
      node->ref_count = 1;
      node->bCurveEnd = true;
      last->next_node_dis = step;
      PavioSection& c = route->CreateSection(*last, *node, false, false);
      if (PavioRoute* owner = c.route.Get()) owner->OnNodeChanged(node, NodeChangeKind::FowardNew);
      c.NotifyBoundsDirty(UpdateReason::NodeNew, true);
      return Finish(node);
    }
    // The section leaves the page index before its object is destroyed. From here on s points to a
    // dead section, so the last section is fetched again as l after the refresh.
    if (PavioSystem::page_manager) PavioSystem::page_manager->RemoveObject(s);
    engine::Object::DestroyImmediate(&s->Owner());
    route->RefreshSections(false);
    PavioSection* l = route->GetLastSection();
    if (l == nullptr) {
      engine::Log::Warning("CreateNode: the route has no curve left to extend");
      return Finish(node);
    }
    if (!no_split && IsLong(*l)) {
      // Cut the long curve into a weld at the node before last and start a new piece there.
      PavioNode* w = before_last;
      const engine::Vector3 x = last->pos;
      // The existing nodes shift by one place: last moves onto w as the start of the new piece,
      // node takes the old place of last, and a further node m is made at pos. They leave the
      // index before moving and are filed again afterwards; w stays out of it, since last now
      // stands at the same point.
      Unpage(last);
      Unpage(node);
      Unpage(w);
      MoveTo(*last, w->pos);
      MoveTo(*node, x);
      Page(last);
      Page(node);
      w->end_binding = true;
      w->next_node = nullptr;
      w->ignore_paged = true;
      w->bCurveEnd = true;
      last->start_binding = true;
      last->prev_node = nullptr;
      last->bCurveStart = true;
      last->bind_node = w;
      w->bind_node = last;
      const float d = engine::Vector3::Distance(w->pos, node->pos);
      last->next_node_dis = d;
      w->next_node_dis = d;
      PavioNode* m = CreateNode(pos, false, true, false, false);
      if (m == nullptr) return Finish(node);
      node->next_node_dis = engine::Vector3::Distance(m->pos, node->pos);
      m->bCurveEnd = true;
      if (PavioRoute* owner = l->route.Get()) owner->OnNodeChanged(m, NodeChangeKind::FowardNew);
      l->NotifyBoundsDirty(UpdateReason::Other, true);
      route->CreateSection(*last, *m, false, false);
      return Finish(m);
    }
    // No cut needed: the end mark moves from the old end to node, and the section is stretched by
    // swapping its end node.
    if (PavioNode* old_end = l->end_node.Get()) old_end->bCurveEnd = false;
    l->end_node = node;
    node->ref_count = 1;
    node->bCurveEnd = true;
    last->next_node_dis = step;
    if (PavioRoute* owner = l->route.Get()) owner->OnNodeChanged(node, NodeChangeKind::FowardNew);
    l->NotifyBoundsDirty(UpdateReason::NodeNew, true);
    return Finish(node);
  }

  if (s->isCurve()) {
    if (!no_split && IsLong(*s)) {
      // The curve ending at last stays; the new piece starts at a weld on last.
      Unpage(last);
      // A node made with ignore_paged was never filed, so there is nothing to remove; once it
      // becomes the weld it is filed in place of last.
      if (!node->ignore_paged) Unpage(node);
      node->ignore_paged = false;
      MoveTo(*node, last->pos);
      last->ignore_paged = true;
      Page(node);
      node->prev_node = nullptr;
      last->next_node = nullptr;
      if (PavioRoad* road = route->AsRoad()) road->delay_build = true;
      PavioNode* m = CreateNode(pos, false, true, false, false);
      if (m == nullptr) return Finish(node);
      const float d = engine::Vector3::Distance(node->pos, pos);
      node->next_node_dis = d;
      last->next_node_dis = d;
      node->bCurveStart = true;
      m->bCurveEnd = true;
      last->end_binding = true;
      node->start_binding = true;
      node->bind_node = last;
      last->bind_node = node;
      if (PavioRoute* owner = s->route.Get()) owner->OnNodeChanged(m, NodeChangeKind::FowardNew);
      s->NotifyBoundsDirty(UpdateReason::Other, true);
      route->CreateSection(*node, *m, false, false);
      return Finish(m);
    }
  } else if (CrossingOf(last) != nullptr) {
    // A curve does not run through a crossing: a new section starts at last, and s is switched to
    // it so that the shared steps below act on the new piece.
    last->bCurveStart = true;
    route->CreateSection(*last, *node, false, false);
    s = route->GetLastSection();
  } else if (before_last != nullptr) {
    before_last->bCurveStart = true;
  }
  last->next_node_dis = step;
  // Clear first, then set: the section made at a crossing may already end at node, and the reverse
  // order would wipe the mark just given.
  if (PavioNode* old_end = s->end_node.Get()) old_end->bCurveEnd = false;
  s->end_node = node;
  node->ref_count = 1;
  node->bCurveEnd = true;
  if (PavioRoute* owner = s->route.Get()) owner->OnNodeChanged(node, NodeChangeKind::FowardNew);
  if (before_last != nullptr && before_last->PrevNode() == nullptr && CrossingOf(before_last) == nullptr)
    before_last->outTangent = engine::Vector3::kZero;
  // Growing the curve also changes its shape near before_last, so a partner section of another
  // route welded there has to be refreshed too.
  if (before_last != nullptr) {
    if (const PavioNode* b = before_last->bind_node.Get();
        b != nullptr && b->target_route != node->target_route) {
      if (PavioSection* end = PartnerEndSection(*b)) end->NotifyBoundsDirty(UpdateReason::Other, true);
    }
  }
  s->NotifyBoundsDirty(UpdateReason::NodeNew, true);
  return Finish(node);
}
