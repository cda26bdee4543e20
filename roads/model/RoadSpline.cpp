/*
 * Wraps the curves of a native road library whose functions are looked up by name at run time.
 * BindNativeLibrary fills one function table shared by all splines; a RoadSpline owns one native
 * handle and passes its calls through that table, converting vectors and key frames on the way.
 * Binding has to come before a spline is constructed, since a spline made without CreateSpline
 * stays without a handle. Methods check the handle and their own entry first and otherwise answer
 * zero, -1 or nothing at all.
 */
#include "roads/model/RoadSpline.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "native/pavio/pavio.h"
#include "platform/base/Log.h"
#include "roads/native/DllInvoker.h"

namespace {

using pavio::PavioBool;
using pavio::PavioKeyFrame;
using pavio::PavioSplineCallback;
using pavio::PavioSplineSetupCallback;
using pavio::PavioVector3;

using CreateSplineFn = void* (*)(const PavioKeyFrame*, std::int32_t, PavioSplineSetupCallback, PavioBool);
using ReleaseSplineFn = void (*)(void*);
using SetCallBackFn = void (*)(void*, PavioSplineCallback);
using SetkeyFramesFn = void (*)(void*, const PavioKeyFrame*, std::int32_t);
using SetupSplineFn = void (*)(void*, PavioSplineSetupCallback, float, float);
using GetCachedPointsFn = void (*)(void*, PavioVector3**, std::int32_t*);
using UpdateCurveTensionFn = void (*)(void*, std::int32_t, PavioVector3*, PavioVector3*);
using UpdateFrameTensionFn = void (*)(void*, std::int32_t, PavioVector3*, PavioVector3*);
using UpdateFramePosFn = void (*)(void*, std::int32_t, PavioVector3*, PavioBool);
using AddOverrideFrameFn = void (*)(void*, std::int32_t, PavioVector3*, PavioVector3*);
using ClearOverrideFramesFn = void (*)(void*);
using EvaluateFn = void (*)(void*, float, PavioBool, PavioVector3*);
using EvaluateBothFn = void (*)(void*, float, PavioVector3*, PavioVector3*);
using GetLengthFn = float (*)(void*);
using TranslateDistBasedToParamFn = float (*)(void*, float);
using GetRoadDefKeyFn = float (*)(void*, std::int32_t);
using GetRoadDefValueFn = float (*)(void*, std::int32_t);
using GetRoadFrameKeyFn = float (*)(void*, std::int32_t);
using GetRoadFrameValueFn = float (*)(void*, std::int32_t);
using SetCurvynessFn = std::int32_t (*)(void*, float);
using GetRoadDefCountFn = std::int32_t (*)(void*);
using GetRoadFrameCountFn = std::int32_t (*)(void*);
using GetClosestRoadDefIndexFn = std::int32_t (*)(void*, float, PavioBool, PavioBool);
using GetClosestRoadDefValuesIndexFn = std::int32_t (*)(void*, float, PavioBool, PavioBool);
using LiveCountFn = std::int32_t (*)();

/// The 24 entry points, in binding order, and the library's live-spline count.
struct EntryTable {
  CreateSplineFn CreateSpline = nullptr;
  ReleaseSplineFn ReleaseSpline = nullptr;
  SetCallBackFn SetCallBack = nullptr;
  SetkeyFramesFn SetkeyFrames = nullptr;
  SetupSplineFn SetupSpline = nullptr;
  GetCachedPointsFn GetCachedPoints = nullptr;
  UpdateCurveTensionFn UpdateCurveTension = nullptr;
  UpdateFrameTensionFn UpdateFrameTension = nullptr;
  UpdateFramePosFn UpdateFramePos = nullptr;
  AddOverrideFrameFn AddOverrideFrame = nullptr;
  ClearOverrideFramesFn ClearOverrideFrames = nullptr;
  EvaluateFn Evaluate = nullptr;
  EvaluateBothFn EvaluateBoth = nullptr;
  GetLengthFn GetLength = nullptr;
  TranslateDistBasedToParamFn TranslateDistBasedToParam = nullptr;
  GetRoadDefKeyFn GetRoadDefKey = nullptr;
  GetRoadDefValueFn GetRoadDefValue = nullptr;
  GetRoadFrameKeyFn GetRoadFrameKey = nullptr;
  GetRoadFrameValueFn GetRoadFrameValue = nullptr;
  SetCurvynessFn SetCurvyness = nullptr;
  GetRoadDefCountFn GetRoadDefCount = nullptr;
  GetRoadFrameCountFn GetRoadFrameCount = nullptr;
  GetClosestRoadDefIndexFn GetClosestRoadDefIndex = nullptr;
  GetClosestRoadDefValuesIndexFn GetClosestRoadDefValuesIndex = nullptr;
  // Optional: IsBound does not ask for it, and LiveCount answers -1 without it.
  LiveCountFn LiveCount = nullptr;
};

// Created on first use, so it is ready even for code that runs during static initialisation.
EntryTable& Table() {
  static EntryTable table;
  return table;
}

PavioVector3 ToNative(const engine::Vector3& v) {
  return {v.x, v.y, v.z};
}
engine::Vector3 FromNative(const PavioVector3& v) {
  return {v.x, v.y, v.z};
}

/// The frames as the library's 60-byte records, in one block freed after the call.
std::vector<PavioKeyFrame> Marshal(std::span<const SplineKeyFrame> frames) {
  std::vector<PavioKeyFrame> block(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const SplineKeyFrame& f = frames[i];
    // Filled by position, so the order must match the members of PavioKeyFrame; swapping two
    // vectors would compile and bend the curve.
    block[i] = {f.extra0,
                f.extra1,
                f.time,
                ToNative(f.pos),
                ToNative(f.extra_vec),
                ToNative(f.in_tangent),
                ToNative(f.out_tangent)};
  }
  return block;
}

/// Frame counts travel as 32-bit ints; more frames than that is no curve a road makes.
std::int32_t FrameCount(std::size_t size) {
  // Frames beyond the limit are left out at the end, while the block still holds them.
  return size > static_cast<std::size_t>(PAVIO_MAX_FRAMES) ? PAVIO_MAX_FRAMES
                                                           : static_cast<std::int32_t>(size);
}

// Speaks once per process, whatever entry is missing, so a scene with many splines does not flood
// the log.
void MissingEntry(const char* name) {
  static bool told = false;
  if (told) return;
  told = true;
  engine::Log::Error(std::string("Road splines: the native road library's ") + name +
                     " is not bound; splines answer zero. Set \"roads.pavio_library\" to the absolute path "
                     "of libpavio.so.");
}

}  // namespace

