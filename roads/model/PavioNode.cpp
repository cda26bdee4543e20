/*
 * Keeps a route node's position, tangents and segment lengths consistent with its neighbours while
 * it is placed, dragged or destroyed. Nodes welded through bind_node share one point but belong to
 * their own routes, so neighbours are found by walking across welds and a change is written to the
 * partner too. A drag runs NotifyStartMove, then UpdateNodePos for each step, then NotifyEndMove.
 * The list dirty_sections is gathered at the start, lives through these calls and names the
 * sections to refresh; bakes are requested at the end.
 */
#include "roads/model/PavioNode.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioRoute.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/PavioUtility.h"
#include "roads/model/UpdateFlag.h"
#include "roads/model/UpdateReason.h"
#include "roads/model/XPageManager.h"

namespace {

// Welds are outside input: a ring of welds (or a node welded to itself) must not walk forever.
constexpr int kMaxWeldHops = 64;

PavioNode* Next(const PavioNode* n, int hops);

// Steps back along the joined path, crossing a weld when the own route has no earlier node. An
// end-bound node does not cross, because its weld lies ahead of it. If the partner starts its
// route here too, the two routes run in opposite directions and the walk turns into Next. Example:
// A0-A1 and B0-B1 welded at A0 and B0 give Prev(A0) = B1.
PavioNode* Prev(const PavioNode* n, int hops) {
  if (n == nullptr || hops > kMaxWeldHops) return nullptr;
  if (PavioNode* p = n->prev_node.Get()) return p;
  const PavioNode* b = n->bind_node.Get();
  if (b == nullptr || n->end_binding) return nullptr;
  return b->start_binding ? Next(b, hops + 1) : Prev(b, hops + 1);
}

// Mirror of Prev: a start-bound node does not cross, and a partner that ends here is followed
// backwards. With A1 welded to B0, Next(A1) is B1; with A1 welded to B1, it is B0.
PavioNode* Next(const PavioNode* n, int hops) {
  if (n == nullptr || hops > kMaxWeldHops) return nullptr;
  if (PavioNode* q = n->next_node.Get()) return q;
  const PavioNode* b = n->bind_node.Get();
  if (b == nullptr || n->start_binding) return nullptr;
  return b->end_binding ? Prev(b, hops + 1) : Next(b, hops + 1);
}

PavioNodeO* CrossingOf(const PavioNode* node) {
  const auto* route_node = dynamic_cast<const PavioNodeN*>(node);
  return route_node != nullptr ? route_node->cross_node.Get() : nullptr;
}

// Sections are compared by identity and null is ignored, so callers can pass lookup results
// without testing them.
void AddUnique(std::vector<engine::Ref<PavioSection>>& list, PavioSection* section) {
  if (section == nullptr) return;
  for (const auto& held : list) {
    if (held.Get() == section) return;
  }
  list.emplace_back(section);
}

void DestroyChildren(engine::Transform& group) {
  // Works on a copy of the child list, because destroying a child changes the group's own list
  // during the loop.
  const std::vector<engine::Transform*> children(group.Children().begin(), group.Children().end());
  for (engine::Transform* child : children) engine::Object::DestroyImmediate(&child->Owner());
}

}  // namespace

engine::Vector3 PavioNode::Position() const {
  return GetTransform().Position();
}

PavioNode* PavioNode::NextNode(const PavioNode* n) {
  return Next(n, 0);
}

PavioNode* PavioNode::PrevNode(const PavioNode* n) {
  return Prev(n, 0);
}

bool PavioNode::IsBoundCurvePair() const {
  const PavioNode* b = bind_node.Get();
  return b != nullptr && HasCurveFlag() && b->HasCurveFlag();
}

// The first and last node of the joined path never count. An own start flag counts unless the
// partner has a curve flag as well, since the curve then runs through the weld. Without own flags
// the partner decides; in an end-to-end weld its end flag counts too, because its route runs the
// other way.
bool PavioNode::CurveStartsHere() const {
  if (PrevNode() == nullptr || NextNode() == nullptr) return false;
  const PavioNode* b = bind_node.Get();
  if (bCurveStart && (b == nullptr || !b->HasCurveFlag())) return true;
  if (HasCurveFlag() || b == nullptr) return false;
  return b->bCurveStart || (end_binding && b->end_binding && b->bCurveEnd);
}

