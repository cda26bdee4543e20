// The route's tangent upkeep after editing: a node inside a run takes the central difference
// of its neighbours, with the distances to them as strengths; chain ends, curve boundaries,
// welds and crossings have rules of their own.
#include "platform/math/Quaternion.h"
#include "roads/model/EditorState.h"
#include "roads/model/NodeTangentSolver.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoute.h"
#include "roads/model/PavioSection.h"
#include "roads/model/UpdateReason.h"

namespace {

// The zero check comes first because a zero vector has no direction to normalize. Zero then serves
// throughout as the mark for "no tangent", which ApplyNodeAxis tests for.
engine::Vector3 Unit(const engine::Vector3& v) {
  return v.SqrMagnitude() == 0.0f ? engine::Vector3::kZero : v.Normalized();
}

// Points from a towards b. A missing node or two coinciding positions give zero, so callers may
// pass a neighbour that does not exist.
engine::Vector3 Dir(const PavioNode* a, const PavioNode* b) {
  if (a == nullptr || b == nullptr) return engine::Vector3::kZero;
  return Unit(b->pos - a->pos);
}

// Reads the stored length from n to its successor and measures nothing, so the value is as fresh
// as the last update of next_node_dis. Passing PrevNode() yields the length of the segment that
// arrives at a node, or 0 at a chain start.
float Dist(const PavioNode* n) {
  return n != nullptr ? n->next_node_dis : 0.0f;
}

void Axis(PavioNode* n) {
  if (n != nullptr) PavioRoute::ApplyNodeAxis(*n);
}

PavioNodeO* CrossingOf(const PavioNode* node) {
  const auto* route_node = dynamic_cast<const PavioNodeN*>(node);
  return route_node != nullptr ? route_node->cross_node.Get() : nullptr;
}

// The welded partner takes the node's tangents: as they are (same orientation) or run
// backwards (reversed).
void CopyTangents(const PavioNode& from, PavioNode& to, bool same) {
  // Strengths and axis are left alone, so callers set those themselves. For the reversed case,
  // from.in (1,0,0) and from.out (0,0,1) give to.in (0,0,-1) and to.out (-1,0,0): what leaves one
  // node enters the other.
  if (same) {
    to.inTangent = from.inTangent;
    to.outTangent = from.outTangent;
  } else {
    to.inTangent = from.outTangent * -1.0f;
    to.outTangent = from.inTangent * -1.0f;
  }
}

// Compares curve flags, while StartToEnd compares route bindings. The two can disagree for the
// same pair, so they are not interchangeable.
bool StartEndPair(const PavioNode& a, const PavioNode& b) {
  return (a.bCurveStart && b.bCurveEnd) || (a.bCurveEnd && b.bCurveStart);
}

bool StartToEnd(const PavioNode& a, const PavioNode& b) {
  return (a.start_binding && b.end_binding) || (a.end_binding && b.start_binding);
}

// The section of the partner's route at the partner's end.
void RefreshEndSection(const PavioNode& partner, bool last) {
  PavioRoute* route = partner.target_route.Get();
  if (route == nullptr) return;
  PavioSection* end = last ? route->GetLastSection() : route->GetFirstSection();
  if (end != nullptr) end->NotifyBoundsDirty(UpdateReason::Other, true);
}

}  // namespace

void PavioRoute::ApplyNodeAxis(PavioNode& g) {
  PavioNode* p = g.PrevNode();
  if (p == nullptr && g.NextNode() == nullptr) return;
  // The incoming tangent decides the axis; the outgoing one stands in when there is none, as at a
  // chain start.
  engine::Vector3 t = g.inTangent.SqrMagnitude() != 0.0f ? g.inTangent : g.outTangent;
  // A last node behind a finished curve may still have no tangent. It takes the direction of the
  // straight leading to it, and the result is stored in inTangent, so this call can change a
  // tangent as well as the axis.
  if (t.SqrMagnitude() == 0.0f && g.NextNode() == nullptr && p != nullptr && p->CurveEndsHere()) {
    t = Dir(p, &g);
    g.inTangent = t;
  }
  if (t.SqrMagnitude() == 0.0f) return;
  // The helper vector is horizontal and at right angles to t, so the cross product is the up
  // direction tilted with the slope. For t = (0, 0.6, 0.8) it is (0, 0.64, -0.48), normalized to
  // (0, 0.8, -0.6). A vertical t makes the helper zero, and kUp is used instead.
  const engine::Vector3 up = Unit(engine::Vector3::Cross(t, engine::Vector3(t.z, 0.0f, -t.x)));
  g.axisPivot = engine::Quaternion::LookRotation(t, up.SqrMagnitude() != 0.0f ? up : engine::Vector3::kUp);
}

