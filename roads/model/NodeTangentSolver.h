#pragma once

class PavioNode;

/// Tangents of a welded node, so that the curve pieces on both sides of the weld meet
/// smoothly: directions from the neighbours, strengths from their distances.
class NodeTangentSolver {
 public:
  /// Nothing for none or for a node without partner.
  static void UpdateStrength(PavioNode* node);
};