// Mirror of CurveStartsHere: here it is the start-to-start weld in which the partner's start flag
// also means an end.
bool PavioNode::CurveEndsHere() const {
  if (PrevNode() == nullptr || NextNode() == nullptr) return false;
  const PavioNode* b = bind_node.Get();
  if (bCurveEnd && (b == nullptr || !b->HasCurveFlag())) return true;
  if (HasCurveFlag() || b == nullptr) return false;
  return b->bCurveEnd || (start_binding && b->start_binding && b->bCurveStart);
}

bool PavioNode::IsCurveNode() const {
  if (HasCurveFlag()) return true;
  const PavioSection* section = SectionOf(this);
  return section != nullptr && section->isCurve();
}

bool PavioNode::HasCrossing() const {
  return CrossingOf(this) != nullptr;
}

PavioRoute* PavioNode::FindOwnerRoute() const {
  // The node hangs below a group that hangs below the route, so the route is two levels up. A node
  // placed elsewhere gets null.
  const engine::Transform* group = GetTransform().Parent();
  const engine::Transform* owner = group != nullptr ? group->Parent() : nullptr;
  return owner != nullptr ? owner->Owner().GetComponent<PavioRoute>() : nullptr;
}

void PavioNode::Start() {
  axisPivot = engine::Quaternion::kIdentity;
  // A route that was already assigned wins over the one found through the hierarchy.
  if (!target_route) target_route = FindOwnerRoute();
}

// True for a corner between two straight stretches, so both neighbours must exist and no curve may
// start, end or pass here.
bool PavioNode::isLineLine() const {
  if (PrevNode() == nullptr || NextNode() == nullptr) return false;
  return !IsBoundCurvePair() && !CurveEndsHere() && !CurveStartsHere() && !IsCurveNode();
}

void PavioNode::InitNode(const engine::Vector3& position, const engine::Quaternion& rotation,
                         const std::string& name) {
  // The position is kept twice: the geometry code reads pos, the scene reads the transform. They
  // are equal here, but during a drag UpdateNodePos changes pos alone and NotifyEndMove brings the
  // transform up to date.
  pos = position;
  GetTransform().SetPosition(position);
  GetTransform().SetRotation(rotation);
  Owner().SetName(name);
}

void PavioNode::AddToPages() {
  if (PavioSystem::page_manager) PavioSystem::page_manager->AddObject(*this);
}

void PavioNode::RefreshPage() {
  if (!ignore_paged && PavioSystem::page_manager) AddToPages();
}

void PavioNode::AddDirtySection(PavioSection* section) {
  if (!dirty_sections) dirty_sections.emplace();
  AddUnique(*dirty_sections, section);
}

