/*
 * Evaluates a cubic Hermite curve through key frames and answers questions about it by parameter
 * or by distance along it. Setters store cleaned input and drop the derived state; the next query
 * runs Build, which picks one parameter per frame and integrates speed into a table of parameter
 * against arc length. BuildDefs stands on that table and lays points at even distances. Locate
 * turns a parameter into a segment and a local value from 0 to 1, which the Hermite helpers work
 * from, so the private helpers need params_ filled first.
 */
#include "native/pavio/src/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pavio {
namespace {

// Each segment's arc length is tabulated at this many sub-intervals, each integrated with
// five-point Gauss-Legendre: exact for a straight segment, far below 0.01 % off on the
// curves a road uses, and cheap beside the mesh work that follows.
constexpr int kSamplesPerSegment = 64;
// Nodes and weights belong to the interval -1..1, so each use maps a node with 0.5 * (node + 1)
// and scales the sum by half the sub-interval's width.
constexpr double kGaussNodes[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                   0.9061798459386640};
constexpr double kGaussWeights[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                     0.4786286704993665, 0.2369268850561891};

// Raises changed but never lowers it, so one flag can gather the result of many calls.
float Finite(float value, bool& changed) {
  if (std::isfinite(value)) return value;
  changed = true;
  return 0.0f;
}

void Sanitise(PavioVector3& v, bool& changed) {
  v.x = Finite(v.x, changed);
  v.y = Finite(v.y, changed);
  v.z = Finite(v.z, changed);
}

// The clamp comes before the cast because converting a double beyond float's range is undefined
// behaviour.
float ToFloat(double value) {
  if (!std::isfinite(value)) return 0.0f;
  return static_cast<float>(std::clamp(value, -static_cast<double>(std::numeric_limits<float>::max()),
                                       static_cast<double>(std::numeric_limits<float>::max())));
}

PavioVector3 ToVector(const double v[3]) {
  return {ToFloat(v[0]), ToFloat(v[1]), ToFloat(v[2])};
}

}  // namespace

// callback_ is still null while this runs, so messages raised by SetFrames or BuildDefs here are
// not delivered.
Spline::Spline(const PavioKeyFrame* frames, std::int32_t count, bool pre_def) {
  SetFrames(frames, count);
  if (pre_def) BuildDefs();
}

// A null pointer or a count of zero or less leaves an empty spline, which the queries accept.
// Frames past PAVIO_MAX_FRAMES are cut off after the callback is told.
void Spline::SetFrames(const PavioKeyFrame* frames, std::int32_t count) {
  frames_.clear();
  // Overrides are keyed by frame index, so kept ones would attach themselves to unrelated new
  // frames.
  overrides_.clear();
  if (frames != nullptr && count > 0) {
    if (count > PAVIO_MAX_FRAMES) {
      Tell(PAVIO_MSG_TOO_MANY_FRAMES);
      count = PAVIO_MAX_FRAMES;
    }
    frames_.assign(frames, frames + count);
  }
  bool changed = false;
  for (PavioKeyFrame& frame : frames_) {
    frame.time = Finite(frame.time, changed);
    Sanitise(frame.pos, changed);
    Sanitise(frame.in_tangent, changed);
    Sanitise(frame.out_tangent, changed);
  }
  // Told once per call, however many numbers were replaced by zero.
  if (changed) Tell(PAVIO_MSG_FRAMES_SANITISED);
  Invalidate();
}

void Spline::SetStep(float step) {
  // BuildDefs divides by the step, so it must stay finite and above zero.
  step_ = (std::isfinite(step) && step > 0.0f) ? step : PAVIO_DEFAULT_STEP;
  // Only the defs depend on the step; the arc-length table stays valid and is not rebuilt.
  defs_built_ = false;
}

