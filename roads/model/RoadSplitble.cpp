/*
 * Cuts a picked distance range out of a side group's ordered pieces, then raises the split event
 * for the section; a pick outside the pieces' whole span changes and raises nothing.
 */
#include "roads/model/RoadSplitble.h"

#include <algorithm>

#include "roads/model/PavioCommand.h"
#include "roads/model/PavioSection.h"

void RoadSplitble::UpdateSplits(const SplitPick& pick) {
  const bool first_lower = pick.first_dis <= pick.second_dis;
  const float lo = first_lower ? pick.first_dis : pick.second_dis;
  const float hi = first_lower ? pick.second_dis : pick.first_dis;
  const float lo_t = first_lower ? pick.first_time : pick.second_time;
  const float hi_t = first_lower ? pick.second_time : pick.first_time;
  if (splits.empty() || hi <= splits.front().start_dis || lo >= splits.back().end_dis) return;
  std::vector<SplitPara> kept;
  kept.reserve(splits.size());
  for (const SplitPara& s : splits) {
    if (hi <= s.start_dis || s.end_dis <= lo) {
      kept.push_back(s);
      continue;
    }
    // A pick from 60 to 30 has been ordered by now; a piece 0 to 100 leaves 0 to 30 and 60 to 100,
    // and one wholly inside the pick leaves nothing.
    if (s.start_dis < lo)
      kept.push_back(
          SplitPara{s.build_mesh, s.ignore_terrain, s.start_dis, lo, s.start_time, lo_t, s.definition});
    if (hi < s.end_dis)
      kept.push_back(
          SplitPara{s.build_mesh, s.ignore_terrain, hi, s.end_dis, hi_t, s.end_time, s.definition});
  }
  splits = std::move(kept);
  PavioCommand::SplitDirtyEvent.Raise(section.Get(), false);
}