// Gathers the sections whose shape depends on this node, starting from an empty list. The rules
// differ for a node that starts a curve, one that ends a curve and one without a flag, and they
// reach across welds because a partner's route bends with this node.
void PavioNode::CollectDirtySections() {
  dirty_sections.emplace();
  dirty_sections->reserve(4);
  // "add" may repeat a section; the list is walked in order and a refresh twice is harmless,
  // so every rule adds once.
  const auto add = [this](PavioSection* section) { AddDirtySection(section); };
  PavioNode* p = PrevNode();
  PavioNode* q = NextNode();
  PavioNode* b = bind_node.Get();
  const auto curve_partner = [](const PavioNode* n) {
    const PavioNode* partner = n != nullptr ? n->bind_node.Get() : nullptr;
    return partner != nullptr && partner->IsCurveNode() ? partner : nullptr;
  };
  if (bCurveStart) {
    if (p != nullptr) {
      add(SectionOf(p));
      if (const PavioNode* pb = curve_partner(p)) {
        add(PartnerSectionOf(pb));
        if (p->start_binding) {
          PavioSection* own = target_route ? target_route->GetSectionByNode(p) : nullptr;
          if (own != nullptr && own->isCurve()) add(own);
        }
      } else if (p->bCurveEnd) {
        add(SectionOf(PrevNode(p)));
        add(SectionOf(p));
      }
    }
    if (b != nullptr) add(PartnerSectionOf(b));
    add(SectionOf(this));
    // When the next node ends the curve, its partner's curve is tied to the tangent there and has
    // to follow.
    if (q != nullptr && q->bCurveEnd) {
      if (const PavioNode* qb = curve_partner(q)) add(PartnerSectionOf(qb));
    }
  } else if (bCurveEnd) {
    if (p != nullptr && p->bCurveStart) {
      if (const PavioNode* pb = curve_partner(p)) add(PartnerSectionOf(pb));
    }
    add(SectionOf(p));
    if (b != nullptr) add(SectionOf(b));
    if (q != nullptr) {
      add(SectionOf(this));
      if (const PavioNode* qb = curve_partner(q)) {
        add(PartnerSectionOf(qb));
      } else if (q->bCurveStart) {
        add(SectionOf(q));
      }
    }
  } else {
    PavioRoute* b_route = b != nullptr ? b->target_route.Get() : nullptr;
    if (b != nullptr && b_route != nullptr && b_route != target_route.Get()) {
      if (b->bCurveStart) {
        add(b_route->GetFirstSection());
      } else if (b->bCurveEnd) {
        add(b_route->GetLastSection());
      }
      if (p != nullptr && p->IsCurveNode()) {
        // Picks the end of the weld that lies on the previous node's route. If that route starts
        // here, its first two sections are affected, otherwise its last two: with five sections,
        // those at index 3 and 4.
        const PavioNode* x = p->target_route == target_route ? this : b;
        if (PavioRoute* xr = x->target_route.Get()) {
          if (x->start_binding) {
            add(xr->GetSection(0));
            add(xr->GetSection(1));
          } else {
            add(xr->GetSection(xr->GetSectionCount() - 2));
            add(xr->GetLastSection());
          }
        }
      }
    } else if (p != nullptr && p->CurveEndsHere()) {
      if (const PavioNode* pb = p->bind_node.Get()) {
        add(PartnerSectionOf(pb));
      } else {
        add(SectionOf(PrevNode(p)));
      }
      add(SectionOf(p));
    }
    if (CurveEndsHere()) add(SectionOf(p));
    if (p != nullptr) {
      const PavioNode* pb = p->bind_node.Get();
      if (p->HasCurveFlag()) {
        if (pb != nullptr) add(pb->start_binding ? SectionOf(pb) : SectionOf(PrevNode(pb)));
      } else {
        if (pb != nullptr) add(PartnerSectionOf(pb));
        add(SectionOf(p));
      }
    }
    // An end-bound node is the last of its route, so the stretch after it belongs to the partner.
    // The next line adds that one.
    if ((b == nullptr || start_binding) && q != nullptr) add(SectionOf(this));
    if (b != nullptr && (end_binding || (start_binding && b->start_binding))) add(SectionOf(b));
    if (q != nullptr) {
      const PavioNode* qb = q->bind_node.Get();
      if (q->CurveStartsHere()) {
        add(q->bCurveEnd ? SectionOf(PrevNode(q)) : SectionOf(q));
        if (qb != nullptr) add(PartnerSectionOf(qb));
      }
      if (qb != nullptr) add(qb->start_binding ? SectionOf(qb) : SectionOf(PrevNode(qb)));
    }
  }
}

PavioSection* PavioNode::SectionOf(const PavioNode* m) {
  const PavioRoute* route = m != nullptr ? m->target_route.Get() : nullptr;
  return route != nullptr ? route->GetSectionByNode(m) : nullptr;
}

// Sections are looked up by the node they start from. A partner that ends its route at the weld
// starts none, so the section leading up to it is taken.
PavioSection* PavioNode::PartnerSectionOf(const PavioNode* b) {
  if (b == nullptr) return nullptr;
  return b->end_binding ? SectionOf(PrevNode(b)) : SectionOf(b);
}

namespace {

// Unit direction from a to b. A missing node or two nodes on the same spot give zero, which the
// tangent code uses as "no direction" and which avoids normalising a vector without length.
engine::Vector3 Dir(const PavioNode* a, const PavioNode* b) {
  if (a == nullptr || b == nullptr) return engine::Vector3::kZero;
  const engine::Vector3 d = b->pos - a->pos;
  return d.SqrMagnitude() == 0.0f ? engine::Vector3::kZero : d.Normalized();
}

engine::Vector3 Flat(engine::Vector3 v) {
  v.y = 0.0f;
  return v;
}

engine::Vector3 Unit(const engine::Vector3& v) {
  return v.SqrMagnitude() == 0.0f ? engine::Vector3::kZero : v.Normalized();
}

float DisOf(const PavioNode* n) {
  return n != nullptr ? n->next_node_dis : 0.0f;
}

}  // namespace