// A null in or out leaves that tangent as it was, so one side can be changed alone.
bool Spline::SetTangents(std::int32_t index, const PavioVector3* in, const PavioVector3* out) {
  if (index < 0 || index >= FrameCount()) {
    Tell(PAVIO_MSG_INDEX_OUT_OF_RANGE);
    return false;
  }
  bool changed = false;
  PavioKeyFrame& frame = frames_[static_cast<std::size_t>(index)];
  if (in != nullptr) frame.in_tangent = *in;
  if (out != nullptr) frame.out_tangent = *out;
  Sanitise(frame.in_tangent, changed);
  Sanitise(frame.out_tangent, changed);
  if (changed) Tell(PAVIO_MSG_FRAMES_SANITISED);
  Invalidate();
  return true;
}

// A null position is refused with the same message as a bad index.
bool Spline::SetPosition(std::int32_t index, const PavioVector3* pos) {
  if (index < 0 || index >= FrameCount() || pos == nullptr) {
    Tell(PAVIO_MSG_INDEX_OUT_OF_RANGE);
    return false;
  }
  bool changed = false;
  PavioKeyFrame& frame = frames_[static_cast<std::size_t>(index)];
  frame.pos = *pos;
  Sanitise(frame.pos, changed);
  if (changed) Tell(PAVIO_MSG_FRAMES_SANITISED);
  Invalidate();
  return true;
}

// The pair is kept apart from the frame, whose own tangents stay untouched and apply again after
// ClearOverrides. A second call for the same index replaces the first.
bool Spline::AddOverride(std::int32_t index, const PavioVector3* in, const PavioVector3* out) {
  if (index < 0 || index >= FrameCount() || in == nullptr || out == nullptr) {
    Tell(PAVIO_MSG_INDEX_OUT_OF_RANGE);
    return false;
  }
  bool changed = false;
  std::pair<PavioVector3, PavioVector3> tangents{*in, *out};
  Sanitise(tangents.first, changed);
  Sanitise(tangents.second, changed);
  overrides_[index] = tangents;
  Invalidate();
  return true;
}

void Spline::ClearOverrides() {
  // With nothing to drop, the built table and defs are kept.
  if (overrides_.empty()) return;
  overrides_.clear();
  Invalidate();
}

// False means nothing changed, either because the value is not finite or because it is already
// set; the derived data then survives.
bool Spline::SetCurvyness(float value) {
  if (!std::isfinite(value) || value == curvyness_) return false;
  curvyness_ = value;
  Invalidate();
  return true;
}

void Spline::Build() {
  if (built_) return;
  built_ = true;
  const std::size_t n = frames_.size();
  params_.assign(n, 0.0);
  // The frames' times serve as parameters only if each is strictly greater than the one before,
  // since Locate searches them and Speed divides by their differences. Otherwise the frames are
  // spread evenly over 0..1: times 0, 2, 2 give parameters 0, 0.5, 1.
  bool rising = n >= 2;
  for (std::size_t i = 0; i < n; ++i) {
    params_[i] = frames_[i].time;
    if (i > 0 && !(params_[i] > params_[i - 1])) rising = false;
  }
  if (!rising && n >= 2) {
    for (std::size_t i = 0; i < n; ++i) params_[i] = static_cast<double>(i) / static_cast<double>(n - 1);
  }
  table_.clear();
  if (n < 2) {
    // One row is stored even without a curve, because Length, ParamAtDistance and BuildDefs read
    // the table's front or back without asking whether it is empty.
    table_.push_back({n == 1 ? params_[0] : 0.0, 0.0});
    return;
  }
  table_.reserve((n - 1) * kSamplesPerSegment + 1);
  double s = 0.0;
  table_.push_back({params_[0], 0.0});
  for (std::size_t seg = 0; seg + 1 < n; ++seg) {
    const double t0 = params_[seg];
    const double dt = (params_[seg + 1] - t0) / kSamplesPerSegment;
    for (int k = 0; k < kSamplesPerSegment; ++k) {
      const double a = t0 + dt * k;
      double piece = 0.0;
      // The nodes lie between about 0.047 and 0.953 of the sub-interval, so the samples stay off
      // the frames, where speed may jump from one segment to the next.
      for (int g = 0; g < 5; ++g) piece += kGaussWeights[g] * Speed(a + dt * 0.5 * (kGaussNodes[g] + 1.0));
      s += piece * dt * 0.5;
      // The last row of a segment takes the frame's exact parameter, so rounding in a + dt does
      // not carry over into the next segment.
      table_.push_back({k + 1 == kSamplesPerSegment ? params_[seg + 1] : a + dt, s});
    }
  }
}

