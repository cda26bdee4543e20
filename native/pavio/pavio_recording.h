/* The recording road library: the same entry points as the real one (pavio.h, pavio_bake.h),
 * with a baker that builds nothing. It writes every baker call into a journal, shows each
 * record block to an inspector while the block is valid, and answers StartBake with the results
 * and terrain patches queued beforehand, so the callers' side of a bake can be tested exactly.
 * Splines are the real ones.
 */
#pragma once

#include "native/pavio/pavio_bake.h"

#ifdef __cplusplus
namespace pavio {
extern "C" {
#endif

/* Block kinds passed to the inspector. */
enum PavioRecordedBlock { PAVIO_BLOCK_TERRAINS = 0, PAVIO_BLOCK_CROSSINGS = 1, PAVIO_BLOCK_ROUTES = 2 };

typedef void (*PavioBlockInspector)(int32_t block_kind, const void* block, int32_t count);

/* The journal, one call a line ("CreateMeshBaker 5", "SetAllRoads 3", "StartBake 5", ...): copies at
 * most capacity - 1 bytes and a terminating 0 into buffer; returns the journal's full length. */
PAVIO_API int32_t PavioRecordingJournal(char* buffer, int32_t capacity);
/* Empties the journal and the queues, drops the inspector and the failure setting. */
PAVIO_API void PavioRecordingReset(void);
PAVIO_API void PavioRecordingInspect(PavioBlockInspector inspector);
/* The next `count` CreateMeshBaker calls return 0. */
PAVIO_API void PavioRecordingFailCreate(int32_t count);
/* Queues a result for the next StartBake; every array is copied now (null arrays: zero-filled). */
PAVIO_API void PavioRecordingQueueResult(const MeshResult* header, const PavioVector3* vertices,
                                         const PavioVector3* normals, const PavioVector2* uvs,
                                         int32_t vertex_count, const NativeBuffer* lists, int32_t list_count);
/* Queues a terrain patch for the next StartBake (sent when the settings carry a terrain callback). */
PAVIO_API void PavioRecordingQueueTerrain(int32_t terrain_id, int32_t x_base, int32_t y_base,
                                          const float* heights, int32_t rows, int32_t cols,
                                          int32_t route_index);
/* Queues a progress report for the next StartBake. */
PAVIO_API void PavioRecordingQueueProgress(const char* text, PavioVector3 value);

#ifdef __cplusplus
}  // extern "C"
}  // namespace pavio
#endif