// Brings the welded partner up to date after a neighbour moved. It sits at the same point but has
// its own tangents and strengths, measured along its own route's direction.
void PavioNode::RefreshBoundPartner(PavioNode* b) {
  if (b == nullptr) return;
  PavioNode* bp = PrevNode(b);
  PavioNode* bq = NextNode(b);
  // Plain distances come first; the start-to-start case below then replaces the incoming one.
  // There the previous node lies on the partner's route, and that length is stored in the
  // partner's next_node_dis.
  b->out_strenth = b->next_node_dis;
  b->inn_strenth = DisOf(bp);
  if (b->CurveStartsHere()) {
    b->outTangent = Dir(bp, b);
  } else if (b->CurveEndsHere()) {
    b->inTangent = Dir(b, bq);
  } else if (b->IsCurveNode()) {
    if (const PavioNode* partner = b->bind_node.Get();
        partner != nullptr && b->start_binding && partner->start_binding)
      b->inn_strenth = partner->next_node_dis;
    b->inTangent = b->outTangent = Dir(bp, bq);
  }
  b->mesh_dirty = !EditorState::disable_build;
  // The section reads the tangents and strengths set above, so its keys are rebuilt last.
  if (PavioSection* section = PartnerSectionOf(b)) section->RebuildCurveKeys();
}

