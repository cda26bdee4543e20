/*
 * Runs a bake from the record blocks the caller lent: the Set calls keep pointers and counts, and
 * Start turns them into route builders, builds the dirty routes, then the dirty crossings. Routes
 * and crossings send their pieces back through Emit, which takes over the mesh arrays and passes
 * them to the finish callback, while Tell reports counts and skipped work. Route builders live
 * until Start ends because crossings read road ends from them. The result arrays live just as
 * long, so a callback must copy what it wants to keep.
 */
#include "native/pavio/src/bake/MeshBaker.h"

#include <atomic>
#include <cmath>
#include <unordered_map>

#include "native/pavio/src/bake/CrossingBuilder.h"
#include "native/pavio/src/bake/RouteBuilder.h"
#include "native/pavio/src/bake/TerrainFitter.h"

namespace pavio::bake {
namespace {

// The first counter falls again when a block dies, the second one never does. Both are shared by
// the bakers of the process, hence atomic.
std::atomic<std::int32_t> g_live_blocks{0};
std::atomic<std::int64_t> g_allocated_blocks{0};

/// A block the caller handed over is used only when it is there and its count is sane.
template <typename T>
std::int32_t Checked(const T* block, std::int32_t count, std::int32_t limit) {
  // A count over the limit refuses the whole block rather than cutting it short: 5 records with a
  // limit of 4 give 0, not 4.
  return (block == nullptr || count <= 0 || count > limit) ? 0 : count;
}

}  // namespace

/// The arrays of one result; they stay put until the bake ends.
struct MeshBaker::Block {
  Block() {
    ++g_live_blocks;
    ++g_allocated_blocks;
  }
  ~Block() { --g_live_blocks; }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  std::vector<PavioVector3> vertices;
  std::vector<PavioVector3> normals;
  std::vector<PavioVector2> uvs;
  std::vector<std::vector<std::int32_t>> lists;
  std::vector<NativeBuffer> buffers;
};

MeshBaker::MeshBaker(const BakeSettings& settings, std::int32_t flags) : settings_(settings) {
  (void)flags;  // the bits that count are those StartBake receives
  if (!std::isfinite(settings_.height_offset)) settings_.height_offset = 0.0f;
}

// Defined here because destroying `blocks_` needs the complete Block type, which the header just
// declares.
MeshBaker::~MeshBaker() = default;

void MeshBaker::SetTerrains(const BakeTerrainRecord* block, std::int32_t count) {
  // The pointer is kept, not the records, so the block must stay valid until the bake that reads
  // it is over. A refused block also clears the one set before.
  terrain_count_ = Checked(block, count, PAVIO_MAX_BAKE_TERRAINS);
  terrains_ = terrain_count_ > 0 ? block : nullptr;
}

void MeshBaker::SetCrossings(const BakeCrossRecord* block, std::int32_t count) {
  crossing_count_ = Checked(block, count, PAVIO_MAX_BAKE_CROSSINGS);
  crossings_ = crossing_count_ > 0 ? block : nullptr;
}

void MeshBaker::SetRoutes(const BakeRouteRecord* block, std::int32_t count) {
  route_count_ = Checked(block, count, PAVIO_MAX_BAKE_ROUTES);
  routes_ = route_count_ > 0 ? block : nullptr;
}

void MeshBaker::Tell(const std::string& text, float x, float y, float z) const {
  // The text pointer is good for the duration of the call. The vector carries three numbers for
  // the message, not a position.
  if (progress_ != nullptr) progress_(text.c_str(), PavioVector3{x, y, z});
}

void MeshBaker::Emit(MeshBuilder& mesh, const MeshResult& header) {
  if (mesh.Empty()) return;
  // Records with non-finite positions or sizes give non-finite vertices: that piece is dropped.
  for (const PavioVector3& v : mesh.Vertices()) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      Tell("Piece dropped: not finite", static_cast<float>(header.route_index),
           static_cast<float>(header.section_index), static_cast<float>(header.cross_index));
      mesh.Reset({});
      return;
    }
  }
  // Held by pointer so that growing `blocks_` leaves the Block, and the arrays already handed out,
  // where they are.
  auto block = std::make_unique<Block>();
  block->vertices = std::move(mesh.Vertices());
  block->normals = std::move(mesh.Normals());
  block->uvs = std::move(mesh.Uvs());
  for (auto& list : mesh.Lists()) {
    if (list.indices.empty()) continue;
    block->lists.push_back(std::move(list.indices));
    // The index pointer survives later growth of `lists`: moving an inner vector keeps its heap
    // storage. Empty lists were passed over, so submesh_count can be lower than the number of
    // lists in the builder.
    block->buffers.push_back(
        {block->lists.back().data(), static_cast<std::int32_t>(block->lists.back().size()), list.side, 0.0f});
  }
  // The moved-from builder is cleared and its origin goes back to zero, so the caller has to Reset
  // it with its own origin before the next piece.
  mesh.Reset({});
  MeshResult result = header;
  result.vertices = block->vertices.data();
  result.normals = block->normals.data();
  result.uvs = block->uvs.data();
  result.index_buffers = block->buffers.data();
  result.vertex_count = static_cast<std::int32_t>(block->vertices.size());
  result.submesh_count = static_cast<std::int32_t>(block->buffers.size());
  blocks_.push_back(std::move(block));
  if (finish_ != nullptr) finish_(result);
}