void Spline::BuildDefs() {
  Build();
  if (defs_built_) return;
  defs_built_ = true;
  def_keys_.clear();
  def_values_.clear();
  def_points_.clear();
  if (frames_.empty()) return;
  const double length = table_.back().s;
  double step = step_;
  // The 2.0 leaves room for the def at distance 0 and the one at the end. Only the local step is
  // widened; step_ keeps its value, so a later, shorter curve returns to it.
  if (length / step + 2.0 > PAVIO_MAX_DEFS) {
    step = length / (PAVIO_MAX_DEFS - 2);
    Tell(PAVIO_MSG_STEP_WIDENED);
  }
  const auto count = static_cast<std::size_t>(std::floor(length / step));
  for (std::size_t k = 0; k <= count; ++k) {
    const double s = static_cast<double>(k) * step;
    def_values_.push_back(ToFloat(s));
    def_keys_.push_back(ParamAtDistance(static_cast<float>(s)));
  }
  // The end of the curve is always a def, unless the last step landed on it.
  if (length - static_cast<double>(count) * step > 1e-4) {
    def_values_.push_back(ToFloat(length));
    // The key comes straight from params_, so the last def sits exactly on the last frame instead
    // of on a searched approximation.
    def_keys_.push_back(ToFloat(params_.back()));
  }
  def_points_.reserve(def_keys_.size());
  for (float key : def_keys_) def_points_.push_back(Point(key));
}

// upper_bound finds the first parameter beyond t, so a t on an inner frame belongs to the segment
// that starts there. With parameters 0, 0.5, 1, t = 0.5 gives segment 1 at 0; t = 1 would give
// segment 2, which min pulls back to segment 1 at 1.
std::pair<std::size_t, double> Spline::Locate(double t) const {
  const std::size_t n = params_.size();
  if (n < 2) return {0, 0.0};
  t = std::clamp(t, params_.front(), params_.back());
  const auto it = std::upper_bound(params_.begin(), params_.end(), t);
  std::size_t seg = it == params_.begin() ? 0 : static_cast<std::size_t>(it - params_.begin()) - 1;
  seg = std::min(seg, n - 2);
  const double span = params_[seg + 1] - params_[seg];
  return {seg, span > 0.0 ? std::clamp((t - params_[seg]) / span, 0.0, 1.0) : 0.0};
}

// A segment leaves its first frame by that frame's out tangent and reaches the next by its in
// tangent. Override pairs are stored as (in, out), hence second for the start and first for the
// end. curvyness_ scales overrides too; at 0 each segment becomes straight.
void Spline::SegmentTangents(std::size_t segment, double m0[3], double m1[3]) const {
  PavioVector3 out = frames_[segment].out_tangent;
  PavioVector3 in = frames_[segment + 1].in_tangent;
  if (const auto it = overrides_.find(static_cast<std::int32_t>(segment)); it != overrides_.end()) {
    out = it->second.second;
  }
  if (const auto it = overrides_.find(static_cast<std::int32_t>(segment + 1)); it != overrides_.end()) {
    in = it->second.first;
  }
  const double c = curvyness_;
  m0[0] = out.x * c;
  m0[1] = out.y * c;
  m0[2] = out.z * c;
  m1[0] = in.x * c;
  m1[1] = in.y * c;
  m1[2] = in.z * c;
}

void Spline::HermitePoint(std::size_t segment, double u, double out[3]) const {
  const PavioVector3& p0 = frames_[segment].pos;
  const PavioVector3& p1 = frames_[segment + 1].pos;
  double m0[3];
  double m1[3];
  SegmentTangents(segment, m0, m1);
  const double u2 = u * u;
  const double u3 = u2 * u;
  // At u = 0 only h00 is 1 and at u = 1 only h01 is, the rest being 0, so the curve passes through
  // its frames. At u = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125.
  const double h00 = 2 * u3 - 3 * u2 + 1;
  const double h10 = u3 - 2 * u2 + u;
  const double h01 = -2 * u3 + 3 * u2;
  const double h11 = u3 - u2;
  const double a[3] = {p0.x, p0.y, p0.z};
  const double b[3] = {p1.x, p1.y, p1.z};
  for (int i = 0; i < 3; ++i) out[i] = h00 * a[i] + h10 * m0[i] + h01 * b[i] + h11 * m1[i];
}