// The library reads the block as raw records, so the sizes must agree: four vectors of 12 bytes
// and 12 bytes for the three members before them.
static_assert(sizeof(PavioKeyFrame) == 60, "the key frame record is 60 bytes");

// Without the library the object still exists but has no handle, and its methods fall back to
// their defaults.
RoadSpline::RoadSpline(std::span<const SplineKeyFrame> frames, bool pre_def) {
  EntryTable& t = Table();
  if (t.CreateSpline == nullptr) {
    MissingEntry("CreateSpline");
    return;
  }
  // The block lives until the constructor returns, so the pointer passed on is good for the length
  // of the call and no longer.
  const std::vector<PavioKeyFrame> block = Marshal(frames);
  handle_ = t.CreateSpline(block.empty() ? nullptr : block.data(), FrameCount(block.size()), nullptr,
                           pre_def ? 1 : 0);
  callback_ = &RoadSpline::LogNativeCallback;
  // The callback is attached after creation, because it needs the handle; the setup callback
  // passed above is null.
  if (handle_ != nullptr && t.SetCallBack != nullptr) t.SetCallBack(handle_, callback_);
}

RoadSpline::~RoadSpline() {
  Release();
}

// Taking the handle out of other leaves it null there, so one handle is released by one owner.
RoadSpline::RoadSpline(RoadSpline&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), callback_(other.callback_) {}