// Recomputes tangents and strengths of this node and its neighbours from pos, so the new position
// has to be stored before the call. The first node, the last node and a middle node of the joined
// path are handled separately; a lone node has nothing to compute.
void PavioNode::UpdateMovedTangents() {
  if (EditorState::bLockMovedTension) return;
  PavioNode* p = PrevNode();
  PavioNode* q = NextNode();
  if (p == nullptr && q == nullptr) return;
  PavioNodeO* crossing = CrossingOf(this);
  // First node of the path: there is no incoming stretch, so just the way to q and q itself are
  // renewed.
  if (p == nullptr) {
    next_node_dis = engine::Vector3::Distance(q->pos, pos);
    if (crossing == nullptr) {
      outTangent = bCurveStart ? engine::Vector3::kZero : Dir(this, q);
    } else {
      outTangent = Unit(Flat(pos - crossing->pos));
      crossing->GetArmDirection(*this, inTangent);
      inTangent = Unit(Flat(inTangent));
    }
    out_strenth = next_node_dis;
    q->inn_strenth = next_node_dis;
    PavioNode* qq = NextNode(q);
    if (q->CurveStartsHere()) {
      engine::Vector3 v = q->pos - pos;
      // At a crossing the height difference is dropped, so that the road meets the crossing level.
      if (CrossingOf(q) != nullptr) v = Flat(v);
      q->outTangent = q->inTangent = Unit(v);
      // A curve that starts at q is entered along a straight stretch, so its incoming strength is
      // zero. Where a curve ends, the outgoing strength is zero for the same reason.
      q->inn_strenth = 0.0f;
    } else if (q->CurveEndsHere()) {
      q->outTangent = q->inTangent = Dir(q, qq);
      q->out_strenth = 0.0f;
    } else if (q->IsCurveNode()) {
      if (PavioNodeO* c2 = CrossingOf(q)) {
        q->outTangent = q->inTangent =
            qq != nullptr ? Dir(q, qq) : Unit(Flat(c2->GetEntryDirection(*q, *this)));
      } else {
        q->outTangent = q->inTangent = qq == nullptr ? engine::Vector3::kZero : Dir(this, qq);
        RefreshBoundPartner(q->bind_node.Get());
      }
    }
    return;
  }
  // Last node of the path, the mirror of the case above with p in the place of q.
  if (q == nullptr) {
    p->next_node_dis = engine::Vector3::Distance(pos, p->pos);
    if (crossing != nullptr) {
      inTangent = Dir(this, crossing);
      crossing->GetArmDirection(*this, inTangent);
      inTangent = Unit(Flat(inTangent));
      inn_strenth = p->next_node_dis;
    }
    p->out_strenth = p->next_node_dis;
    PavioNode* pp = PrevNode(p);
    if (p->CurveEndsHere()) {
      engine::Vector3 v = pos - p->pos;
      if (CrossingOf(p) != nullptr) v = Flat(v);
      p->inTangent = p->outTangent = Unit(v);
      p->out_strenth = 0.0f;
    } else if (p->CurveStartsHere()) {
      p->inTangent = p->outTangent = Dir(pp, p);
      p->inn_strenth = 0.0f;
    } else if (p->IsCurveNode()) {
      engine::Vector3 v;
      if (CrossingOf(p) != nullptr) {
        v = Unit(Flat(pp != nullptr ? p->pos - pp->pos : engine::Vector3::kZero));
      } else {
        v = pp == nullptr ? engine::Vector3::kZero : Dir(pp, this);
        RefreshBoundPartner(p->bind_node.Get());
      }
      p->inTangent = p->outTangent = v;
    }
    return;
  }
  // A middle node.
  p->next_node_dis = engine::Vector3::Distance(pos, p->pos);
  p->out_strenth = p->next_node_dis;
  // Both lengths are renewed before any tangent, because the branches below copy them into the
  // strengths.
  next_node_dis = engine::Vector3::Distance(q->pos, pos);
  PavioNode* pp = PrevNode(p);
  if (pp == nullptr) {
    if (PavioNodeO* c = CrossingOf(p)) {
      p->outTangent = c->GetEntryDirection(*p, *this);
    } else {
      p->outTangent = p->bCurveStart ? engine::Vector3::kZero : Dir(p, this);
    }
  } else if (p->CurveStartsHere()) {
    p->outTangent = p->inTangent = Dir(pp, p);
    p->inn_strenth = 0.0f;
  } else if (p->CurveEndsHere()) {
    engine::Vector3 v = pos - p->pos;
    if (CrossingOf(p) != nullptr) v = Flat(v);
    p->inTangent = p->outTangent = Unit(v);
    p->out_strenth = 0.0f;
  } else if (p->IsCurveNode()) {
    const PavioNode* b = bind_node.Get();
    PavioNode* pq = NextNode(p);
    // If p ends its route, it was reached through a start-to-start weld and its route runs away
    // from this node. Its tangent then leads from here to the node after p, not from pp to here.
    if (p->end_binding) {
      p->inTangent = p->outTangent = Dir(this, pq);
      p->inn_strenth = engine::Vector3::Distance(pos, p->pos);
    } else if (!(start_binding && b != nullptr && b->start_binding)) {
      // In the middle of a curve the tangent is parallel to the line between the two neighbours.
      // With pp at (0, 0, 0) and this node at (10, 0, 10) it is about (0.71, 0, 0.71), wherever p
      // lies between them.
      p->inTangent = p->outTangent = Dir(pp, this);
    } else if (CrossingOf(p) == nullptr) {
      if (pq == nullptr) {
        p->inn_strenth = p->out_strenth = 0.0f;
        p->inTangent = Dir(this, p);
        p->outTangent = engine::Vector3::kZero;
      } else {
        p->inTangent = p->outTangent = Dir(this, pq);
        p->inn_strenth = next_node_dis;
        p->out_strenth = p->next_node_dis;
      }
    }
  }
  RefreshBoundPartner(p->bind_node.Get());
  // Starts from the full lengths on both sides; the cases below set a side to zero where the road
  // is straight.
  inn_strenth = p->next_node_dis;
  out_strenth = next_node_dis;
  if (CurveStartsHere()) {
    // Both tangents follow the incoming straight stretch, so the curve leaves it without a kink.
    inTangent = outTangent = Dir(p, this);
    inn_strenth = 0.0f;
  } else if (CurveEndsHere()) {
    inTangent = outTangent = Dir(this, q);
    out_strenth = 0.0f;
  } else if (isLineLine()) {
    inTangent = Dir(p, this);
    outTangent = Dir(this, q);
    inn_strenth = out_strenth = 0.0f;
  } else if (IsCurveNode()) {
    inTangent = outTangent = Dir(p, q);
    if (start_binding) inn_strenth = engine::Vector3::Distance(pos, p->pos);
  }
  // Runs after the cases above, since it flattens the tangent they have just set.
  if (crossing != nullptr) {
    if (bCurveEnd) {
      inTangent = Unit(Flat(inTangent));
    } else if (bCurveStart) {
      outTangent = Unit(Flat(outTangent));
    }
  }
  q->inn_strenth = next_node_dis;
  PavioNode* qq = NextNode(q);
  PavioNode* qp = PrevNode(q);
  const PavioNode* qb = q->bind_node.Get();
  const PavioNode* b = bind_node.Get();
  if (qq == nullptr) {
    engine::Vector3 v;
    if (PavioNodeO* c = CrossingOf(q)) v = Unit(Flat(c->GetEntryDirection(*q, *this)));
    if (!q->bCurveEnd) v = Dir(this, q);
    q->inTangent = v;
  } else if (q->CurveEndsHere()) {
    q->inTangent = Dir(q, qq);
    q->out_strenth = 0.0f;
  } else if (q->CurveStartsHere()) {
    engine::Vector3 v = q->pos - pos;
    if (CrossingOf(q) != nullptr) v = Flat(v);
    q->outTangent = Unit(v);
    q->inn_strenth = 0.0f;
  } else if (q->IsCurveNode()) {
    q->out_strenth = q->next_node_dis;
    if (qb != nullptr && q->start_binding && qb->start_binding) {
      const engine::Vector3 v = Dir(this, qp);
      q->inTangent = v;
      q->outTangent = v * -1.0f;
      q->out_strenth = next_node_dis;
      q->inn_strenth = DisOf(qp);
    } else if (b != nullptr && end_binding && b->end_binding && CrossingOf(q) == nullptr) {
      if (qp == nullptr) {
        q->inn_strenth = q->out_strenth = 0.0f;
        q->inTangent = Dir(q, this);
        q->outTangent = engine::Vector3::kZero;
      } else {
        q->inn_strenth = qp->next_node_dis;
        q->out_strenth = next_node_dis;
        q->inTangent = q->outTangent = Dir(qp, this);
      }
    } else if (q->end_binding || qb == nullptr) {
      q->inTangent = q->outTangent = Dir(this, qq);
      q->out_strenth = q->next_node_dis;
    }
  }
  RefreshBoundPartner(q->bind_node.Get());
  // The own partner is refreshed last, because its values depend on the neighbour distances
  // written above.
  RefreshBoundPartner(bind_node.Get());
}