// The derivative is by the local u, not by the curve's parameter; Speed divides by the segment's
// span to convert it, while UnitTangent needs only the direction.
void Spline::HermiteDerivative(std::size_t segment, double u, double out[3]) const {
  const PavioVector3& p0 = frames_[segment].pos;
  const PavioVector3& p1 = frames_[segment + 1].pos;
  double m0[3];
  double m1[3];
  SegmentTangents(segment, m0, m1);
  const double u2 = u * u;
  const double d00 = 6 * u2 - 6 * u;
  const double d10 = 3 * u2 - 4 * u + 1;
  const double d01 = -6 * u2 + 6 * u;
  const double d11 = 3 * u2 - 2 * u;
  const double a[3] = {p0.x, p0.y, p0.z};
  const double b[3] = {p1.x, p1.y, p1.z};
  for (int i = 0; i < 3; ++i) out[i] = d00 * a[i] + d10 * m0[i] + d01 * b[i] + d11 * m1[i];
}

// Needs Build to have run and at least two frames, since it reads the parameter after the located
// segment.
double Spline::Speed(double t) const {
  const auto [seg, u] = Locate(t);
  const double span = params_[seg + 1] - params_[seg];
  if (span <= 0.0) return 0.0;
  double d[3];
  HermiteDerivative(seg, u, d);
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / span;
}

PavioVector3 Spline::Point(float t) {
  Build();
  if (frames_.empty()) return {0, 0, 0};
  if (frames_.size() == 1) return frames_[0].pos;
  const auto [seg, u] = Locate(t);
  double p[3];
  HermitePoint(seg, u, p);
  return ToVector(p);
}

PavioVector3 Spline::UnitTangent(float t) {
  Build();
  if (frames_.size() < 2) return {0, 0, 0};
  const auto [seg, u] = Locate(t);
  double d[3];
  HermiteDerivative(seg, u, d);
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // Written as a negated comparison so that a NaN length takes this branch too.
  if (!(length > 1e-12)) {
    // A zero tangent at a frame: the chord of the segment gives the direction.
    const PavioVector3& a = frames_[seg].pos;
    const PavioVector3& b = frames_[seg + 1].pos;
    d[0] = b.x - a.x;
    d[1] = b.y - a.y;
    d[2] = b.z - a.z;
    const double chord = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Both frames lie on the same spot, so there is no direction to give and callers receive a
    // zero vector.
    if (!(chord > 1e-12)) return {0, 0, 0};
    for (double& v : d) v /= chord;
    return ToVector(d);
  }
  for (double& v : d) v /= length;
  return ToVector(d);
}

float Spline::Length() {
  Build();
  return ToFloat(table_.back().s);
}

// Finds the table rows around the distance, interpolates, then corrects once. Between rows (t
// 0.25, s 10) and (t 0.5, s 20), distance 15 first gives t = 0.375; if the integral there says
// 15.4 at speed 40, the correction is 0.4 / 40 and t becomes 0.365.
float Spline::ParamAtDistance(float distance) {
  Build();
  if (table_.size() < 2 || !std::isfinite(distance)) return ToFloat(table_.front().t);
  const double d = std::clamp(static_cast<double>(distance), 0.0, table_.back().s);
  const auto it = std::lower_bound(table_.begin(), table_.end(), d,
                                   [](const Sample& sample, double value) { return sample.s < value; });
  // The first row has s = 0, so this is the answer for distance 0 and it makes it - 1 valid below.
  if (it == table_.begin()) return ToFloat(it->t);
  if (it == table_.end()) return ToFloat(table_.back().t);
  const Sample& hi = *it;
  const Sample& lo = *(it - 1);
  const double ds = hi.s - lo.s;
  double t = ds > 0.0 ? lo.t + (hi.t - lo.t) * (d - lo.s) / ds : lo.t;
  // One Newton step on the arc length inside the sub-interval sharpens the linear guess.
  const double speed = Speed(t);
  if (speed > 1e-12) {
    double s_at_t = lo.s;
    const double h = t - lo.t;
    for (int g = 0; g < 5; ++g)
      s_at_t += kGaussWeights[g] * Speed(lo.t + h * 0.5 * (kGaussNodes[g] + 1.0)) * h * 0.5;
    // The clamp keeps an overshooting correction inside the sub-interval where the search placed
    // the distance.
    t = std::clamp(t - (s_at_t - d) / speed, lo.t, hi.t);
  }
  return ToFloat(t);
}

