// The recording library, loaded by path as the callers load the real one: it journals the baker
// calls, shows each block while it is valid and answers StartBake with what was queued.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/pavio/pavio_recording.h"

namespace pavio {
namespace {

// Loads the recording library with dlopen and drives it through one whole bake, calling it only
// through symbols looked up by name. The test queues a mesh and a terrain patch, then creates a
// baker, sets its roads, bakes and releases it. Inspector, Terrain and Finish each turn what they
// are given into a line of g_seen, whose order shows the order of the calls. The handle is closed
// when Library goes out of scope, so functions obtained from it must not be used after that.
struct Library {
  Library() : handle(dlopen(PAVIO_RECORDING_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
  ~Library() {
    if (handle != nullptr) dlclose(handle);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  // Fn is a function type such as decltype(StartBake), so the signature comes from the header's
  // declaration. The result of dlsym is not checked here.
  template <typename Fn>
  Fn* Get(const char* name) const {
    return reinterpret_cast<Fn*>(dlsym(handle, name));
  }
  void* handle;
};

std::vector<std::string> g_seen;

void Inspector(std::int32_t kind, const void* block, std::int32_t count) {
  // Appended piece by piece: g++ warns falsely (-Wrestrict) on chained temporaries here.
  std::string line = std::to_string(kind);
  line += ':';
  line += std::to_string(count);
  if (kind == PAVIO_BLOCK_ROUTES && block != nullptr) {
    line += ':';
    line += std::to_string(static_cast<const BakeRouteRecord*>(block)->route_index);
  }
  g_seen.push_back(line);
}

// Reads index_buffers[0] and vertices[2] directly, so a queued result needs at least one index
// list and three vertices.
void Finish(MeshResult r) {
  std::string line = "result";
  for (const std::string& part :
       {std::to_string(r.kind), std::to_string(r.vertex_count), std::to_string(r.submesh_count),
        std::to_string(r.index_buffers[0].count), std::to_string(r.vertices[2].x)}) {
    line += ' ';
    line += part;
  }
  g_seen.push_back(line);
}

void Terrain(std::int32_t id, std::int32_t, std::int32_t, float* heights, std::int32_t rows,
             std::int32_t cols, std::int32_t) {
  std::string line = "terrain";
  for (const std::string& part :
       {std::to_string(id), std::to_string(rows * cols), std::to_string(heights[rows * cols - 1])}) {
    line += ' ';
    line += part;
  }
  g_seen.push_back(line);
}

TEST(RecordingLibrary, JournalsTheSequenceShowsBlocksAndAnswersWithQueuedResults) {
  g_seen.clear();
  const Library lib;
  ASSERT_NE(lib.handle, nullptr) << dlerror();
  lib.Get<decltype(PavioRecordingReset)>("PavioRecordingReset")();
  lib.Get<decltype(PavioRecordingInspect)>("PavioRecordingInspect")(Inspector);
  lib.Get<decltype(PavioRecordingFailCreate)>("PavioRecordingFailCreate")(1);
  const std::vector<PavioVector3> vertices{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
  const std::vector<std::int32_t> indices{0, 2, 1};
  // The cast only fits the field's non-const pointer; the recorder copies the indices while
  // queueing.
  const NativeBuffer list{const_cast<std::int32_t*>(indices.data()), 3, PAVIO_MID_BELT, 0};
  MeshResult header{};
  header.kind = PAVIO_MESH_KERB;
  lib.Get<decltype(PavioRecordingQueueResult)>("PavioRecordingQueueResult")(&header, vertices.data(), nullptr,
                                                                            nullptr, 3, &list, 1);
  const float heights[] = {0.1f, 0.2f, 0.3f, 0.4f};
  lib.Get<decltype(PavioRecordingQueueTerrain)>("PavioRecordingQueueTerrain")(3, 0, 0, heights, 2, 2, 0);

  auto create = lib.Get<decltype(CreateMeshBaker)>("CreateMeshBaker");
  const BakeSettings settings{0.0f, {}, Terrain};
  // Uses up the single failure requested above, so the next create succeeds with the same
  // arguments.
  EXPECT_EQ(create(&settings, 7), nullptr) << "a failing create was asked for";
  void* baker = create(&settings, 7);
  ASSERT_NE(baker, nullptr);
  BakeRouteRecord routes[2]{};
  routes[1].route_index = 4;
  lib.Get<decltype(SetAllRoads)>("SetAllRoads")(baker, routes, 2);
  lib.Get<decltype(SetFinishCallBack)>("SetFinishCallBack")(baker, Finish);
  lib.Get<decltype(StartBake)>("StartBake")(baker, 7);
  lib.Get<decltype(ReleaseMeshBaker)>("ReleaseMeshBaker")(baker);

  // "2:2:0" is block kind 2, two records, first route index 0. The terrain line comes before the
  // result although it was queued after it, because StartBake delivers patches first; 4 is 2 * 2
  // cells and 0.4 the last height.
  EXPECT_EQ(g_seen, (std::vector<std::string>{"2:2:0", "terrain 3 4 " + std::to_string(0.4f),
                                              "result 3 3 1 3 " + std::to_string(1.0f)}));
  char journal[512];
  lib.Get<decltype(PavioRecordingJournal)>("PavioRecordingJournal")(journal, sizeof journal);
  // Reset, Inspect, FailCreate and the queue calls write no line, so the journal opens with the
  // two creates, the failed one included.
  EXPECT_EQ(std::string(journal),
            "CreateMeshBaker 7\nCreateMeshBaker 7\nSetAllRoads h 2\nSetFinishCallBack h\nStartBake h 7\n"
            "ReleaseMeshBaker h\n");
  EXPECT_EQ(lib.Get<decltype(PavioLiveBakerCount)>("PavioLiveBakerCount")(), 0);
  lib.Get<decltype(PavioRecordingReset)>("PavioRecordingReset")();
  g_seen.clear();
}

}  // namespace
}  // namespace pavio