void PavioNode::NotifyStartMove() {
  bMoving = true;
  EditorState::lock_moving_node = this;
  // The list is gathered once and kept for the whole drag, so that the sections taken out of the
  // page manager here are the same ones NotifyEndMove puts back.
  CollectDirtySections();
  if (const auto& index = PavioSystem::page_manager) {
    // The node and its sections change their extent with each step, so they stay out of the page
    // manager until the drag ends.
    index->RemoveObject(this);
    for (const auto& section : *dirty_sections) {
      if (PavioSection* s = section.Get()) index->RemoveObject(s);
    }
  }
}

// Stores a new position and carries it through lengths, the welded partner, corner angles,
// tangents and sections, in that order, because the later steps read the results of the earlier
// ones. With update_bounds set, tangents and curve keys are left alone and just the section bounds
// are refreshed.
void PavioNode::UpdateNodePos(const engine::Vector3& new_pos, bool update_bounds) {
  pos = new_pos;
  if (PavioNode* q = NextNode()) {
    next_node_dis = engine::Vector3::Distance(pos, q->pos);
    PavioNode* qb = q->bind_node.Get();
    // A length is stored at the node from which the stretch leaves. If q starts its route, that
    // route runs back towards this node, so q and its end-bound partner carry the same length: 5
    // for a node at (0, 0, 0) and q at (3, 0, 4).
    if (q->start_binding) {
      q->next_node_dis = next_node_dis;
      if (qb != nullptr && qb->end_binding) qb->next_node_dis = next_node_dis;
    } else if (qb != nullptr && q->end_binding && qb->end_binding) {
      qb->next_node_dis = next_node_dis;
    }
  } else {
    next_node_dis = 0.0f;
  }
  if (PavioNode* p = PrevNode()) {
    PavioNode* pb = p->bind_node.Get();
    if (p->start_binding || pb == nullptr) p->next_node_dis = engine::Vector3::Distance(p->pos, pos);
    if (pb != nullptr && (p->start_binding != pb->start_binding)) pb->next_node_dis = p->next_node_dis;
  }
  if (PavioNode* b = bind_node.Get()) {
    // Welded nodes share one point, so the partner moves along. Its transform follows in
    // NotifyEndMove.
    b->pos = pos;
    // A partner without logical neighbours (a degenerate weld) keeps its distances.
    if (const PavioNode* bn = NextNode(b)) b->next_node_dis = engine::Vector3::Distance(bn->pos, pos);
    if (PavioNode* bp = PrevNode(b)) bp->next_node_dis = engine::Vector3::Distance(bp->pos, pos);
  }
  // The corner angle has a meaning only between two straight stretches. While stored roads are
  // loading, or when the editor locks the indent, it is kept as it is.
  if (!EditorState::lock_auto_indent && !PavioSystem::startup_loading && isLineLine())
    PavioUtility::UpdateNodeAngle(*this, false);
  if (!update_bounds) UpdateMovedTangents();
  // Outside a drag no list exists yet, so it is gathered for this one call and dropped again
  // below.
  if (!dirty_sections) CollectDirtySections();
  for (const auto& held : *dirty_sections) {
    PavioSection* section = held.Get();
    if (section == nullptr) continue;
    if (update_bounds) {
      section->NotifyBoundsDirty(UpdateReason::Other, !section->ignore_page);
    } else {
      // The keys are rebuilt from the tangents computed above before the section is marked, so the
      // new mesh gets the new shape.
      section->RebuildCurveKeys();
      section->SetMeshDirty(true);
    }
  }
  // During a drag the list must stay, because NotifyEndMove still needs it.
  if (!bMoving) dirty_sections.reset();
  PavioCommand::NodePosChanged.Raise(this);
}