// The own handle is released before the new one is taken. Without the self check, a move onto
// itself would release the handle it is meant to keep.
RoadSpline& RoadSpline::operator=(RoadSpline&& other) noexcept {
  if (this != &other) {
    Release();
    handle_ = std::exchange(other.handle_, nullptr);
    callback_ = other.callback_;
  }
  return *this;
}

// Nulling the handle makes a second call do nothing, so the destructor can follow a move or an
// earlier release.
void RoadSpline::Release() {
  if (handle_ == nullptr) return;
  if (Table().ReleaseSpline != nullptr) Table().ReleaseSpline(handle_);
  handle_ = nullptr;
}

// An empty list is passed as null with a count of zero, so the library never gets the data pointer
// of an empty vector.
void RoadSpline::SetKeyFrames(std::span<const SplineKeyFrame> frames) {
  if (handle_ == nullptr || Table().SetkeyFrames == nullptr) return;
  const std::vector<PavioKeyFrame> block = Marshal(frames);
  Table().SetkeyFrames(handle_, block.empty() ? nullptr : block.data(), FrameCount(block.size()));
}

// The step b has to be finite and positive; zero, a negative value, NaN or infinity is replaced by
// PAVIO_DEFAULT_STEP. The value a goes through unchecked.
void RoadSpline::SetupSpline(float a, float b) {
  if (handle_ == nullptr || Table().SetupSpline == nullptr) return;
  Table().SetupSpline(handle_, nullptr, a, (std::isfinite(b) && b > 0.0f) ? b : PAVIO_DEFAULT_STEP);
}

// Fewer than two points make no line, and then points keeps what it held before; a caller that
// reuses the vector must clear it first. Otherwise its content is replaced by copies, so the
// result does not depend on the library's own buffer.
void RoadSpline::GetCachedPoints(std::vector<engine::Vector3>& points) const {
  if (handle_ == nullptr || Table().GetCachedPoints == nullptr) return;
  PavioVector3* native = nullptr;
  std::int32_t count = 0;
  Table().GetCachedPoints(handle_, &native, &count);
  if (count < 2 || native == nullptr) return;
  points.assign(static_cast<std::size_t>(count), engine::Vector3());
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = FromNative(native[i]);
}

float RoadSpline::GetLength() const {
  return (handle_ != nullptr && Table().GetLength != nullptr) ? Table().GetLength(handle_) : 0.0f;
}

// Turns a distance along the curve into the parameter that Evaluate takes; 0 without a library,
// which is also a valid answer for the start.
float RoadSpline::TranslateDistBasedToParam(float distance) const {
  return (handle_ != nullptr && Table().TranslateDistBasedToParam != nullptr)
             ? Table().TranslateDistBasedToParam(handle_, distance)
             : 0.0f;
}

// The flag picks the tangent instead of the position. The result starts at zero, so an unbound
// spline gives the zero vector.
engine::Vector3 RoadSpline::Evaluate(float t, bool tangent) const {
  PavioVector3 out{0, 0, 0};
  if (handle_ != nullptr && Table().Evaluate != nullptr) Table().Evaluate(handle_, t, tangent ? 1 : 0, &out);
  return FromNative(out);
}

// One native call for both values; unlike GetCachedPoints it overwrites its outputs with zero when
// nothing is bound.
void RoadSpline::EvaluateBoth(float t, engine::Vector3& pos, engine::Vector3& tangent) const {
  PavioVector3 a{0, 0, 0};
  PavioVector3 b{0, 0, 0};
  if (handle_ != nullptr && Table().EvaluateBoth != nullptr) Table().EvaluateBoth(handle_, t, &a, &b);
  pos = FromNative(a);
  tangent = FromNative(b);
}

// Both tangents go in and come back: the library gets copies that it may change, and the results
// are written over the arguments. Without a handle they keep their values.
void RoadSpline::UpdateFrameTension(std::int32_t index, engine::Vector3& in_tangent,
                                    engine::Vector3& out_tangent) {
  if (handle_ == nullptr || Table().UpdateFrameTension == nullptr) return;
  PavioVector3 in = ToNative(in_tangent);
  PavioVector3 out = ToNative(out_tangent);
  Table().UpdateFrameTension(handle_, index, &in, &out);
  in_tangent = FromNative(in);
  out_tangent = FromNative(out);
}

