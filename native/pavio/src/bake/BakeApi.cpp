// The baker's exported entry points: each looks its handle up among the live bakers, so a 0,
// released or foreign handle is ignored instead of being dereferenced.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "native/pavio/pavio_bake.h"
#include "native/pavio/src/bake/MeshBaker.h"

namespace pavio {
namespace {

// The lock guards the other three members. A handle is the baker's own address, used as the key in
// live, while the unique_ptr beside it owns the object.
struct Bakers {
  std::mutex lock;
  std::unordered_map<void*, std::unique_ptr<bake::MeshBaker>> live;
  // Bakers released from inside their own bake; destroyed once StartBake unwinds.
  std::vector<std::unique_ptr<bake::MeshBaker>> released_while_running;
  std::string data_path;
};

// A function-local static is constructed on first use, and the language makes that safe against
// several threads arriving at once.
Bakers& Registry() {
  static Bakers bakers;
  return bakers;
}

// The lock covers only the lookup, so the returned pointer is good only until the handle is
// released and its baker destroyed.
bake::MeshBaker* Find(void* h) {
  if (h == nullptr) return nullptr;
  Bakers& bakers = Registry();
  const std::lock_guard guard(bakers.lock);
  const auto it = bakers.live.find(h);
  return it == bakers.live.end() ? nullptr : it->second.get();
}

}  // namespace

extern "C" {

void EnterNativeLib(const char* data_path) {
  Bakers& bakers = Registry();
  const std::lock_guard guard(bakers.lock);
  bakers.data_path = data_path != nullptr ? data_path : "";
}

void* CreateMeshBaker(const BakeSettings* settings, std::int32_t flags) {
  if (settings == nullptr) return nullptr;
  auto baker = std::make_unique<bake::MeshBaker>(*settings, flags);
  // The address is taken before the move, which leaves baker null.
  void* handle = baker.get();
  Bakers& bakers = Registry();
  const std::lock_guard guard(bakers.lock);
  bakers.live.emplace(handle, std::move(baker));
  return handle;
}

void SetTerrains(void* baker, BakeTerrainRecord* block, std::int32_t count) {
  if (bake::MeshBaker* b = Find(baker)) b->SetTerrains(block, count);
}

void SetCrossNodes(void* baker, BakeCrossRecord* block, std::int32_t count) {
  if (bake::MeshBaker* b = Find(baker)) b->SetCrossings(block, count);
}

void SetAllRoads(void* baker, BakeRouteRecord* block, std::int32_t count) {
  if (bake::MeshBaker* b = Find(baker)) b->SetRoutes(block, count);
}

void SetBakerCallBack(void* baker, PavioBakeProgressCallback callback) {
  if (bake::MeshBaker* b = Find(baker)) b->SetProgress(callback);
}

void SetFinishCallBack(void* baker, PavioMeshResultCallback callback) {
  if (bake::MeshBaker* b = Find(baker)) b->SetFinish(callback);
}

void StartBake(void* baker, std::int32_t flags) {
  bake::MeshBaker* b = Find(baker);
  if (b == nullptr) return;
  // Runs without the registry's lock, which is not recursive: callbacks made during the bake may
  // enter these functions again, even to release this baker.
  b->Start(flags);
  // Declared outside the locked block so that the bakers are destroyed after the lock is let go.
  std::vector<std::unique_ptr<bake::MeshBaker>> gone;
  Bakers& bakers = Registry();
  {
    const std::lock_guard guard(bakers.lock);
    // Only the outermost bake may free what was released inside it.
    for (auto it = bakers.released_while_running.begin(); it != bakers.released_while_running.end();) {
      if (!(*it)->Running()) {
        gone.push_back(std::move(*it));
        it = bakers.released_while_running.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void ReleaseMeshBaker(void* baker) {
  if (baker == nullptr) return;
  // Also outlives the locked block, so an idle baker's destructor runs unlocked.
  std::unique_ptr<bake::MeshBaker> gone;
  Bakers& bakers = Registry();
  {
    const std::lock_guard guard(bakers.lock);
    const auto it = bakers.live.find(baker);
    // A handle already released is no longer in live, so releasing it twice does nothing.
    if (it == bakers.live.end()) return;
    gone = std::move(it->second);
    // Once erased, the handle is ignored by every function that uses Find, even while its bake is
    // still unwinding.
    bakers.live.erase(it);
    // Released from inside its own callbacks: it is still running, so it goes when its bake ends.
    if (gone->Running()) {
      gone->Abandon();
      bakers.released_while_running.push_back(std::move(gone));
    }
  }
}

void StartExtrude(void* baker, void* spline, void* data, std::int32_t count) {
  (void)baker;
  (void)spline;
  (void)data;
  (void)count;
}

// Includes bakers that were released during their bake and still wait to be destroyed.
std::int32_t PavioLiveBakerCount(void) {
  Bakers& bakers = Registry();
  const std::lock_guard guard(bakers.lock);
  return static_cast<std::int32_t>(bakers.live.size() + bakers.released_while_running.size());
}

std::int32_t PavioLiveBakeBlockCount(void) {
  return bake::MeshBaker::LiveBlocks();
}

std::int64_t PavioBakeBlocksAllocated(void) {
  return bake::MeshBaker::BlocksAllocated();
}

}  // extern "C"

}  // namespace pavio