void PavioNode::NotifyEndMove() {
  bMoving = false;
  EditorState::lock_moving_node = nullptr;
  if (PavioSystem::page_manager) PavioSystem::page_manager->AddObject(*this);
  PavioNodeO* crossing = CrossingOf(this);
  if (crossing != nullptr) crossing->mesh_dirty = !EditorState::disable_build;
  GetTransform().SetPosition(pos);
  bool had_meshes = false;
  if (!dirty_sections) {
    engine::Log::Error("NotifyEndMove :: dirty_sections is null!!! ");
  } else {
    for (const auto& held : *dirty_sections) {
      PavioSection* section = held.Get();
      if (section == nullptr) continue;
      section->NotifyBoundsDirty(UpdateReason::NodeMove, false);
      if (PavioSystem::page_manager && !section->ignore_page) PavioSystem::page_manager->AddObject(section);
      // Child objects under a section show that it has been built before. Without any, there is no
      // mesh to renew and no bake is requested for the route.
      if (section->GetTransform().ChildCount() > 0) had_meshes = true;
    }
  }
  if (PavioNode* b = bind_node.Get()) b->GetTransform().SetPosition(pos);
  // The corners on both sides turn when this node moves. Neighbours with a curve flag have no
  // corner, and one marked ignore_paged is represented by its welded partner.
  for (PavioNode* neighbour : {NextNode(), PrevNode()}) {
    if (neighbour == nullptr || neighbour->HasCurveFlag()) continue;
    PavioNode* target =
        neighbour->ignore_paged && neighbour->bind_node ? neighbour->bind_node.Get() : neighbour;
    PavioUtility::UpdateNodeAngle(*target, false);
  }
  mesh_dirty = !EditorState::disable_build;
  // A crossing that has been built changes along with its arms, so routes and crossings are baked
  // together. Otherwise the own route is enough.
  if (crossing != nullptr && crossing->mesh_ever_build && !EditorState::disable_build) {
    PavioSystem::RequestBakeAllOfType(
        PavioSystem::building_type,
        static_cast<int>(UpdateFlag::UpdateRoute) | static_cast<int>(UpdateFlag::UpdateInter));
  } else if (had_meshes && !EditorState::disable_build) {
    if (PavioRoute* route = target_route.Get()) route->NotifyMeshDirty(false, false);
  }
  dirty_sections.reset();
  // The pivots are derived from the tangents, and the move changed those of both neighbours too,
  // so three nodes are turned.
  if (PavioNode* p = PrevNode()) p->UpdatePivotRotation();
  UpdatePivotRotation();
  if (PavioNode* q = NextNode()) q->UpdatePivotRotation();
}

