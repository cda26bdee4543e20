#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "roads/model/SplitPara.h"
#include "roads/model/SplitPick.h"
#include "roads/records/SideId.h"

class PavioSection;
namespace engine {
class Transform;
}  // namespace engine

/// The split slot of one side group of a section: its mesh parent and the ordered,
/// non-overlapping pieces along the section where the group is built.
class RoadSplitble {
 public:
  RoadSplitble(PavioSection& owner, SideId side) : side_id(side), section(&owner) { splits.reserve(5); }

  /// Cuts the picked range out of the pieces (pieces across its ends keep their outer parts).
  void UpdateSplits(const SplitPick& pick);

  std::vector<SplitPara> splits;
  engine::Ref<engine::Transform> mesh_parent;
  SideId side_id;
  engine::Ref<PavioSection> section;
};
