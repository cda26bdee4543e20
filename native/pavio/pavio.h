/* Road geometry library with a plain C interface: splines now, mesh baking later.
 *
 * A spline is a chain of key frames joined by cubic Hermite segments. Segment i runs from
 * frame i to frame i + 1 over the local parameter u in [0, 1]; frame i's out tangent and frame
 * i + 1's in tangent are the derivatives of the segment with respect to u (so a tangent's length
 * is its strength). The curve parameter t of the public calls is the frames' `time`, mapped
 * linearly onto each segment's u; frames whose times do not rise strictly are spaced evenly
 * from 0 to 1 instead.
 *
 * Along every spline the library samples "defs": points every `step` metres of arc length
 * (the last one at the end of the curve), each with its key (curve parameter) and value
 * (distance along the curve in metres). The step is the second float of SetupSpline; a step
 * that is zero, negative or not finite falls back to PAVIO_DEFAULT_STEP.
 *
 * Handles are opaque. A handle that is null or already released is ignored by every entry
 * point (results read as zero), so a stale caller cannot corrupt the library. Every float
 * written back is finite. All entry points may be called from one thread at a time per
 * process; the handle registry is locked, the splines are not.
 */
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define PAVIO_API __declspec(dllexport)
#else
#define PAVIO_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
namespace pavio {
extern "C" {
#endif

/* 32-bit boolean: 0 is false, any other value true. */
typedef int32_t PavioBool;

typedef struct PavioVector3 {
  float x, y, z;
} PavioVector3;

/* One key frame, 60 bytes, little-endian floats, no padding. */
typedef struct PavioKeyFrame {
  float extra0;
  float extra1;
  float time;
  PavioVector3 pos;
  PavioVector3 extra_vec;
  PavioVector3 in_tangent;
  PavioVector3 out_tangent;
} PavioKeyFrame;

/* Message callback of one spline; codes below. */
typedef void (*PavioSplineCallback)(int32_t code);
/* Accepted by CreateSpline and SetupSpline; never called by this library. */
typedef void (*PavioSplineSetupCallback)(PavioVector3* value);

/* Message codes passed to the spline's callback. */
enum PavioMessage {
  PAVIO_MSG_FRAMES_SANITISED = 1,   /* a non-finite frame value was replaced by 0 */
  PAVIO_MSG_INDEX_OUT_OF_RANGE = 2, /* a frame index outside the spline was ignored */
  PAVIO_MSG_TOO_MANY_FRAMES = 3,    /* frames beyond PAVIO_MAX_FRAMES were dropped */
  PAVIO_MSG_STEP_WIDENED = 4        /* the step was widened to keep at most PAVIO_MAX_DEFS defs */
};

#define PAVIO_DEFAULT_STEP 1.0f
#define PAVIO_MAX_FRAMES 65536
#define PAVIO_MAX_DEFS 262144

/* A new spline from count frames (copied during the call); pre_def samples its defs at once,
 * otherwise on first use. Never returns null. */
PAVIO_API void* CreateSpline(const PavioKeyFrame* frames, int32_t count, PavioSplineSetupCallback setup,
                             PavioBool pre_def);
PAVIO_API void ReleaseSpline(void* h);
PAVIO_API void SetCallBack(void* h, PavioSplineCallback callback);
/* Replaces all frames (null or count <= 0: no frames). */
PAVIO_API void SetkeyFrames(void* h, const PavioKeyFrame* frames, int32_t count);
/* a: expected length in metres (a hint, unused); b: the def step in metres. */
PAVIO_API void SetupSpline(void* h, PavioSplineSetupCallback setup, float a, float b);
/* The defs' points, owned by the spline and valid until it changes or is released. */
PAVIO_API void GetCachedPoints(void* h, PavioVector3** points, int32_t* count);
/* Same as UpdateFrameTension (kept for the interface). */
PAVIO_API void UpdateCurveTension(void* h, int32_t index, PavioVector3* in_tangent,
                                  PavioVector3* out_tangent);
PAVIO_API void UpdateFrameTension(void* h, int32_t index, PavioVector3* in_tangent,
                                  PavioVector3* out_tangent);
/* Moves frame index; its tangents stay as they are (the flag is accepted and unused). */
PAVIO_API void UpdateFramePos(void* h, int32_t index, PavioVector3* pos, PavioBool keep_tangents);
/* Tangents that take the place of frame index's own until ClearOverrideFrames. */
PAVIO_API void AddOverrideFrame(void* h, int32_t index, PavioVector3* in_tangent, PavioVector3* out_tangent);
PAVIO_API void ClearOverrideFrames(void* h);
/* The point at t, or with tangent set the unit tangent there (zero on a degenerate curve). */
PAVIO_API void Evaluate(void* h, float t, PavioBool tangent, PavioVector3* out);
PAVIO_API void EvaluateBoth(void* h, float t, PavioVector3* pos, PavioVector3* tangent);
/* Arc length in metres. */
PAVIO_API float GetLength(void* h);
/* The parameter at a distance along the curve (clamped to the curve). */
PAVIO_API float TranslateDistBasedToParam(void* h, float distance);
PAVIO_API float GetRoadDefKey(void* h, int32_t index);
PAVIO_API float GetRoadDefValue(void* h, int32_t index);
PAVIO_API float GetRoadFrameKey(void* h, int32_t index);
/* Distance along the curve at frame index. */
PAVIO_API float GetRoadFrameValue(void* h, int32_t index);
/* Scales every tangent by value (1 = as given); returns 1 when the curve changed. */
PAVIO_API int32_t SetCurvyness(void* h, float value);
PAVIO_API int32_t GetRoadDefCount(void* h);
PAVIO_API int32_t GetRoadFrameCount(void* h);
/* Index of the def whose key is nearest key; at_or_below keeps only defs with key <= key,
 * at_or_above only those with key >= key (both or neither: the nearest). -1 when none. */
PAVIO_API int32_t GetClosestRoadDefIndex(void* h, float key, PavioBool at_or_below, PavioBool at_or_above);
/* The same over the defs' values (distances). */
PAVIO_API int32_t GetClosestRoadDefValuesIndex(void* h, float value, PavioBool at_or_below,
                                               PavioBool at_or_above);

/* Number of splines created and not yet released, over the whole process. */
PAVIO_API int32_t PavioLiveSplineCount(void);

#ifdef __cplusplus
}  // extern "C"
}  // namespace pavio
#endif