void PavioRoute::OnNodeChanged(PavioNode* x, NodeChangeKind kind) {
  if (x == nullptr) return;
  // While a node of the same route is being held, its tangents stay as they are, whatever kind of
  // change is reported.
  if (const PavioNode* held = EditorState::held_node.Get();
      held != nullptr && held->target_route == x->target_route)
    return;
  switch (kind) {
    case NodeChangeKind::Connect:
      NodeTangentSolver::UpdateStrength(x);
      NodeTangentSolver::UpdateStrength(x->bind_node.Get());
      return;
    case NodeChangeKind::NodeCurvyDirty:
      NodeCurvyDirty(*x);
      return;
    case NodeChangeKind::SegCurvyDirty:
      SegCurvyDirty(*x);
      return;
    case NodeChangeKind::ResetOneByOne:
      return;
    default:
      break;
  }
  // The kinds handled above work at any time. The rest, which treat x as a node just placed, need
  // preview editing; ResetNodesTension raises the flag for this reason.
  if (!EditorState::bPreviewEditing) return;
  PavioNode* p = x->PrevNode();
  PavioNode* pp = p != nullptr ? p->PrevNode() : nullptr;
  PavioNode* n = x->NextNode();
  PavioNode* nn = n != nullptr ? n->NextNode() : nullptr;
  const bool curve_mode = EditorState::bAddCurveMode;

  // A next node at a crossing takes just the direction of the segment reaching it, and the
  // neighbour rules below are skipped.
  if (n != nullptr && n->HasCrossing()) {
    n->outTangent = Dir(x, n);
    Axis(n);
    return;
  }
  // x was inserted behind the node that was hit, splitting the segment from p to n. Both sides are
  // set here, and the append rules further down must not run over them.
  if (p != nullptr && EditorState::pending_insert_hit.node == p) {
    if (x->IsCurveNode()) {
      // The two halves of the split segment are measured from the positions and used as strengths
      // on both of their ends.
      const float c = engine::Vector3::Distance(p->pos, x->pos);
      const float h = n != nullptr ? engine::Vector3::Distance(n->pos, x->pos) : 0.0f;
      if (p->PrevNode() == nullptr) {
        p->outTangent = engine::Vector3::kZero;
      } else if (p->CurveStartsHere()) {
        // Where a curve starts, the outgoing tangent continues the straight before it, so the
        // joint has no kink.
        p->outTangent = p->inTangent;
        Axis(p);
      }
      p->out_strenth = c;
      x->inTangent = x->outTangent = n != nullptr ? Dir(p, n) : Dir(p, x);
      x->inn_strenth = c;
      x->out_strenth = h;
      Axis(x);
      if (n != nullptr) {
        if (n->NextNode() == nullptr) {
          n->inTangent = engine::Vector3::kZero;
        } else if (n->CurveEndsHere()) {
          n->inTangent = n->outTangent;
        }
        n->inn_strenth = h;
        Axis(n);
      }
    } else {
      p->outTangent = Dir(p, x);
      p->out_strenth = 0.0f;
      // A curve ending at p has to arrive along the new straight, so its incoming tangent follows
      // the outgoing one. The same holds mirrored for a curve starting at n below.
      if (p->bCurveEnd) p->inTangent = p->outTangent;
      Axis(p);
      x->inTangent = p->outTangent;
      x->inn_strenth = 0.0f;
      if (n != nullptr) {
        x->outTangent = Dir(x, n);
        x->out_strenth = 0.0f;
        n->inTangent = Dir(x, n);
        n->inn_strenth = 0.0f;
      }
      Axis(x);
      if (n != nullptr && n->bCurveStart) {
        n->outTangent = n->inTangent;
        Axis(n);
      }
    }
    return;
  }
  if (p == nullptr) {
    if (n == nullptr) return;
    // x extends the front of the chain with a straight, and the curve starts at n. The straight
    // gets strength 0 and the curve side its segment length.
    if (n->bCurveStart && !curve_mode) {
      n->inTangent = n->outTangent = Dir(x, n);
      n->inn_strenth = 0.0f;
      n->out_strenth = n->next_node_dis;
      x->outTangent = n->inTangent;
      Axis(x);
      return;
    }
    if (n->isLineLine()) {
      n->inTangent = Dir(x, n);
      Axis(n);
      return;
    }
    PavioNode* nb = n->bind_node.Get();
    // The central difference for n, now an inner node. With x at (0,0,0), n at (10,0,0) and nn at
    // (10,0,10), d is about (0.71, 0, 0.71) and both strengths are 10 if the curve goes on.
    engine::Vector3 d = nn != nullptr ? Dir(x, nn) : Dir(x, n);
    // The curve is the single segment from x to n. Unless a welded partner carries it on, it has
    // to run out along the straight behind n.
    if (x->bCurveStart && n->bCurveEnd && !(nb != nullptr && nb->bCurveStart) && nn != nullptr)
      d = Dir(n, nn);
    n->inTangent = n->outTangent = d;
    Axis(n);
    n->inn_strenth = x->next_node_dis;
    n->out_strenth = n->CurveEndsHere() ? 0.0f : n->next_node_dis;
    if (nb != nullptr && n->bCurveEnd && nb->bCurveStart) {
      CopyTangents(*n, *nb, true);
      nb->inn_strenth = x->next_node_dis;
      nb->out_strenth = n->out_strenth;
      Axis(nb);
    }
    // An incoming strength of 0 means the curve side of nn has not been set yet. It aims at the
    // crossing if there is one, otherwise it continues the node's own outgoing tangent.
    if (nn != nullptr && nn->IsCurveNode() && nn->inn_strenth == 0.0f) {
      const PavioNodeO* crossing = CrossingOf(nn);
      if (crossing != nullptr && nn->PrevNode() != nullptr) {
        nn->inTangent = Unit(crossing->pos - nn->pos);
        nn->inn_strenth = engine::Vector3::Distance(n->pos, nn->pos);
      } else {
        nn->inTangent = nn->outTangent;
        nn->inn_strenth = n->next_node_dis;
      }
      Axis(nn);
    }
    return;
  }
  // With a single segment there is no inner node to smooth, so x just takes its direction and
  // length.
  if (pp == nullptr) {
    x->inTangent = Dir(p, x);
    x->inn_strenth = p->next_node_dis;
    Axis(x);
    return;
  }
  // Outside curve mode, x after a curve end begins a straight. p turns fully into that direction
  // and its outgoing strength drops to 0.
  if (p->bCurveEnd && !curve_mode) {
    p->inTangent = p->outTangent = Dir(p, x);
    p->out_strenth = 0.0f;
    Axis(p);
  } else {
    PavioNode* pb = p->bind_node.Get();
    // Appending x makes p an inner node, so p is the one recomputed, from pp to x. A curve made of
    // the single segment from p to x follows the straight before it instead.
    engine::Vector3 d = Dir(pp, x);
    if (p->bCurveStart && x->bCurveEnd && !(pb != nullptr && pb->bCurveEnd)) d = Dir(pp, p);
    p->inTangent = p->outTangent = d;
    Axis(p);
    p->out_strenth = p->next_node_dis;
    // pp had no outgoing strength yet, so its curve side is filled in now. The first node of the
    // chain aims straight at p and has no incoming tangent; others carry on their incoming one.
    if (pp->out_strenth == 0.0f) {
      pp->out_strenth = pp->next_node_dis;
      if (pp->PrevNode() == nullptr && p->CurveStartsHere()) {
        pp->outTangent = Dir(pp, p);
        pp->inTangent = engine::Vector3::kZero;
      } else {
        pp->outTangent = pp->inTangent;
      }
      Axis(pp);
    }
    if (pb != nullptr && p->bCurveStart && pb->bCurveEnd) {
      CopyTangents(*p, *pb, true);
      pb->inn_strenth = pp->next_node_dis;
      pb->out_strenth = p->out_strenth;
      Axis(pb);
    }
  }
  p->inn_strenth = pp->next_node_dis;
  if (n == nullptr && x->bCurveEnd) x->inTangent = engine::Vector3::kZero;
  // This runs last because it overrides what was filled in above: a curve start must leave along
  // the straight before it. At a crossing the tangent is kept and just the strength is renewed.
  if (pp->bCurveStart && pp->CurveStartsHere()) {
    if (!pp->HasCrossing()) {
      pp->outTangent = pp->inTangent;
      Axis(pp);
    }
    pp->out_strenth = pp->next_node_dis;
  }
}

