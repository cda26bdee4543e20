#pragma once

/// One piece of a side group along a section: where it is built, whether the terrain is
/// left alone there, the curve times at its ends and its sampling step.
struct SplitPara {
  bool build_mesh = false;
  bool ignore_terrain = false;
  float start_dis = 0.0f;
  float end_dis = 0.0f;
  float start_time = 0.0f;
  float end_time = 0.0f;
  float definition = 0.0f;
};
