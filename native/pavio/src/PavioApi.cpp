// The exported entry points: each looks its handle up in the registry of live splines, so a
// null, released or foreign handle is ignored instead of being dereferenced.
#include <memory>
#include <mutex>
#include <unordered_map>

#include "native/pavio/pavio.h"
#include "native/pavio/src/Spline.h"

namespace pavio {
namespace {

// Sole owner of every live spline. The key is the spline's own address, so a lookup only compares
// pointer values and never reads through the handle it was given.
struct Registry {
  std::mutex lock;
  std::unordered_map<void*, std::unique_ptr<Spline>> splines;
};

Registry& Splines() {
  // Built on the first call, which C++ makes thread-safe, so an entry point reached during another
  // object's static initialisation still finds a ready registry.
  static Registry registry;
  return registry;
}

// Returns a borrowed pointer, or null for an unknown handle. The lock covers the lookup only and
// is dropped on return, so the pointer holds good only until ReleaseSpline runs for that handle.
Spline* Find(void* h) {
  if (h == nullptr) return nullptr;
  Registry& registry = Splines();
  const std::lock_guard guard(registry.lock);
  const auto it = registry.splines.find(h);
  return it == registry.splines.end() ? nullptr : it->second.get();
}

// Lets callers pass null for an output they do not want.
void Write(PavioVector3* out, const PavioVector3& value) {
  if (out != nullptr) *out = value;
}

}  // namespace

extern "C" {

void* CreateSpline(const PavioKeyFrame* frames, std::int32_t count, PavioSplineSetupCallback setup,
                   PavioBool pre_def) {
  (void)setup;
  // Constructed before the lock is taken, so copying frames and any sampling asked for by pre_def
  // do not hold up other lookups.
  auto spline = std::make_unique<Spline>(frames, count, pre_def != 0);
  // The address must be read here: after the move into the map, the local pointer is null.
  void* handle = spline.get();
  Registry& registry = Splines();
  const std::lock_guard guard(registry.lock);
  registry.splines.emplace(handle, std::move(spline));
  return handle;
}

void ReleaseSpline(void* h) {
  if (h == nullptr) return;
  Registry& registry = Splines();
  // Declared outside the locked block so that the spline is destroyed after the guard lets go.
  // Erasing the entry first means a second release of the same handle finds nothing and returns.
  std::unique_ptr<Spline> gone;
  {
    const std::lock_guard guard(registry.lock);
    const auto it = registry.splines.find(h);
    if (it == registry.splines.end()) return;
    gone = std::move(it->second);
    registry.splines.erase(it);
  }
}

void SetCallBack(void* h, PavioSplineCallback callback) {
  if (Spline* spline = Find(h)) spline->SetCallback(callback);
}

void SetkeyFrames(void* h, const PavioKeyFrame* frames, std::int32_t count) {
  if (Spline* spline = Find(h)) spline->SetFrames(frames, count);
}

void SetupSpline(void* h, PavioSplineSetupCallback setup, float a, float b) {
  (void)setup;
  (void)a;
  if (Spline* spline = Find(h)) spline->SetStep(b);
}

void GetCachedPoints(void* h, PavioVector3** points, std::int32_t* count) {
  // Cleared before the lookup, so an unknown handle gives null and 0 instead of leaving the
  // caller's old values.
  if (points != nullptr) *points = nullptr;
  if (count != nullptr) *count = 0;
  Spline* spline = Find(h);
  if (spline == nullptr) return;
  const auto& cached = spline->DefPoints();
  // An empty vector's data() may be non-null, so null is forced here. The cast only fits the C
  // signature; the memory still belongs to the spline.
  if (points != nullptr) *points = cached.empty() ? nullptr : const_cast<PavioVector3*>(cached.data());
  if (count != nullptr) *count = static_cast<std::int32_t>(cached.size());
}

void UpdateCurveTension(void* h, std::int32_t index, PavioVector3* in_tangent, PavioVector3* out_tangent) {
  UpdateFrameTension(h, index, in_tangent, out_tangent);
}

void UpdateFrameTension(void* h, std::int32_t index, PavioVector3* in_tangent, PavioVector3* out_tangent) {
  if (Spline* spline = Find(h)) (void)spline->SetTangents(index, in_tangent, out_tangent);
}

void UpdateFramePos(void* h, std::int32_t index, PavioVector3* pos, PavioBool keep_tangents) {
  (void)keep_tangents;
  if (Spline* spline = Find(h)) (void)spline->SetPosition(index, pos);
}

void AddOverrideFrame(void* h, std::int32_t index, PavioVector3* in_tangent, PavioVector3* out_tangent) {
  if (Spline* spline = Find(h)) (void)spline->AddOverride(index, in_tangent, out_tangent);
}

void ClearOverrideFrames(void* h) {
  if (Spline* spline = Find(h)) spline->ClearOverrides();
}

void Evaluate(void* h, float t, PavioBool tangent, PavioVector3* out) {
  Spline* spline = Find(h);
  if (spline == nullptr) {
    Write(out, {0, 0, 0});
    return;
  }
  Write(out, tangent != 0 ? spline->UnitTangent(t) : spline->Point(t));
}

void EvaluateBoth(void* h, float t, PavioVector3* pos, PavioVector3* tangent) {
  Spline* spline = Find(h);
  // Position and tangent are computed independently at the same t, and either output may be null.
  Write(pos, spline != nullptr ? spline->Point(t) : PavioVector3{0, 0, 0});
  Write(tangent, spline != nullptr ? spline->UnitTangent(t) : PavioVector3{0, 0, 0});
}

float GetLength(void* h) {
  Spline* spline = Find(h);
  return spline != nullptr ? spline->Length() : 0.0f;
}

float TranslateDistBasedToParam(void* h, float distance) {
  Spline* spline = Find(h);
  return spline != nullptr ? spline->ParamAtDistance(distance) : 0.0f;
}

float GetRoadDefKey(void* h, std::int32_t index) {
  Spline* spline = Find(h);
  // 0 can also be a genuine key, so compare index with GetRoadDefCount to tell the cases apart.
  return spline != nullptr ? spline->DefKey(index) : 0.0f;
}

float GetRoadDefValue(void* h, std::int32_t index) {
  Spline* spline = Find(h);
  return spline != nullptr ? spline->DefValue(index) : 0.0f;
}

float GetRoadFrameKey(void* h, std::int32_t index) {
  Spline* spline = Find(h);
  return spline != nullptr ? spline->FrameKey(index) : 0.0f;
}

float GetRoadFrameValue(void* h, std::int32_t index) {
  Spline* spline = Find(h);
  return spline != nullptr ? spline->FrameValue(index) : 0.0f;
}

std::int32_t SetCurvyness(void* h, float value) {
  Spline* spline = Find(h);
  return (spline != nullptr && spline->SetCurvyness(value)) ? 1 : 0;
}

std::int32_t GetRoadDefCount(void* h) {
  Spline* spline = Find(h);
  return spline != nullptr ? spline->DefCount() : 0;
}

std::int32_t GetRoadFrameCount(void* h) {
  Spline* spline = Find(h);
  return spline != nullptr ? spline->FrameCount() : 0;
}

std::int32_t GetClosestRoadDefIndex(void* h, float key, PavioBool at_or_below, PavioBool at_or_above) {
  Spline* spline = Find(h);
  // The false argument searches keys; GetClosestRoadDefValuesIndex passes true to search
  // distances. With keys 0.4 and 0.55, a search for 0.5 gives the def at 0.55, but with
  // at_or_below alone it gives the one at 0.4. Failure is -1 because 0 is a valid index.
  return spline != nullptr ? spline->ClosestDef(key, false, at_or_below != 0, at_or_above != 0) : -1;
}

std::int32_t GetClosestRoadDefValuesIndex(void* h, float value, PavioBool at_or_below,
                                          PavioBool at_or_above) {
  Spline* spline = Find(h);
  return spline != nullptr ? spline->ClosestDef(value, true, at_or_below != 0, at_or_above != 0) : -1;
}

std::int32_t PavioLiveSplineCount(void) {
  Registry& registry = Splines();
  const std::lock_guard guard(registry.lock);
  return static_cast<std::int32_t>(registry.splines.size());
}

}  // extern "C"

}  // namespace pavio
