#pragma once

#include <vector>

#include "native/pavio/pavio_bake.h"
#include "native/pavio/src/bake/BakeMath.h"

namespace pavio::bake {

/// One cross-section position along a section: where the centre line is, which way it runs and
/// how much the cross-section is widened (a mitred joint is wider than the road by 1 / cos).
struct PathRow {
  double dist = 0;
  V3 point;
  V3 forward{0, 0, 1};
  V3 right{1, 0, 0};
  double scale = 1;
};

/// The centre line of one section in world space, sampled as densely as its curvature needs:
/// a straight section is its two ends; a curve is cut until the chord error at the road's edge
/// and the turn per row stay under the tolerances. The end rows can be replaced so that
/// neighbouring sections share their end cross-sections exactly.
class SectionPath {
 public:
  /// Turn per row at most (radians) and chord error at the road's edge at most (metres).
  static constexpr double kMaxTurn = 3.0 * kPi / 180.0;
  static constexpr double kMaxError = 0.01;

  SectionPath(const BakeSectionRecord& section, double half_width);

  [[nodiscard]] bool IsCurve() const { return curve_; }
  /// Distance of the first row: below 0 where the path runs on past its section's start.
  [[nodiscard]] double Begin() const { return rows_.empty() ? 0.0 : rows_.front().dist; }
  /// Distance of the last row (the section's length, or more where the path runs on past its end).
  [[nodiscard]] double Length() const { return rows_.empty() ? 0.0 : rows_.back().dist; }
  [[nodiscard]] const PathRow& Head() const { return rows_.front(); }
  [[nodiscard]] const PathRow& Tail() const { return rows_.back(); }
  void SetHead(V3 point, V3 forward, double scale) { SetEnd(rows_.front(), point, forward, scale); }
  void SetTail(V3 point, V3 forward, double scale) { SetEnd(rows_.back(), point, forward, scale); }
  [[nodiscard]] const std::vector<PathRow>& Rows() const { return rows_; }
  /// Runs the path on straight past its start (or end) by a distance, along its direction there.
  void ExtendHead(double by);
  void ExtendTail(double by);
  /// The rows from a to b (distances), with rows cut in at a and b.
  [[nodiscard]] std::vector<PathRow> Slice(double a, double b) const;

 private:
  static void SetEnd(PathRow& row, V3 point, V3 forward, double scale);
  void SampleCurve(void* spline, double half_width);

  bool curve_ = false;
  std::vector<PathRow> rows_;
};

}  // namespace pavio::bake