// The library's integer result is dropped on purpose; the cast says so.
void RoadSpline::SetCurvyness(float value) {
  if (handle_ != nullptr && Table().SetCurvyness != nullptr) (void)Table().SetCurvyness(handle_, value);
}

std::int32_t RoadSpline::GetRoadFrameCount() const {
  return (handle_ != nullptr && Table().GetRoadFrameCount != nullptr) ? Table().GetRoadFrameCount(handle_)
                                                                      : 0;
}

float RoadSpline::GetRoadFrameKey(std::int32_t index) const {
  return (handle_ != nullptr && Table().GetRoadFrameKey != nullptr) ? Table().GetRoadFrameKey(handle_, index)
                                                                    : 0.0f;
}

// Answers -1 when unbound, since 0 is a valid index; a caller must check before passing the result
// to GetRoadDefKey.
std::int32_t RoadSpline::GetClosestRoadDefIndex(float key, bool at_or_below, bool at_or_above) const {
  if (handle_ == nullptr || Table().GetClosestRoadDefIndex == nullptr) return -1;
  return Table().GetClosestRoadDefIndex(handle_, key, at_or_below ? 1 : 0, at_or_above ? 1 : 0);
}

// Searches by value where GetClosestRoadDefIndex searches by key, with the same -1 when unbound.
std::int32_t RoadSpline::GetClosestRoadDefValuesIndex(float value, bool at_or_below, bool at_or_above) const {
  if (handle_ == nullptr || Table().GetClosestRoadDefValuesIndex == nullptr) return -1;
  return Table().GetClosestRoadDefValuesIndex(handle_, value, at_or_below ? 1 : 0, at_or_above ? 1 : 0);
}

float RoadSpline::GetRoadDefKey(std::int32_t index) const {
  return (handle_ != nullptr && Table().GetRoadDefKey != nullptr) ? Table().GetRoadDefKey(handle_, index)
                                                                  : 0.0f;
}

float RoadSpline::GetRoadDefValue(std::int32_t index) const {
  return (handle_ != nullptr && Table().GetRoadDefValue != nullptr) ? Table().GetRoadDefValue(handle_, index)
                                                                    : 0.0f;
}

std::int32_t RoadSpline::GetRoadDefCount() const {
  return (handle_ != nullptr && Table().GetRoadDefCount != nullptr) ? Table().GetRoadDefCount(handle_) : 0;
}

// Stored even without a handle. It is kept in the object and handed on by a move along with the
// handle.
void RoadSpline::SetCallBack(SplineCallback callback) {
  callback_ = callback;
  if (handle_ != nullptr && Table().SetCallBack != nullptr) Table().SetCallBack(handle_, callback);
}

// Lays a closed ring in the horizontal plane through four corner points. For a radius of 10, r is
// about 7.07, so the corners at (±7.07, ±7.07) lie 10 from the centre, and the tangents are about
// 16.5 long.
void RoadSpline::MakeRing(const engine::Vector3& centre, float radius) {
  const float r = radius * 0.70710677f;
  const float k = r * 2.34f;
  const engine::Vector3 right(1.0f, 0.0f, 0.0f);
  const engine::Vector3 forward(0.0f, 0.0f, 1.0f);
  const engine::Vector3 p0 = centre - right * r - forward * r;
  const engine::Vector3 p1 = centre + right * r - forward * r;
  const engine::Vector3 p2 = centre + right * r + forward * r;
  const engine::Vector3 p3 = centre - right * r + forward * r;
  // The diagonal between the two neighbours of a corner is at right angles to its radius, so it
  // gives the direction of the circle there. The opposite corners use the same two vectors
  // negated.
  const engine::Vector3 t0 = (p1 - p3).Normalized() * k;
  const engine::Vector3 t1 = (p2 - p0).Normalized() * k;
  // The first point comes again at time 1 with the same tangent, which closes the ring without a
  // kink.
  SplineKeyFrame frames[5] = {{0.0f, p0}, {0.25f, p1}, {0.5f, p2}, {0.75f, p3}, {1.0f, p0}};
  const engine::Vector3 tangents[5] = {t0, t1, -t0, -t1, t0};
  for (int i = 0; i < 5; ++i) frames[i].in_tangent = frames[i].out_tangent = tangents[i];
  SetKeyFrames(frames);
}

