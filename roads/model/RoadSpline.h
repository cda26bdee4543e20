#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/CurveKey.h"
#include "platform/math/Vector3.h"
#include "roads/model/SplineKeyFrame.h"

class DllInvoker;

/// The owner of one spline of the native road library. Every call passes the handle and the
/// caller's values to one entry point; a handle of 0 (none, or released) never reaches the
/// library, and calls then answer zero. The handle is released by `Release`, before its holder
/// replaces the spline, and at the latest when the owner is destroyed. Move-only.
class RoadSpline {
 public:
  /// The library's message callback type (one code).
  using SplineCallback = void (*)(std::int32_t);

  /// A new native spline from frames; pre_def samples its defs at once.
  RoadSpline(std::span<const SplineKeyFrame> frames, bool pre_def);
  ~RoadSpline();
  RoadSpline(RoadSpline&& other) noexcept;
  RoadSpline& operator=(RoadSpline&& other) noexcept;
  RoadSpline(const RoadSpline&) = delete;
  RoadSpline& operator=(const RoadSpline&) = delete;

  /// Releases the native spline; a second call does nothing.
  void Release();
  /// Replaces the frames (empty: none).
  void SetKeyFrames(std::span<const SplineKeyFrame> frames);
  /// a: the expected length (m); b: the sampling step (m); a step of zero or less is the
  /// library's default.
  void SetupSpline(float a, float b);
  /// Replaces points with the sampled points, unless fewer than two come back.
  void GetCachedPoints(std::vector<engine::Vector3>& points) const;
  /// Arc length in metres.
  [[nodiscard]] float GetLength() const;
  /// Curve parameter at a distance (m) along the curve.
  [[nodiscard]] float TranslateDistBasedToParam(float distance) const;
  /// The point at t, or with tangent the unit tangent there.
  [[nodiscard]] engine::Vector3 Evaluate(float t, bool tangent) const;
  void EvaluateBoth(float t, engine::Vector3& pos, engine::Vector3& tangent) const;
  /// Replaces the tangents of frame index (strength included).
  void UpdateFrameTension(std::int32_t index, engine::Vector3& in_tangent, engine::Vector3& out_tangent);
  void SetCurvyness(float value);
  [[nodiscard]] std::int32_t GetRoadFrameCount() const;
  [[nodiscard]] float GetRoadFrameKey(std::int32_t index) const;
  [[nodiscard]] std::int32_t GetClosestRoadDefIndex(float key, bool at_or_below, bool at_or_above) const;
  [[nodiscard]] std::int32_t GetClosestRoadDefValuesIndex(float value, bool at_or_below,
                                                          bool at_or_above) const;
  [[nodiscard]] float GetRoadDefKey(std::int32_t index) const;
  [[nodiscard]] float GetRoadDefValue(std::int32_t index) const;
  [[nodiscard]] std::int32_t GetRoadDefCount() const;
  void SetCallBack(SplineCallback callback);
  /// The raw handle for the baker's records; null when released.
  [[nodiscard]] void* GetHandle() const { return handle_; }

  /// Keys a closed ring of four quarter arcs of radius around centre (in the ground plane).
  void MakeRing(const engine::Vector3& centre, float radius);
  /// A spline through a height curve stretched to length metres; the keys are rescaled in
  /// place. Null without keys.
  [[nodiscard]] static std::unique_ptr<RoadSpline> FromCurve(std::vector<engine::CurveKey>& keys,
                                                             float length);

  /// The library's message callback: logs "CallBack " and the code.
  static void LogNativeCallback(std::int32_t code);
  /// Fills the entry table from invoker; false (with the entries it could not find logged
  /// by the invoker) when any is missing. Without an invoker the table is emptied.
  static bool BindNativeLibrary(const DllInvoker* invoker);
  [[nodiscard]] static bool IsBound();
  /// Splines alive in the native library (all holders, whole process); -1 when unknown.
  [[nodiscard]] static int LiveCount();

 private:
  void* handle_ = nullptr;
  SplineCallback callback_ = nullptr;
};
