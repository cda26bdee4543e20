#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "native/pavio/pavio_bake.h"
#include "native/pavio/src/bake/ResultSink.h"

namespace pavio::bake {

/// One bake behind a baker handle: it remembers the caller's record blocks (read only inside
/// Start), builds the dirty routes and the crossings, reports every piece through the finish
/// callback and frees all its result blocks when Start returns.
class MeshBaker final : public ResultSink {
 public:
  MeshBaker(const BakeSettings& settings, std::int32_t flags);
  ~MeshBaker() override;
  MeshBaker(const MeshBaker&) = delete;
  MeshBaker& operator=(const MeshBaker&) = delete;

  void SetTerrains(const BakeTerrainRecord* block, std::int32_t count);
  void SetCrossings(const BakeCrossRecord* block, std::int32_t count);
  void SetRoutes(const BakeRouteRecord* block, std::int32_t count);
  void SetProgress(PavioBakeProgressCallback callback) { progress_ = callback; }
  void SetFinish(PavioMeshResultCallback callback) { finish_ = callback; }
  void Start(std::int32_t flags);
  [[nodiscard]] bool Running() const { return running_; }
  /// Released while running: the rest of the bake calls nobody back.
  void Abandon() {
    progress_ = nullptr;
    finish_ = nullptr;
  }

  void Emit(MeshBuilder& mesh, const MeshResult& header) override;

  /// Result blocks alive and allocated over the process (test hooks).
  static std::int32_t LiveBlocks();
  static std::int64_t BlocksAllocated();

 private:
  struct Block;

  void Tell(const std::string& text, float x, float y, float z) const;

  BakeSettings settings_;
  const BakeTerrainRecord* terrains_ = nullptr;
  std::int32_t terrain_count_ = 0;
  const BakeCrossRecord* crossings_ = nullptr;
  std::int32_t crossing_count_ = 0;
  const BakeRouteRecord* routes_ = nullptr;
  std::int32_t route_count_ = 0;
  PavioBakeProgressCallback progress_ = nullptr;
  PavioMeshResultCallback finish_ = nullptr;
  bool running_ = false;
  std::vector<std::unique_ptr<Block>> blocks_;
};

}  // namespace pavio::bake