// Turns a height profile into a spline with distance in x and value in y. The keys have to be in
// time order, as the first and last give the range. They are rescaled in place, so the caller's
// list has changed afterwards; an empty list gives null.
std::unique_ptr<RoadSpline> RoadSpline::FromCurve(std::vector<engine::CurveKey>& keys, float length) {
  if (keys.empty()) return nullptr;
  const float t0 = keys.front().time;
  const float s = keys.back().time - t0;
  // A curve of one instant, or a length of nothing, has no span to stretch: keep the keys.
  const bool stretch = s != 0.0f && length != 0.0f && std::isfinite(s) && std::isfinite(length);
  // Times from 2 to 6 with a length of 20: s is 4, so a key at 3 moves to 1 * 20 / 4 = 5. Slopes
  // are multiplied by 4 / 20 = 0.2, because the same rise now spreads over five times the
  // distance.
  if (stretch) {
    for (engine::CurveKey& key : keys) {
      key.time = (key.time - t0) * length / s;
      key.inTangent *= s / length;
      key.outTangent *= s / length;
    }
  }
  // Read again after the stretch: the range now starts at 0, or is still the original one if the
  // keys were kept.
  const float first = keys.front().time;
  const float span = keys.back().time - first;
  std::vector<SplineKeyFrame> frames(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const engine::CurveKey& key = keys[i];
    SplineKeyFrame& frame = frames[i];
    // Frame times run from 0 to 1, so the key at 5 of 20 gets 0.25. Keys that share one instant
    // all get 0 instead of a division by zero.
    frame.time = span != 0.0f ? (key.time - first) / span : 0.0f;
    frame.pos = {key.time, key.value, 0.0f};
    // A slope becomes a vector by multiplying it with the gap to the neighbour on that side: a gap
    // of 5 and a slope of 0.2 give (5, 1, 0). The first key has no gap before it and the last none
    // after it, so those tangents are zero.
    const float d = i == 0 ? 0.0f : key.time - keys[i - 1].time;
    const float d_next = i + 1 == keys.size() ? 0.0f : keys[i + 1].time - key.time;
    frame.in_tangent = {d, key.inTangent * d, 0.0f};
    frame.out_tangent = {d_next, key.outTangent * d_next, 0.0f};
  }
  // Rounded half to even; a profile shorter than half a metre still gets one segment so
  // the step stays finite.
  const float scaled = length >= 20.0f ? length * 0.5f : length;
  // From a length of 20 on, steps are about 2 long, below that about 1: 30 gives 15 segments, 7
  // gives 7, and 0.4 gives one segment of 0.4.
  const float segments = std::max(1.0f, std::nearbyint(scaled));
  auto spline = std::make_unique<RoadSpline>(frames, true);
  // A length of zero or below, or one that is not finite, ends up as a step that SetupSpline
  // replaces with its default.
  spline->SetupSpline(2.0f, length / segments);
  return spline;
}

// Called by the library through a plain function pointer, so it gets the code alone and cannot
// tell which spline it came from.
void RoadSpline::LogNativeCallback(std::int32_t code) {
  engine::Log::Debug("CallBack " + std::to_string(code));
}