// Takes the stored distance of the row below t and integrates speed over the remainder, so nothing
// is interpolated between rows. A t off the curve is clamped to its ends; a non-finite one gives
// 0.
float Spline::DistanceAtParam(float t) {
  Build();
  if (table_.size() < 2 || !std::isfinite(t)) return 0.0f;
  const double x = std::clamp(static_cast<double>(t), table_.front().t, table_.back().t);
  const auto it = std::lower_bound(table_.begin(), table_.end(), x,
                                   [](const Sample& sample, double value) { return sample.t < value; });
  if (it == table_.begin()) return 0.0f;
  if (it == table_.end()) return ToFloat(table_.back().s);
  const Sample& lo = *(it - 1);
  const double h = x - lo.t;
  double s = lo.s;
  for (int g = 0; g < 5; ++g)
    s += kGaussWeights[g] * Speed(lo.t + h * 0.5 * (kGaussNodes[g] + 1.0)) * h * 0.5;
  return ToFloat(s);
}

// Returns the parameter Build chose, which differs from the frame's time when the times did not
// rise.
float Spline::FrameKey(std::int32_t index) {
  Build();
  if (index < 0 || index >= FrameCount()) {
    Tell(PAVIO_MSG_INDEX_OUT_OF_RANGE);
    return 0.0f;
  }
  return ToFloat(params_[static_cast<std::size_t>(index)]);
}

// FrameKey has already told the callback about a bad index; the second test only keeps its 0 from
// being measured as a real parameter.
float Spline::FrameValue(std::int32_t index) {
  const float key = FrameKey(index);
  return (index < 0 || index >= FrameCount()) ? 0.0f : DistanceAtParam(key);
}

std::int32_t Spline::DefCount() {
  BuildDefs();
  return static_cast<std::int32_t>(def_keys_.size());
}

// Unlike FrameKey, an index out of range gives 0 without telling the callback.
float Spline::DefKey(std::int32_t index) {
  BuildDefs();
  if (index < 0 || index >= static_cast<std::int32_t>(def_keys_.size())) return 0.0f;
  return def_keys_[static_cast<std::size_t>(index)];
}

float Spline::DefValue(std::int32_t index) {
  BuildDefs();
  if (index < 0 || index >= static_cast<std::int32_t>(def_values_.size())) return 0.0f;
  return def_values_[static_cast<std::size_t>(index)];
}

// Setting both flags or neither allows defs on either side. Returns -1 for a non-finite target or
// when no def qualifies. With values 0, 2, 4 and target 3, the tie goes to index 1 because only a
// strictly smaller distance replaces the best; with at_or_above alone it is index 2.
std::int32_t Spline::ClosestDef(float target, bool by_value, bool at_or_below, bool at_or_above) {
  BuildDefs();
  if (!std::isfinite(target)) return -1;
  const std::vector<float>& list = by_value ? def_values_ : def_keys_;
  const bool only_below = at_or_below && !at_or_above;
  const bool only_above = at_or_above && !at_or_below;
  std::int32_t best = -1;
  float best_distance = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const float v = list[i];
    if (only_below && v > target) continue;
    if (only_above && v < target) continue;
    const float distance = std::fabs(v - target);
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<std::int32_t>(i);
    }
  }
  return best;
}

const std::vector<PavioVector3>& Spline::DefPoints() {
  BuildDefs();
  return def_points_;
}

}  // namespace pavio
