/*
 * Works out the tangents and strengths of one welded node from its neighbours' positions and the
 * distances stored along the chain. The partner is only read, so the other side of the weld needs
 * its own call. Which formula applies depends on whether the node is bound at its end, and on the
 * curve flags of both nodes.
 */
#include "roads/model/NodeTangentSolver.h"

#include "roads/model/PavioNode.h"

namespace {

engine::Vector3 Unit(const engine::Vector3& v) {
  // Two nodes at the same spot give a zero direction instead of a division by zero length.
  return v.SqrMagnitude() == 0.0f ? engine::Vector3::kZero : v.Normalized();
}

float Dist(const PavioNode* n) {
  // A node stores the distance to its next node, so the length of the piece before a node is read
  // from PrevNode.
  return n != nullptr ? n->next_node_dis : 0.0f;
}

// A missing neighbour stands at the node itself (no direction from it).
engine::Vector3 At(const PavioNode* n, const PavioNode& fallback) {
  return n != nullptr ? n->pos : fallback.pos;
}

}  // namespace

void NodeTangentSolver::UpdateStrength(PavioNode* node) {
  if (node == nullptr || !node->bind_node) return;
  PavioNode& n = *node;
  const PavioNode& b = *n.bind_node;
  const engine::Vector3 p = At(n.PrevNode(), n);
  const engine::Vector3 q = At(n.NextNode(), n);
  const float partner_side = b.bCurveStart ? Dist(&b) : (b.bCurveEnd ? Dist(b.PrevNode()) : 0.0f);
  const float partner_curve = b.start_binding ? Dist(&b) : Dist(b.PrevNode());
  if (n.end_binding) {
    engine::Vector3 d;
    if (n.bCurveEnd && b.HasCurveFlag()) {
      // With curves on both sides the direction runs from neighbour to neighbour: p (0,0,0) and q
      // (10,0,0) give (1,0,0), wherever the node itself lies.
      d = Unit(q - p);
      n.inn_strenth = Dist(n.PrevNode());
      n.out_strenth = partner_curve;
    } else if (n.bCurveEnd) {
      d = Unit(q - n.pos);
      n.inn_strenth = Dist(n.PrevNode());
      n.out_strenth = 0.0f;
    } else {
      d = Unit(n.pos - p);
      n.inn_strenth = 0.0f;
      n.out_strenth = partner_side;
    }
    n.inTangent = n.outTangent = d;
    return;
  }
  if (n.bCurveStart && b.HasCurveFlag()) {
    n.inTangent = n.outTangent = Unit(q - p);
    n.inn_strenth = partner_curve;
    n.out_strenth = Dist(&n);
  } else if (n.bCurveStart) {
    n.outTangent = Unit(n.pos - p);
    n.inTangent = n.pos - p;
    n.inn_strenth = 0.0f;
    n.out_strenth = Dist(&n);
  } else {
    n.inTangent = n.outTangent = Unit(q - n.pos);
    n.inn_strenth = partner_side;
    n.out_strenth = 0.0f;
  }
}