// Drops the corner patch where a corner can no longer exist, or whenever force is set. The first
// matching case applies: a path end or curve flag, a crossing, a welded corner, then a partner
// with a curve flag.
void PavioNode::ClearCornerPatch(bool force) {
  const auto release = [this] {
    if (patch_spline) patch_spline->Release();
    patch_spline.reset();
    // While the node is being dragged the spline goes but the existing patch objects stay in
    // place.
    if (bMoving) return;
    engine::Transform* group = GetTransform().Find("Meshs");
    if (group == nullptr) group = &engine::SceneObject::Create("Meshs", GetTransform()).GetTransform();
    group->SetLocalPosition(engine::Vector3::kZero);
    DestroyChildren(*group);
  };
  const bool end_like = NextNode() == nullptr || PrevNode() == nullptr || HasCurveFlag();
  if ((force || end_like) && patch_spline) {
    line_indent = 0.0f;
    release();
  } else if (CrossingOf(this) != nullptr) {
    tail_extend = false;
    line_indent = 0.0f;
  } else if (weld_corner && patch_spline) {
    tail_extend = false;
    release();
  } else if (const PavioNode* b = bind_node.Get();
             b != nullptr && b->HasCurveFlag() && patch_spline && dynamic_cast<PavioNodeN*>(this)) {
    tail_extend = false;
    line_indent = 0.0f;
    release();
  }
}

void PavioNode::UpdatePivotRotation() {
  // The incoming direction is preferred, with the outgoing one as a fallback. If both are zero,
  // the pivot keeps its last rotation.
  const engine::Vector3 d = inTangent.SqrMagnitude() == 0.0f ? outTangent : inTangent;
  if (d.SqrMagnitude() == 0.0f) return;
  // This vector is perpendicular to d and points as far upwards as the slope allows. For d = (0.6,
  // 0.8, 0) it is (-0.48, 0.36, 0), normalised to (-0.8, 0.6, 0); for a level d it is straight up.
  const engine::Vector3 up = engine::Vector3(-d.x * d.y, d.x * d.x + d.z * d.z, -d.y * d.z).Normalized();
  axisPivot = engine::Quaternion::LookRotation(d, up);
}

void PavioNode::OnDestroy() {
  if (PavioSystem::page_manager) PavioSystem::page_manager->RemoveObject(this);
  // The spline goes with its holder, whatever the road system is doing.
  if (patch_spline) patch_spline->Release();
  patch_spline.reset();
  // The editor state would otherwise keep pointing at a destroyed node.
  if (EditorState::last_active_node == this) EditorState::last_active_node = nullptr;
}

engine::Transform* PavioNode::SideGroup(const char* name, bool has_side, bool create) {
  // The side is tested before the lookup, so a group left from an earlier setting is not returned
  // once the road has that side switched off.
  if (!has_side) return nullptr;
  if (engine::Transform* found = GetTransform().Find(name)) return found;
  if (!create) return nullptr;
  engine::Transform& group = engine::SceneObject::Create(name, GetTransform()).GetTransform();
  group.SetLocalPosition(engine::Vector3::kZero);
  return &group;
}

engine::Transform* PavioNode::GetMeshGroup(bool create) {
  // The group found earlier is reused. If none is held, it is searched by name again, so a call
  // without create that found nothing does not block a later one.
  if (engine::Transform* held = mesh_group.Get()) return held;
  engine::Transform* group = SideGroup("Meshs", true, create);
  mesh_group = group;
  return group;
}

engine::Transform* PavioNode::GetMidBeltGroup(bool create) {
  // The cast fails for a node on a marking line and for a node without a route. Both count as
  // having no belt, so the result is null even when create is set.
  const auto* road = dynamic_cast<const PavioRoad*>(target_route.Get());
  return SideGroup("MidBelt", road != nullptr && road->MidBelt, create);
}

engine::Transform* PavioNode::GetLeftBeltGroup(bool create) {
  const auto* road = dynamic_cast<const PavioRoad*>(target_route.Get());
  return SideGroup("LeftBelt", road != nullptr && road->LeftBelt, create);
}

engine::Transform* PavioNode::GetRightBeltGroup(bool create) {
  const auto* road = dynamic_cast<const PavioRoad*>(target_route.Get());
  return SideGroup("RightBelt", road != nullptr && road->RightBelt, create);
}

engine::Transform* PavioNode::GetLeftWalkGroup(bool create) {
  // The walks follow the same rule as the belts, each tied to its own switch on the road.
  const auto* road = dynamic_cast<const PavioRoad*>(target_route.Get());
  return SideGroup("LeftWalk", road != nullptr && road->LeftSideWalk, create);
}

engine::Transform* PavioNode::GetRightWalkGroup(bool create) {
  const auto* road = dynamic_cast<const PavioRoad*>(target_route.Get());
  return SideGroup("RightWalk", road != nullptr && road->RightSideWalk, create);
}