void MeshBaker::Start(std::int32_t flags) {
  // A bake asked for from inside one of its own callbacks would rebuild what is being handed out.
  if (running_) return;
  running_ = true;
  // The blocks as they are now: a Set call from inside a callback takes effect at the next bake.
  const BakeRouteRecord* const route_block = routes_;
  const std::int32_t route_count = route_count_;
  const BakeCrossRecord* const crossing_block = crossings_;
  const std::int32_t crossing_count = crossing_count_;
  const BakeTerrainRecord* const terrain_block = terrains_;
  const std::int32_t terrain_count = terrain_count_;
  const bool build_routes = (flags & PAVIO_UPDATE_ROUTE) != 0;
  const bool build_crossings = (flags & PAVIO_UPDATE_INTER) != 0 && crossing_block != nullptr;
  const bool fit_terrain =
      (flags & PAVIO_UPDATE_TERRAIN) != 0 && settings_.terrain_heights_callback != nullptr;

  // Builders are held by pointer because `by_index` keeps their addresses.
  std::vector<std::unique_ptr<RouteBuilder>> routes;
  std::unordered_map<std::int32_t, const RouteBuilder*> by_index;
  if (build_routes || build_crossings) {
    routes.reserve(static_cast<std::size_t>(route_count));
    for (std::int32_t i = 0; i < route_count; ++i) {
      const BakeRouteRecord& record = route_block[i];
      // Crossings need the clean roads' ends too; the rest only what is rebuilt.
      if (record.dirty == 0 && !build_crossings) continue;
      routes.push_back(std::make_unique<RouteBuilder>(record, settings_));
      // With a repeated route_index the first record stays in the map, as emplace does not
      // overwrite.
      by_index.emplace(record.route_index, routes.back().get());
    }
  }
  if (build_routes) {
    int built = 0;
    int patches = 0;
    TerrainFitter fitter(terrain_block, terrain_count,
                         fit_terrain ? settings_.terrain_heights_callback : nullptr);
    for (const auto& route : routes) {
      if (route->Record().dirty == 0) continue;
      // Counts routes with at least one section built, so a dirty route without a usable dirty
      // section adds nothing. Terrain is fitted after the route's own pieces have gone out.
      route->Build(*this) > 0 ? ++built : built;
      if (fit_terrain) patches += fitter.Fit(*route);
    }
    Tell("Roads", static_cast<float>(built), static_cast<float>(route_count), static_cast<float>(patches));
  }
  if (build_crossings) {
    int built = 0;
    // An index without a route gives null. Clean routes are found too, as they were all
    // constructed when crossings are wanted.
    const auto lookup = [&by_index](std::int32_t index) -> const RouteBuilder* {
      const auto it = by_index.find(index);
      return it == by_index.end() ? nullptr : it->second;
    };
    for (std::int32_t i = 0; i < crossing_count; ++i) {
      const BakeCrossRecord& record = crossing_block[i];
      if (record.dirty_flags == 0) continue;
      CrossingBuilder crossing(record, lookup);
      if (crossing.Build(*this)) {
        ++built;
      } else {
        // Only this crossing is skipped; the others are still built.
        Tell("Crossing " + std::to_string(record.cross_index) + " skipped: " + crossing.Problem(),
             static_cast<float>(record.cross_index), static_cast<float>(record.arm_count), 0.0f);
      }
    }
    Tell("Crossings", static_cast<float>(built), static_cast<float>(crossing_count), 0.0f);
  }
  // Every array given to the finish callback dies here, and before `running_` drops, so a new bake
  // starts with no old blocks.
  blocks_.clear();
  running_ = false;
}

std::int32_t MeshBaker::LiveBlocks() {
  return g_live_blocks.load();
}
std::int64_t MeshBaker::BlocksAllocated() {
  return g_allocated_blocks.load();
}

}  // namespace pavio::bake