void PavioRoute::SegCurvyDirty(PavioNode& x) {
  PavioNode* n = x.NextNode();
  if (n == nullptr) return;
  PavioNode* p = x.PrevNode();
  PavioNode* nn = n->NextNode();
  // The segment from x to n is straight when x closes a curve or lies on none. Everything up to
  // the return handles that case, the rest the curved one.
  if (x.bCurveEnd || !x.IsCurveNode()) {
    if (p == nullptr || x.isLineLine()) {
      x.outTangent = Dir(&x, n);
      Axis(&x);
    } else if (x.CurveEndsHere()) {
      const engine::Vector3 d = Dir(&x, n);
      x.inTangent = x.outTangent = d;
      Axis(&x);
      // The partner at the weld has to line up with the new straight: same direction if it also
      // ends a curve, negated otherwise.
      if (PavioNode* b = x.bind_node.Get()) {
        if (b->bCurveEnd) {
          b->inTangent = b->outTangent = d;
          x.inn_strenth = b->inn_strenth;
        } else {
          b->inTangent = b->outTangent = d * -1.0f;
          b->out_strenth = b->next_node_dis;
        }
        Axis(b);
      }
    }
    // The chain ends at n, which gets no direction and a small strength rather than 0.
    if (nn == nullptr) {
      n->inTangent = engine::Vector3::kZero;
      n->inn_strenth = 0.01f;
    } else {
      n->inTangent = Dir(&x, n);
      if (n->CurveStartsHere()) {
        n->outTangent = n->inTangent;
        if (PavioNode* d = n->bind_node.Get()) {
          if (d->bCurveStart) {
            CopyTangents(*n, *d, true);
            d->out_strenth = d->next_node_dis;
          } else {
            CopyTangents(*n, *d, false);
            d->inn_strenth = Dist(d->PrevNode());
          }
          Axis(d);
        }
      }
      Axis(n);
    }
    return;
  }
  if (p == nullptr) {
    x.outTangent = engine::Vector3::kZero;
  } else if (x.CurveStartsHere()) {
    x.outTangent = Dir(p, &x);
    x.out_strenth = x.next_node_dis;
    Axis(&x);
  } else {
    x.inTangent = x.outTangent = Dir(p, n);
    x.inn_strenth = p->next_node_dis;
    x.out_strenth = x.next_node_dis;
    Axis(&x);
    if (PavioNode* c = x.bind_node.Get()) {
      // When both routes start at the weld, the length on the far side is the partner's first
      // segment, so it is read from c. This must precede the copying, since c receives the value
      // below.
      if (x.start_binding && c->start_binding) x.inn_strenth = c->next_node_dis;
      const bool same = StartEndPair(x, *c);
      CopyTangents(x, *c, same);
      // A reversed partner swaps the strengths too: 8 in and 12 out on x become 12 in and 8 out on
      // c.
      c->inn_strenth = same ? x.inn_strenth : x.out_strenth;
      c->out_strenth = same ? x.out_strenth : x.inn_strenth;
      Axis(c);
    }
  }
  if (nn == nullptr) {
    n->inTangent = engine::Vector3::kZero;
  } else if (n->CurveEndsHere()) {
    // The curve ends at n, so it arrives along the straight that follows.
    n->inTangent = Dir(n, nn);
    if (n->bind_node) n->inn_strenth = x.next_node_dis;
    Axis(n);
  } else {
    n->inTangent = n->outTangent = Dir(&x, nn);
    Axis(n);
    if (PavioNode* e = n->bind_node.Get()) {
      if (StartEndPair(*n, *e)) {
        CopyTangents(*n, *e, true);
        e->out_strenth = n->next_node_dis;
        e->inn_strenth = x.next_node_dis;
      } else {
        CopyTangents(*n, *e, false);
        n->inn_strenth = x.next_node_dis;
        e->out_strenth = x.next_node_dis;
        n->out_strenth = Dist(e->PrevNode());
        e->inn_strenth = Dist(e->PrevNode());
      }
      Axis(e);
    }
  }
  n->inn_strenth = x.next_node_dis;
}

