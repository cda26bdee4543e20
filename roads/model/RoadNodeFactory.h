#pragma once

#include "platform/math/Vector3.h"

class PavioNode;

/// Node creation for the road editor: a route node after the editor's active node (or a
/// crossing) at a picked point, within the road's grade and above the height floor, filed in
/// the page index; in curve mode the active route's curve pieces grow or split.
class RoadNodeFactory {
 public:
  /// The node that ends up at pos; none (logged) for a route node without an active route,
  /// or a crossing without a road system.
  static PavioNode* CreateNode(engine::Vector3 pos, bool is_cross, bool link_only, bool ignore_paged,
                               bool no_split);
};
