#pragma once

#include "roads/model/PavioNode.h"
#include "roads/records/CrossType.h"

/// A crossing: a node joining road ends (always an intersection, filed under key 1).
class PavioNodeO : public PavioNode {
 public:
  PavioNodeO() { bIntersection = true; }

  CrossType cross_type = CrossType::CROSS_N;
};