void PavioRoute::NodeCurvyDirty(PavioNode& x) {
  PavioNode* p = x.PrevNode();
  PavioNode* pp = p != nullptr ? p->PrevNode() : nullptr;
  PavioNode* n = x.NextNode();
  PavioNode* nn = n != nullptr ? n->NextNode() : nullptr;
  PavioNode* b = x.bind_node.Get();
  if (x.IsCurveNode()) {
    // Dir gives zero if either neighbour is missing, so a curve node at a chain end is left
    // without tangents here.
    x.inTangent = x.outTangent = Dir(p, n);
    x.out_strenth = x.next_node_dis;
    x.inn_strenth = Dist(p);
    Axis(&x);
    bool both_end = false;
    bool both_start = false;
    if (b != nullptr) {
      if (x.start_binding && b->start_binding) x.inn_strenth = b->next_node_dis;
      if (StartToEnd(x, *b)) {
        CopyTangents(x, *b, true);
        b->inn_strenth = x.inn_strenth;
        b->out_strenth = x.out_strenth;
      } else {
        CopyTangents(x, *b, false);
        b->inn_strenth = x.out_strenth;
        b->out_strenth = x.inn_strenth;
        // Remembered for the neighbours below: when both partners end or both start a curve at the
        // weld, the chain order turns round there, and the usual differences need other nodes.
        both_end = x.bCurveEnd && b->bCurveEnd;
        both_start = x.bCurveStart && b->bCurveStart;
      }
      Axis(b);
    }
    if (p != nullptr) {
      if (p->CurveStartsHere()) {
        if (pp != nullptr) p->outTangent = Dir(pp, p);
        p->out_strenth = p->next_node_dis;
        Axis(p);
      } else if (pp != nullptr) {
        // p is an inner node of the curve, so moving x changes its central difference as well. Its
        // own weld partner must follow, and that partner's route has its end section marked dirty.
        const PavioNode* after_p = p->NextNode();
        p->inTangent = p->outTangent =
            both_start && after_p != nullptr ? Unit(after_p->pos - x.pos) : Unit(x.pos - pp->pos);
        p->out_strenth = p->next_node_dis;
        p->inn_strenth = pp->next_node_dis;
        Axis(p);
        if (PavioNode* f = p->bind_node.Get()) {
          if (StartEndPair(*p, *f)) {
            CopyTangents(*p, *f, true);
            f->out_strenth = p->out_strenth;
            f->inn_strenth = p->inn_strenth = Dist(f->PrevNode());
          } else {
            CopyTangents(*p, *f, false);
            f->inn_strenth = p->out_strenth;
            f->out_strenth = p->inn_strenth = f->next_node_dis;
          }
          RefreshEndSection(*f, f->bCurveEnd);
          Axis(f);
        }
      } else {
        // p is the chain start: no direction, and a tiny strength instead of 0.
        p->outTangent = engine::Vector3::kZero;
        p->out_strenth = 0.001f;
      }
    }
    if (n == nullptr) return;
    if (n->CurveEndsHere()) {
      n->inTangent = Dir(n, nn);
      n->inn_strenth = x.next_node_dis;
      Axis(n);
      return;
    }
    if (nn == nullptr) {
      n->inTangent = engine::Vector3::kZero;
      n->inn_strenth = 0.001f;
      return;
    }
    // With both curves ending at the weld, n is differenced against its own predecessor instead of
    // the node after it.
    if (both_end) {
      const PavioNode* before_n = n->PrevNode();
      n->outTangent = before_n != nullptr ? Unit(x.pos - before_n->pos) : engine::Vector3::kZero;
      n->out_strenth = n->start_binding ? n->next_node_dis : Dist(before_n);
    } else {
      n->outTangent = Unit(nn->pos - x.pos);
      n->inn_strenth = x.next_node_dis;
    }
    n->inTangent = n->outTangent;
    Axis(n);
    if (PavioNode* f = n->bind_node.Get()) {
      if (StartEndPair(*n, *f)) {
        CopyTangents(*n, *f, true);
        f->inn_strenth = n->inn_strenth;
      } else {
        CopyTangents(*n, *f, false);
        f->inn_strenth = Dist(f->PrevNode());
        f->out_strenth = n->inn_strenth;
        n->out_strenth = f->inn_strenth;
      }
      RefreshEndSection(*f, f->bCurveEnd);
      Axis(f);
    }
    return;
  }
  // On a straight, x needs both neighbours; at a chain end nothing is changed.
  if (p == nullptr || n == nullptr) return;
  x.inTangent = Dir(p, &x);
  if (p->HasCurveFlag()) {
    p->out_strenth = p->bCurveStart ? p->next_node_dis : 0.0f;
    p->inTangent = p->outTangent = p->bCurveStart ? x.inTangent * -1.0f : x.inTangent;
    if (PavioNode* c = p->bind_node.Get()) {
      if (c->bCurveEnd) {
        CopyTangents(*p, *c, true);
        c->inn_strenth = Dist(c->PrevNode());
      } else {
        CopyTangents(*p, *c, false);
        c->out_strenth = c->next_node_dis;
      }
    }
  } else {
    p->outTangent = x.inTangent;
    if (PavioNode* c = p->bind_node.Get()) {
      bool changed = false;
      if (c->bCurveEnd) {
        c->inTangent = c->outTangent = Dir(c, &x);
        changed = true;
      } else if (c->bCurveStart) {
        c->inTangent = c->outTangent = Dir(&x, c);
        changed = true;
      }
      if (changed) {
        p->inTangent = c->inTangent;
        p->outTangent = c->outTangent;
        RefreshEndSection(*c, c->end_binding);
      }
    }
  }
  x.outTangent = Dir(&x, n);
  if (b != nullptr) {
    // Without a curve the tangents are plain segment directions, but the partner still needs them
    // negated, with strengths swapped, unless one route's start is bound to the other's end.
    const bool same = StartToEnd(x, *b);
    CopyTangents(x, *b, same);
    b->inn_strenth = same ? x.inn_strenth : x.out_strenth;
    b->out_strenth = same ? x.out_strenth : x.inn_strenth;
  }
  if (n->HasCurveFlag()) {
    n->inTangent = n->outTangent = n->bCurveStart ? x.outTangent : x.outTangent * -1.0f;
    if (n->bCurveStart) {
      n->out_strenth = n->next_node_dis;
    } else {
      n->inn_strenth = Dist(n->PrevNode());
    }
    if (PavioNode* d = n->bind_node.Get()) {
      if (d->bCurveStart) {
        CopyTangents(*n, *d, true);
        d->out_strenth = n->out_strenth;
      } else {
        CopyTangents(*n, *d, false);
        d->inn_strenth = Dist(d->PrevNode());
      }
    }
  } else {
    n->inTangent = x.outTangent;
    if (PavioNode* d = n->bind_node.Get()) {
      bool changed = false;
      // n has no curve flag but its partner does. If the partner ends a curve, the two nodes get
      // opposite directions; if it starts one, they share the direction from x.
      if (d->bCurveEnd) {
        d->inTangent = d->outTangent = Dir(d, &x);
        n->inTangent = n->outTangent = Dir(&x, d);
        changed = true;
      } else if (d->bCurveStart) {
        d->inTangent = d->outTangent = Dir(&x, d);
        n->inTangent = n->outTangent = d->inTangent;
        changed = true;
      }
      if (changed) RefreshEndSection(*d, d->end_binding);
    }
  }
}

void PavioRoute::ResetNodesTension() {
  if (cached_sections.empty()) return;
  // Without the flag OnNodeChanged would return before its append rules, and the loop below would
  // refresh nothing but distances.
  EditorState::bPreviewEditing = true;
  const std::vector<PavioNode*> chain = GetCachedNodes();
  // Replays the chain as if its nodes were added one after another. Each length is renewed before
  // its node is handled, because the rules use stored lengths as strengths. With four nodes, calls
  // are made for indices 2 and 3, which recompute nodes 1 and 2.
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (i + 1 < chain.size())
      chain[i]->next_node_dis = engine::Vector3::Distance(chain[i]->pos, chain[i + 1]->pos);
    if (i >= 2) OnNodeChanged(chain[i], NodeChangeKind::FowardNew);
  }
  EditorState::bPreviewEditing = false;
  // Sections are notified after the whole chain is done, so that none is marked while tangents are
  // still changing.
  for (const auto& held : cached_sections) {
    if (PavioSection* section = held.Get()) section->NotifyBoundsDirty(UpdateReason::Reload, false);
  }
}
