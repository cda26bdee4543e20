/*
 * Turns a section record into rows of position, direction and running distance, and lets callers
 * move, extend or slice them. A curve spline with at least two frames and some length is sampled
 * by recursive halving between its keys; any other section becomes two rows sharing one direction.
 * Distances start at 0 at the head and add up chord lengths, and only the Extend calls push them
 * outside that range.
 */
#include "native/pavio/src/bake/SectionPath.h"

#include <algorithm>

namespace pavio::bake {
namespace {

struct CurvePoint {
  double t;
  V3 point;
  V3 tangent;
};

CurvePoint At(void* spline, double t) {
  PavioVector3 pos{};
  PavioVector3 tangent{};
  EvaluateBoth(spline, static_cast<float>(t), &pos, &tangent);
  return {t, FromFloat(pos), Normalized(FromFloat(tangent))};
}

double Turn(V3 a, V3 b) {
  return std::acos(std::clamp(Dot(a, b), -1.0, 1.0));
}

/// Appends the points after a up to and including b.
void Subdivide(void* spline, const CurvePoint& a, const CurvePoint& b, double half_width, int depth,
               std::vector<CurvePoint>& out) {
  const CurvePoint m = At(spline, 0.5 * (a.t + b.t));
  const double turn = Turn(a.tangent, b.tangent);
  const double sag = Length(m.point - (a.point + b.point) * 0.5);
  // The outer edge strays further from its chord than the centre line does, so the turn's share
  // grows with the half width. At 4 m and a 3 degree turn it is 4 * (1 - cos 1.5°), about 0.0014
  // m, leaving the turn limit to decide unless the sag is large.
  const double edge = half_width * (1.0 - std::cos(0.5 * turn)) + sag;
  // The depth and parameter limits end the recursion at a kink, where halving never brings the
  // turn down. The first half goes first so that points stay in order, and a is already in the
  // list.
  if (depth < 24 && b.t - a.t > 1e-6 && (turn > SectionPath::kMaxTurn || edge > SectionPath::kMaxError)) {
    Subdivide(spline, a, m, half_width, depth + 1, out);
    Subdivide(spline, m, b, half_width, depth + 1, out);
    return;
  }
  out.push_back(b);
}

PathRow Lerp(const PathRow& a, const PathRow& b, double dist) {
  const double span = b.dist - a.dist;
  // Rows at the same distance would divide by zero; the weight 0 then yields the position of a.
  const double w = span > 1e-12 ? (dist - a.dist) / span : 0.0;
  PathRow row;
  row.dist = dist;
  row.point = a.point + (b.point - a.point) * w;
  row.forward = Normalized(a.forward + (b.forward - a.forward) * w, a.forward);
  row.right = RightOf(row.forward);
  row.scale = a.scale + (b.scale - a.scale) * w;
  return row;
}

}  // namespace

SectionPath::SectionPath(const BakeSectionRecord& section, double half_width) {
  const V3 origin = FromFloat(section.position);
  const V3 head = origin + FromFloat(section.head.offset);
  const V3 tail = origin + FromFloat(section.tail.offset);
  // An unknown handle reads as a spline without frames, which falls back to the straight piece.
  if (section.is_curve != 0 && section.curve_spline != nullptr &&
      GetRoadFrameCount(section.curve_spline) >= 2 && GetLength(section.curve_spline) > 1e-4f) {
    curve_ = true;
    SampleCurve(section.curve_spline, half_width);
    return;
  }
  const V3 forward = Normalized(tail - head);
  const V3 right = RightOf(forward);
  rows_.push_back({0.0, head, forward, right, 1.0});
  rows_.push_back({bake::Length(tail - head), tail, forward, right, 1.0});
}

void SectionPath::SampleCurve(void* spline, double half_width) {
  // Every key frame starts a subdivision so that no segment's bend hides between two samples.
  const int frames = GetRoadFrameCount(spline);
  std::vector<double> keys;
  for (int i = 0; i < frames; ++i) keys.push_back(GetRoadFrameKey(spline, i));
  std::sort(keys.begin(), keys.end());
  // unique drops only adjacent repeats, hence the sort before it; a repeated key would add a row
  // of zero length.
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::vector<CurvePoint> points{At(spline, keys.front())};
  for (std::size_t i = 1; i < keys.size(); ++i)
    Subdivide(spline, points.back(), At(spline, keys[i]), half_width, 0, points);
  double dist = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) dist += bake::Length(points[i].point - points[i - 1].point);
    V3 forward = points[i].tangent;
    // A usable tangent has squared length 1, so less than 0.5 means it is degenerate and the chord
    // between the neighbouring points replaces it, one-sided at the ends.
    if (Dot(forward, forward) < 0.5)
      forward =
          Normalized(points[std::min(i + 1, points.size() - 1)].point - points[i > 0 ? i - 1 : 0].point);
    rows_.push_back({dist, points[i].point, forward, RightOf(forward), 1.0});
  }
  if (rows_.size() < 2) rows_.push_back(rows_.back());
}

// dist stays as it was, so moving an end to a joint does not shift the distances that Slice works
// with.
void SectionPath::SetEnd(PathRow& row, V3 point, V3 forward, double scale) {
  row.point = point;
  row.forward = Normalized(forward, row.forward);
  row.right = RightOf(row.forward);
  row.scale = scale;
}

void SectionPath::ExtendHead(double by) {
  if (!(by > 0.0) || rows_.empty()) return;
  // The old end row stays in place and the copy takes over its direction and scale, so a joint has
  // to be set before the path is extended.
  PathRow row = rows_.front();
  row.dist -= by;
  row.point = row.point - row.forward * by;
  rows_.insert(rows_.begin(), row);
}

void SectionPath::ExtendTail(double by) {
  if (!(by > 0.0) || rows_.empty()) return;
  PathRow row = rows_.back();
  row.dist += by;
  row.point = row.point + row.forward * by;
  rows_.push_back(row);
}

std::vector<PathRow> SectionPath::Slice(double a, double b) const {
  std::vector<PathRow> out;
  const auto at = [this](double dist) {
    for (std::size_t i = 1; i < rows_.size(); ++i) {
      if (dist <= rows_[i].dist) return Lerp(rows_[i - 1], rows_[i], dist);
    }
    return rows_.back();
  };
  // Rows this close to a cut are left out because the cut supplies them. With rows at 0, 5 and 10,
  // Slice(2, 5) gives 2 and 5, the latter once.
  constexpr double kSame = 1e-6;
  out.push_back(a <= Begin() + kSame ? rows_.front() : at(a));
  for (const PathRow& row : rows_) {
    if (row.dist > a + kSame && row.dist < b - kSame) out.push_back(row);
  }
  out.push_back(b >= Length() - kSame ? rows_.back() : at(b));
  return out;
}

}  // namespace pavio::bake
