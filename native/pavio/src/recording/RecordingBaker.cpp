// The recording baker behind the baker entry points of pavio_bake.h (see pavio_recording.h).
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "native/pavio/pavio_bake.h"
#include "native/pavio/pavio_recording.h"

namespace pavio {
namespace {

// Plays the part of the mesh baker without building any geometry: calls on a baker are written to
// a journal, and the meshes, terrain patches and progress messages queued beforehand go to the
// callbacks at the next StartBake. The journal, the queues and the live bakers sit in one static
// Recorder behind one mutex. A handle is the address of a Baker and is looked up in the Recorder's
// map before use, so a released or unknown handle finds nothing. StartBake runs its callbacks with
// the mutex free, because the mutex is not recursive and a handler may call back in.
constexpr std::int32_t kMaxQueued = 100000;

// Owns copies of one result's arrays, because the caller's memory need not last until StartBake.
// Each buffers[i].data points into lists[i], so the lists must not change once the buffers are
// filled in; moving the struct keeps the pointers good, copying it would not.
struct QueuedResult {
  MeshResult header{};
  std::vector<PavioVector3> vertices;
  std::vector<PavioVector3> normals;
  std::vector<PavioVector2> uvs;
  std::vector<std::vector<std::int32_t>> lists;
  std::vector<NativeBuffer> buffers;
};

struct QueuedPatch {
  // The callback is told rows and cols, so heights must hold exactly rows * cols values.
  std::int32_t terrain_id, x_base, y_base, rows, cols, route_index;
  std::vector<float> heights;
};

struct QueuedProgress {
  std::string text;
  PavioVector3 value;
};

struct Baker {
  BakeSettings settings{};
  PavioBakeProgressCallback progress = nullptr;
  PavioMeshResultCallback finish = nullptr;
  // True while StartBake is delivering; a second StartBake on the same baker from inside a handler
  // then returns at once.
  bool running = false;
};

struct Recorder {
  std::mutex lock;
  std::string journal;
  PavioBlockInspector inspector = nullptr;
  // How many of the coming CreateMeshBaker calls with non-null settings return null; each such
  // call counts it down by one.
  std::int32_t fail_creates = 0;
  std::vector<QueuedResult> results;
  std::vector<QueuedPatch> patches;
  std::vector<QueuedProgress> progress;
  // Keyed by the baker's own address, which is the handle the caller holds. Erasing an entry
  // destroys the baker.
  std::unordered_map<void*, std::unique_ptr<Baker>> bakers;
};

Recorder& State() {
  static Recorder recorder;
  return recorder;
}

// Takes the lock itself, so a caller must not already hold it. That is why the entry points call
// Note first and lock afterwards.
void Note(const std::string& line) {
  Recorder& r = State();
  const std::lock_guard guard(r.lock);
  r.journal += line;
  r.journal += '\n';
}

// The lock covers the lookup only; the returned pointer is good until ReleaseMeshBaker erases the
// entry.
Baker* Find(void* h) {
  if (h == nullptr) return nullptr;
  Recorder& r = State();
  const std::lock_guard guard(r.lock);
  const auto it = r.bakers.find(h);
  return it == r.bakers.end() ? nullptr : it->second.get();
}

void Inspect(std::int32_t kind, const void* block, std::int32_t count) {
  PavioBlockInspector inspector = State().inspector;
  if (inspector != nullptr) inspector(kind, block, count);
}

// Writes "h" for any non-null handle instead of its address, so the journal reads the same from
// run to run.
std::string Handle(void* h) {
  return h == nullptr ? "0" : "h";
}

}  // namespace

extern "C" {

void EnterNativeLib(const char* data_path) {
  Note(std::string("EnterNativeLib ") + (data_path ? data_path : ""));
}

void* CreateMeshBaker(const BakeSettings* settings, std::int32_t flags) {
  Note("CreateMeshBaker " + std::to_string(flags));
  Recorder& r = State();
  const std::lock_guard guard(r.lock);
  // Tested before fail_creates, so a call with null settings does not use up a requested failure.
  // The call is in the journal either way.
  if (settings == nullptr) return nullptr;
  if (r.fail_creates > 0) {
    --r.fail_creates;
    return nullptr;
  }
  auto baker = std::make_unique<Baker>();
  baker->settings = *settings;
  void* h = baker.get();
  r.bakers.emplace(h, std::move(baker));
  return h;
}

void SetTerrains(void* baker, BakeTerrainRecord* block, std::int32_t count) {
  Note("SetTerrains " + Handle(baker) + " " + std::to_string(count));
  // The call is journalled for any handle, but the block is shown to the inspector only for a live
  // baker. The recorder keeps no pointer to it, so the block needs to last only as long as this
  // call.
  if (Find(baker) != nullptr) Inspect(PAVIO_BLOCK_TERRAINS, block, count);
}

void SetCrossNodes(void* baker, BakeCrossRecord* block, std::int32_t count) {
  Note("SetCrossNodes " + Handle(baker) + " " + std::to_string(count));
  if (Find(baker) != nullptr) Inspect(PAVIO_BLOCK_CROSSINGS, block, count);
}

void SetAllRoads(void* baker, BakeRouteRecord* block, std::int32_t count) {
  Note("SetAllRoads " + Handle(baker) + " " + std::to_string(count));
  if (Find(baker) != nullptr) Inspect(PAVIO_BLOCK_ROUTES, block, count);
}

void SetBakerCallBack(void* baker, PavioBakeProgressCallback callback) {
  Note("SetBakerCallBack " + Handle(baker));
  if (Baker* b = Find(baker)) b->progress = callback;
}

void SetFinishCallBack(void* baker, PavioMeshResultCallback callback) {
  Note("SetFinishCallBack " + Handle(baker));
  if (Baker* b = Find(baker)) b->finish = callback;
}

void StartBake(void* baker, std::int32_t flags) {
  Note("StartBake " + Handle(baker) + " " + std::to_string(flags));
  Baker* b = Find(baker);
  if (b == nullptr || b->running) return;
  Recorder& r = State();
  std::vector<QueuedResult> results;
  std::vector<QueuedPatch> patches;
  std::vector<QueuedProgress> progress;
  {
    const std::lock_guard guard(r.lock);
    // Swapping empties the shared queues under the lock, so an item goes to one bake at most, and
    // a handler that queues more adds to the next bake instead of changing a vector that is being
    // walked. Items are used up even when the baker has no callback for them.
    results.swap(r.results);
    patches.swap(r.patches);
    progress.swap(r.progress);
  }
  // Copies of the callbacks: a handler may release the baker while it runs.
  const BakeSettings settings = b->settings;
  PavioBakeProgressCallback on_progress = b->progress;
  PavioMeshResultCallback on_finish = b->finish;
  b->running = true;
  for (const auto& p : progress) {
    if (on_progress != nullptr) on_progress(p.text.c_str(), p.value);
  }
  for (auto& p : patches) {
    if (settings.terrain_heights_callback != nullptr) {
      settings.terrain_heights_callback(p.terrain_id, p.x_base, p.y_base, p.heights.data(), p.rows, p.cols,
                                        p.route_index);
    }
  }
  for (auto& q : results) {
    // The queued header gives the descriptive fields; its pointers and counts are overwritten from
    // the owned arrays, with null for an empty array. The memory belongs to the local results and
    // is gone when StartBake returns.
    MeshResult result = q.header;
    result.vertices = q.vertices.empty() ? nullptr : q.vertices.data();
    result.normals = q.normals.empty() ? nullptr : q.normals.data();
    result.uvs = q.uvs.empty() ? nullptr : q.uvs.data();
    result.index_buffers = q.buffers.empty() ? nullptr : q.buffers.data();
    result.vertex_count = static_cast<std::int32_t>(q.vertices.size());
    result.submesh_count = static_cast<std::int32_t>(q.buffers.size());
    if (on_finish != nullptr) on_finish(result);
  }
  // Looked up afresh, because a handler may have released the baker and left b dangling.
  if (Baker* still = Find(baker)) still->running = false;
}

void ReleaseMeshBaker(void* baker) {
  Note("ReleaseMeshBaker " + Handle(baker));
  Recorder& r = State();
  const std::lock_guard guard(r.lock);
  r.bakers.erase(baker);
}

void StartExtrude(void* baker, void* spline, void* data, std::int32_t count) {
  (void)spline;
  (void)data;
  Note("StartExtrude " + Handle(baker) + " " + std::to_string(count));
}

std::int32_t PavioLiveBakerCount(void) {
  Recorder& r = State();
  const std::lock_guard guard(r.lock);
  return static_cast<std::int32_t>(r.bakers.size());
}

std::int32_t PavioLiveBakeBlockCount(void) {
  return 0;
}

std::int64_t PavioBakeBlocksAllocated(void) {
  return 0;
}

// Returns the full journal length whatever was copied. With 20 characters recorded and a capacity
// of 8, seven characters and a terminator are written and 20 comes back, so the caller can tell
// the text was cut. A null buffer just asks for the length.
std::int32_t PavioRecordingJournal(char* buffer, std::int32_t capacity) {
  Recorder& r = State();
  const std::lock_guard guard(r.lock);
  if (buffer != nullptr && capacity > 0) {
    const std::size_t n = std::min(r.journal.size(), static_cast<std::size_t>(capacity - 1));
    std::memcpy(buffer, r.journal.data(), n);
    buffer[n] = '\0';
  }
  return static_cast<std::int32_t>(r.journal.size());
}

// Live bakers are left alone, so PavioLiveBakerCount still counts those not yet released.
void PavioRecordingReset(void) {
  Recorder& r = State();
  const std::lock_guard guard(r.lock);
  r.journal.clear();
  r.inspector = nullptr;
  r.fail_creates = 0;
  r.results.clear();
  r.patches.clear();
  r.progress.clear();
}

void PavioRecordingInspect(PavioBlockInspector inspector) {
  Recorder& r = State();
  const std::lock_guard guard(r.lock);
  r.inspector = inspector;
}

void PavioRecordingFailCreate(std::int32_t count) {
  Recorder& r = State();
  const std::lock_guard guard(r.lock);
  r.fail_creates = std::max(count, 0);
}

void PavioRecordingQueueResult(const MeshResult* header, const PavioVector3* vertices,
                               const PavioVector3* normals, const PavioVector2* uvs,
                               std::int32_t vertex_count, const NativeBuffer* lists,
                               std::int32_t list_count) {
  if (header == nullptr || vertex_count < 0 || vertex_count > 10000000 || list_count < 0 || list_count > 4096)
    return;
  QueuedResult q;
  q.header = *header;
  const auto n = static_cast<std::size_t>(vertex_count);
  // Defaults for arrays passed as null: zero positions, normals pointing up and zero UVs, all of
  // the full vertex count.
  q.vertices.assign(n, PavioVector3{});
  q.normals.assign(n, PavioVector3{0, 1, 0});
  q.uvs.assign(n, PavioVector2{});
  if (vertices != nullptr) std::copy(vertices, vertices + n, q.vertices.begin());
  if (normals != nullptr) std::copy(normals, normals + n, q.normals.begin());
  if (uvs != nullptr) std::copy(uvs, uvs + n, q.uvs.begin());
  for (std::int32_t i = 0; lists != nullptr && i < list_count; ++i) {
    const NativeBuffer& list = lists[i];
    // A negative count is taken as 0, and null data gives an empty list. The list still becomes a
    // submesh with its side, so submesh_count matches list_count.
    const auto count = static_cast<std::size_t>(std::max(list.count, 0));
    q.lists.emplace_back(list.data != nullptr ? std::vector<std::int32_t>(list.data, list.data + count)
                                              : std::vector<std::int32_t>{});
    q.buffers.push_back({nullptr, static_cast<std::int32_t>(q.lists.back().size()), list.side, list.unused});
  }
  // Set in a second pass, once lists has stopped growing. The move into the queue hands over the
  // heap blocks, so the pointers still hold there.
  for (std::size_t i = 0; i < q.buffers.size(); ++i)
    q.buffers[i].data = q.lists[i].empty() ? nullptr : q.lists[i].data();
  Recorder& r = State();
  const std::lock_guard guard(r.lock);
  if (static_cast<std::int32_t>(r.results.size()) < kMaxQueued) r.results.push_back(std::move(q));
}

void PavioRecordingQueueTerrain(std::int32_t terrain_id, std::int32_t x_base, std::int32_t y_base,
                                const float* heights, std::int32_t rows, std::int32_t cols,
                                std::int32_t route_index) {
  // Widened to 64 bits before multiplying: 65536 by 65536 would overflow 32 bits and could slip
  // under the limit.
  if (rows < 0 || cols < 0 || static_cast<std::int64_t>(rows) * cols > PAVIO_MAX_TERRAIN_CELLS) return;
  QueuedPatch p{terrain_id, x_base, y_base, rows, cols, route_index, {}};
  p.heights.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0f);
  if (heights != nullptr) std::copy(heights, heights + p.heights.size(), p.heights.begin());
  Recorder& r = State();
  const std::lock_guard guard(r.lock);
  if (static_cast<std::int32_t>(r.patches.size()) < kMaxQueued) r.patches.push_back(std::move(p));
}

void PavioRecordingQueueProgress(const char* text, PavioVector3 value) {
  Recorder& r = State();
  const std::lock_guard guard(r.lock);
  if (static_cast<std::int32_t>(r.progress.size()) < kMaxQueued)
    r.progress.push_back({text ? text : "", value});
}

}  // extern "C"

}  // namespace pavio