// Can be called again: the table is emptied first, so no entry of an earlier library stays behind,
// and a null invoker simply unbinds. Splines that already exist go through the new table from then
// on.
bool RoadSpline::BindNativeLibrary(const DllInvoker* invoker) {
  EntryTable& t = Table();
  t = EntryTable();
  if (invoker == nullptr) return false;
  // The type named in each call must match the library's function of that name, since arguments
  // are passed by it.
  t.CreateSpline = invoker->Invoke<CreateSplineFn>("CreateSpline");
  t.ReleaseSpline = invoker->Invoke<ReleaseSplineFn>("ReleaseSpline");
  t.SetCallBack = invoker->Invoke<SetCallBackFn>("SetCallBack");
  t.SetkeyFrames = invoker->Invoke<SetkeyFramesFn>("SetkeyFrames");
  t.SetupSpline = invoker->Invoke<SetupSplineFn>("SetupSpline");
  t.GetCachedPoints = invoker->Invoke<GetCachedPointsFn>("GetCachedPoints");
  t.UpdateCurveTension = invoker->Invoke<UpdateCurveTensionFn>("UpdateCurveTension");
  t.UpdateFrameTension = invoker->Invoke<UpdateFrameTensionFn>("UpdateFrameTension");
  t.UpdateFramePos = invoker->Invoke<UpdateFramePosFn>("UpdateFramePos");
  t.AddOverrideFrame = invoker->Invoke<AddOverrideFrameFn>("AddOverrideFrame");
  t.ClearOverrideFrames = invoker->Invoke<ClearOverrideFramesFn>("ClearOverrideFrames");
  t.Evaluate = invoker->Invoke<EvaluateFn>("Evaluate");
  t.EvaluateBoth = invoker->Invoke<EvaluateBothFn>("EvaluateBoth");
  t.GetLength = invoker->Invoke<GetLengthFn>("GetLength");
  t.TranslateDistBasedToParam = invoker->Invoke<TranslateDistBasedToParamFn>("TranslateDistBasedToParam");
  t.GetRoadDefKey = invoker->Invoke<GetRoadDefKeyFn>("GetRoadDefKey");
  t.GetRoadDefValue = invoker->Invoke<GetRoadDefValueFn>("GetRoadDefValue");
  t.GetRoadFrameKey = invoker->Invoke<GetRoadFrameKeyFn>("GetRoadFrameKey");
  t.GetRoadFrameValue = invoker->Invoke<GetRoadFrameValueFn>("GetRoadFrameValue");
  t.SetCurvyness = invoker->Invoke<SetCurvynessFn>("SetCurvyness");
  t.GetRoadDefCount = invoker->Invoke<GetRoadDefCountFn>("GetRoadDefCount");
  t.GetRoadFrameCount = invoker->Invoke<GetRoadFrameCountFn>("GetRoadFrameCount");
  t.GetClosestRoadDefIndex = invoker->Invoke<GetClosestRoadDefIndexFn>("GetClosestRoadDefIndex");
  t.GetClosestRoadDefValuesIndex =
      invoker->Invoke<GetClosestRoadDefValuesIndexFn>("GetClosestRoadDefValuesIndex");
  t.LiveCount = invoker->Invoke<LiveCountFn>("PavioLiveSplineCount");
  // False if a required entry is missing, yet the entries that were found stay in the table and
  // keep working.
  return IsBound();
}

// Asks for the 24 entry points together; the methods do not call it but check the one entry they
// need.
bool RoadSpline::IsBound() {
  const EntryTable& t = Table();
  return t.CreateSpline && t.ReleaseSpline && t.SetCallBack && t.SetkeyFrames && t.SetupSpline &&
         t.GetCachedPoints && t.UpdateCurveTension && t.UpdateFrameTension && t.UpdateFramePos &&
         t.AddOverrideFrame && t.ClearOverrideFrames && t.Evaluate && t.EvaluateBoth && t.GetLength &&
         t.TranslateDistBasedToParam && t.GetRoadDefKey && t.GetRoadDefValue && t.GetRoadFrameKey &&
         t.GetRoadFrameValue && t.SetCurvyness && t.GetRoadDefCount && t.GetRoadFrameCount &&
         t.GetClosestRoadDefIndex && t.GetClosestRoadDefValuesIndex;
}

// The -1 keeps "no count available" apart from a true count of zero, which matters when checking
// for leaks.
int RoadSpline::LiveCount() {
  return Table().LiveCount != nullptr ? Table().LiveCount() : -1;
}
