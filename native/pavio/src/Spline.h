#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "native/pavio/pavio.h"

namespace pavio {

/// One spline behind a handle: the frames as given and what is derived from them (segment
/// parameters, the arc-length table and the defs), rebuilt lazily after every change.
class Spline {
 public:
  Spline(const PavioKeyFrame* frames, std::int32_t count, bool pre_def);

  void SetFrames(const PavioKeyFrame* frames, std::int32_t count);
  void SetCallback(PavioSplineCallback callback) { callback_ = callback; }
  void SetStep(float step);
  /// False (and the callback told) when index names no frame.
  bool SetTangents(std::int32_t index, const PavioVector3* in, const PavioVector3* out);
  bool SetPosition(std::int32_t index, const PavioVector3* pos);
  bool AddOverride(std::int32_t index, const PavioVector3* in, const PavioVector3* out);
  void ClearOverrides();
  bool SetCurvyness(float value);

  [[nodiscard]] PavioVector3 Point(float t);
  [[nodiscard]] PavioVector3 UnitTangent(float t);
  [[nodiscard]] float Length();
  [[nodiscard]] float ParamAtDistance(float distance);
  [[nodiscard]] float DistanceAtParam(float t);

  [[nodiscard]] std::int32_t FrameCount() const { return static_cast<std::int32_t>(frames_.size()); }
  [[nodiscard]] float FrameKey(std::int32_t index);
  [[nodiscard]] float FrameValue(std::int32_t index);
  [[nodiscard]] std::int32_t DefCount();
  [[nodiscard]] float DefKey(std::int32_t index);
  [[nodiscard]] float DefValue(std::int32_t index);
  [[nodiscard]] std::int32_t ClosestDef(float target, bool by_value, bool at_or_below, bool at_or_above);
  /// The defs' points; valid until the next change.
  [[nodiscard]] const std::vector<PavioVector3>& DefPoints();

 private:
  struct Sample {
    double t;
    double s;
  };

  void Tell(std::int32_t code) const {
    if (callback_ != nullptr) callback_(code);
  }
  void Invalidate() {
    built_ = false;
    defs_built_ = false;
  }
  void Build();
  void BuildDefs();
  /// Segment index and local parameter of t (clamped to the curve).
  [[nodiscard]] std::pair<std::size_t, double> Locate(double t) const;
  void SegmentTangents(std::size_t segment, double out_m0[3], double out_m1[3]) const;
  void HermitePoint(std::size_t segment, double u, double out[3]) const;
  void HermiteDerivative(std::size_t segment, double u, double out[3]) const;
  /// |dP/dt| at t.
  [[nodiscard]] double Speed(double t) const;

  std::vector<PavioKeyFrame> frames_;
  std::map<std::int32_t, std::pair<PavioVector3, PavioVector3>> overrides_;
  float curvyness_ = 1.0f;
  float step_ = PAVIO_DEFAULT_STEP;
  PavioSplineCallback callback_ = nullptr;

  bool built_ = false;
  std::vector<double> params_;  // one per frame
  std::vector<Sample> table_;   // arc length against parameter, rising in both
  bool defs_built_ = false;
  std::vector<float> def_keys_;
  std::vector<float> def_values_;
  std::vector<PavioVector3> def_points_;
};

}  // namespace pavio
