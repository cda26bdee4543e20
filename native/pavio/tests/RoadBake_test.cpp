// The mesh baker on its own: pieces of a road section against hand-computed sizes, sampling that
// follows curvature, shared section ends, crossings, the callback and memory contract, bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "native/pavio/pavio.h"
#include "native/pavio/pavio_bake.h"
#include "native/pavio/tests/BakeRecords.h"

namespace pavio {
namespace {

using testing::Lane;
using testing::NetworkRecords;

// Builds small road networks, bakes them and compares the resulting meshes with sizes worked out
// by hand. The fixture's Bake runs the native call sequence; CollectPiece copies each result into
// g_pieces as a Piece, and the tests then pick pieces by kind, side, part or section and check
// area, extent or shared end points. Copies are needed because result memory is freed when the
// bake ends. g_pieces and g_progress are global since the callbacks carry no user pointer, so a
// test that bakes more than once clears g_pieces between bakes. TearDown checks that bakers,
// result blocks and splines are all gone.
struct Piece {
  MeshResult header{};
  std::vector<PavioVector3> vertices;
  std::vector<PavioVector2> uvs;
  std::vector<std::vector<std::int32_t>> lists;
  std::vector<std::int32_t> sides;
  std::int32_t live_blocks = 0;

  // Sums half the length of the cross product of two edges over every triangle, so faces count
  // fully whatever way they lean or face. A leftover of one or two indices at the end of a list is
  // ignored.
  [[nodiscard]] double Area() const {
    double area = 0.0;
    for (const auto& list : lists) {
      for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
        const auto& a = vertices[list[i]];
        const auto& b = vertices[list[i + 1]];
        const auto& c = vertices[list[i + 2]];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        area += 0.5 * std::sqrt(std::pow(uy * vz - uz * vy, 2) + std::pow(uz * vx - ux * vz, 2) +
                                std::pow(ux * vy - uy * vx, 2));
      }
    }
    return area;
  }
};

std::vector<Piece> g_pieces;
std::vector<std::string> g_progress;

void CollectPiece(MeshResult r) {
  Piece p;
  p.header = r;
  p.vertices.assign(r.vertices, r.vertices + r.vertex_count);
  p.uvs.assign(r.uvs, r.uvs + r.vertex_count);
  for (std::int32_t i = 0; i < r.submesh_count; ++i) {
    p.lists.emplace_back(r.index_buffers[i].data, r.index_buffers[i].data + r.index_buffers[i].count);
    p.sides.push_back(r.index_buffers[i].side);
  }
  // Taken while the callback runs, when the blocks delivered so far are still alive; after
  // StartBake the count would be 0.
  p.live_blocks = PavioLiveBakeBlockCount();
  g_pieces.push_back(std::move(p));
}

void CollectProgress(const char* text, PavioVector3) {
  g_progress.emplace_back(text);
}

class RoadBake : public ::testing::Test {
 protected:
  void SetUp() override {
    g_pieces.clear();
    g_progress.clear();
    // Counts are compared with their values at the start rather than with 0, so objects that
    // already existed do not fail the test.
    bakers_before_ = PavioLiveBakerCount();
    splines_before_ = PavioLiveSplineCount();
  }
  void TearDown() override {
    // Splines are released only now because the section records hold their raw handles while the
    // bake runs. This has to come before the spline count is compared.
    for (void* s : splines_) ReleaseSpline(s);
    EXPECT_EQ(PavioLiveBakerCount(), bakers_before_) << "a baker leaked";
    EXPECT_EQ(PavioLiveBakeBlockCount(), 0) << "a result block outlived its bake";
    EXPECT_EQ(PavioLiveSplineCount(), splines_before_);
    g_pieces.clear();
    g_progress.clear();
  }

  /// The whole native sequence, as the callers run it.
  void Bake(NetworkRecords& net, std::int32_t flags = PAVIO_UPDATE_ROUTE | PAVIO_UPDATE_INTER) {
    // Finish stores pointers into the network's vectors, so it runs after the last road and
    // section are added; growing a vector later would leave the records pointing at freed memory.
    net.Finish();
    // The pair is the kerb size; its second value, 0.15, is the kerb height that the expected walk
    // and kerb areas use.
    const BakeSettings settings{0.0f, {0.2f, 0.15f}, nullptr};
    void* baker = CreateMeshBaker(&settings, flags);
    ASSERT_NE(baker, nullptr);
    if (!net.crossings.empty()) {
      SetCrossNodes(baker, net.crossings.data(), static_cast<std::int32_t>(net.crossings.size()));
    }
    SetAllRoads(baker, net.routes.data(), static_cast<std::int32_t>(net.routes.size()));
    SetBakerCallBack(baker, CollectProgress);
    SetFinishCallBack(baker, CollectPiece);
    StartBake(baker, flags);
    ReleaseMeshBaker(baker);
  }
  // Keeps the handle in splines_ so that TearDown releases it; tests must not release it
  // themselves.
  void* Spline(const std::vector<PavioKeyFrame>& frames) {
    void* s = CreateSpline(frames.data(), static_cast<std::int32_t>(frames.size()), nullptr, 1);
    splines_.push_back(s);
    return s;
  }
  /// A full cross-section (walks, lanes, a belt) from (0, 0, 0) east to (20, 0, 0), then north;
  /// its corner patch a quarter circle of radius 8 about (12, 0, 8). Baked; the road's id.
  std::int32_t BakeBentFullRoad(NetworkRecords& net, float bed_slope) {
    NetworkRecords::Road opts;
    opts.paras = {Lane(PAVIO_LEFT_SIDEWALK, 0, 2), Lane(PAVIO_MID_LEFT_LANE, 2, 3.5f),
                  Lane(PAVIO_MID_BELT, 5.5f, 1), Lane(PAVIO_MID_RIGHT_LANE, 6.5f, 3.5f),
                  Lane(PAVIO_RIGHT_SIDEWALK, 10, 2)};
    opts.bed_slope = bed_slope;
    const std::int32_t road = net.AddStraightRoad({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}}, opts);
    std::vector<PavioKeyFrame> frames(2);
    frames[0].time = 0, frames[1].time = 1;
    frames[0].pos = {12, 0, 0};
    frames[1].pos = {20, 0, 8};
    // The tangent length is 1.6568542 * 8, the same circle factor as in StraightThenQuarter, for a
    // radius of 8.
    frames[0].in_tangent = frames[0].out_tangent = {13.254834f, 0, 0};
    frames[1].in_tangent = frames[1].out_tangent = {0, 0, 13.254834f};
    void* corner = Spline(frames);
    // Both sections at the joint get the same spline and the same node id, which marks it as one
    // shared node; the tests expect a single patch for it. The patch starts 8 m from the node,
    // leaving 12 m of each 20 m straight.
    net.Sections(road)[0].tail.patch_spline = net.Sections(road)[1].head.patch_spline = corner;
    net.Sections(road)[0].tail.node_id = net.Sections(road)[1].head.node_id = 2;
    Bake(net);
    return road;
  }
  // Returns pointers into g_pieces, so they hold only until the next bake or clear. Pieces of
  // crossings are left out unless cross is true, since roads and crossings share kinds such as
  // kerb and bed.
  static std::vector<const Piece*> OfKind(std::int32_t kind, bool cross = false) {
    std::vector<const Piece*> out;
    for (const auto& p : g_pieces) {
      if (p.header.kind == kind && (p.header.is_cross != 0) == cross) out.push_back(&p);
    }
    return out;
  }

  std::int32_t bakers_before_ = 0;
  std::int32_t splines_before_ = 0;
  std::vector<void*> splines_;
};

TEST_F(RoadBake, StraightTwoLaneSectionHasTheHandComputedWidthLengthAndArea) {
  NetworkRecords net;
  net.AddStraightRoad({{0, 0, 0}, {100, 0, 0}});
  Bake(net);
  ASSERT_EQ(g_pieces.size(), 1u) << "no kerb, walk, belt or bed asked for";
  const Piece& road = g_pieces[0];
  EXPECT_EQ(road.header.kind, PAVIO_MESH_ROAD);
  EXPECT_EQ(road.header.route_index, 0);
  EXPECT_EQ(road.header.section_index, 0);
  EXPECT_FLOAT_EQ(road.header.piece_length, 100.0f);
  EXPECT_EQ(road.sides, (std::vector<std::int32_t>{PAVIO_MID_LEFT_LANE, PAVIO_MID_RIGHT_LANE}));
  EXPECT_NEAR(road.Area(), 7.0 * 100.0, 1e-3);
  // Relative to the section's position (the midpoint): x over the length, z over the width.
  float min_x = 1e9f, max_x = -1e9f, min_z = 1e9f, max_z = -1e9f, max_u = 0, max_v = 0;
  // The midpoint is (50, 0, 0), so x runs from -50 to 50, and the 7 m width centred on the line
  // gives z from -3.5 to 3.5.
  for (std::size_t i = 0; i < road.vertices.size(); ++i) {
    min_x = std::min(min_x, road.vertices[i].x), max_x = std::max(max_x, road.vertices[i].x);
    min_z = std::min(min_z, road.vertices[i].z), max_z = std::max(max_z, road.vertices[i].z);
    max_u = std::max(max_u, road.uvs[i].x), max_v = std::max(max_v, road.uvs[i].y);
  }
  EXPECT_NEAR(min_x, -50.0f, 1e-4f);
  EXPECT_NEAR(max_x, 50.0f, 1e-4f);
  EXPECT_NEAR(min_z, -3.5f, 1e-4f);
  EXPECT_NEAR(max_z, 3.5f, 1e-4f);
  EXPECT_NEAR(max_u, 7.0f, 1e-4f) << "UVs in metres across";
  EXPECT_NEAR(max_v, 100.0f, 1e-4f) << "UVs in metres along";
  // Two lanes, two cross-sections and two edges per lane make 8; the lanes do not share the
  // vertices on the centre line.
  EXPECT_EQ(road.vertices.size(), 8u) << "a straight section is two cross-sections";
  // Every triangle faces up.
  for (const auto& list : road.lists) {
    for (std::size_t i = 0; i < list.size(); i += 3) {
      const auto& a = road.vertices[list[i]];
      const auto& b = road.vertices[list[i + 1]];
      const auto& c = road.vertices[list[i + 2]];
      // The y component of (b - a) x (c - a). It is positive when the triangle's winding makes it
      // face up, which an area check could not show.
      const double ny = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
      EXPECT_GT(ny, 0.0);
    }
  }
}

TEST_F(RoadBake, FullCrossSectionGivesWalksBeltsKerbsAndBedOfTheirSizes) {
  NetworkRecords net;
  NetworkRecords::Road opts;
  opts.paras = {Lane(PAVIO_LEFT_SIDEWALK, 0, 2), Lane(PAVIO_MID_LEFT_LANE, 2, 3.5f),
                Lane(PAVIO_MID_BELT, 5.5f, 1), Lane(PAVIO_MID_RIGHT_LANE, 6.5f, 3.5f),
                Lane(PAVIO_RIGHT_SIDEWALK, 10, 2)};
  opts.bed_slope = 45.0f;
  net.AddStraightRoad({{0, 0, 0}, {0, 0, 40}}, opts);
  Bake(net);
  const double kerb_h = 0.15;  // the settings' kerb height
  struct Expect {
    std::int32_t kind;
    std::int32_t side;
    double area;
  };
  // Each area is a width across the section times its 40 m length: a walk is (2 + 0.15) * 40 = 86,
  // the belt's two kerb faces 2 * 0.15 * 40 = 12, and the bed about 113.1. A side of -1 matches
  // any side, as the road piece holds both lanes.
  const Expect table[] = {
      {PAVIO_MESH_ROAD, -1, 7.0 * 40},
      {PAVIO_MESH_WALK, PAVIO_LEFT_SIDEWALK, (2 + kerb_h) * 40},  // top and outer face
      {PAVIO_MESH_WALK, PAVIO_RIGHT_SIDEWALK, (2 + kerb_h) * 40},
      {PAVIO_MESH_BELT, PAVIO_MID_BELT, 1.0 * 40},
      {PAVIO_MESH_KERB, PAVIO_LEFT_SIDEWALK, kerb_h * 40},
      {PAVIO_MESH_KERB, PAVIO_RIGHT_SIDEWALK, kerb_h * 40},
      {PAVIO_MESH_KERB, PAVIO_MID_BELT, 2 * kerb_h * 40},             // both faces of the belt
      {PAVIO_MESH_BED, PAVIO_DEFAULT_ROAD, 2 * std::sqrt(2.0) * 40},  // 1 m down at 45 degrees each side
  };
  // Compared with the table's size so that an unexpected extra piece fails too, not just a missing
  // one.
  EXPECT_EQ(g_pieces.size(), std::size(table));
  for (const Expect& e : table) {
    const auto it = std::find_if(g_pieces.begin(), g_pieces.end(), [&](const Piece& p) {
      return p.header.kind == e.kind && (e.side < 0 || p.sides.front() == e.side);
    });
    ASSERT_NE(it, g_pieces.end()) << "kind " << e.kind << " side " << e.side;
    EXPECT_NEAR(it->Area(), e.area, 1e-3) << "kind " << e.kind << " side " << e.side;
  }
}

TEST_F(RoadBake, CurveIsSampledDenselyOnlyWhereItTurnsAndWithinTheEdgeTolerance) {
  struct Case {
    float radius;
    double rows_per_metre_of_arc = 0;
  };
  // The same 20 m straight is followed by a tight and by a wide quarter turn, so the two row
  // densities can be compared at the end.
  std::vector<Case> cases{{10.0f}, {100.0f}};
  for (Case& c : cases) {
    g_pieces.clear();
    NetworkRecords net;
    const std::int32_t road = net.NewRoute({});
    net.AddSection(road, {0, 0, 0}, {20 + c.radius, 0, c.radius},
                   Spline(testing::StraightThenQuarter(20, c.radius)));
    Bake(net);
    ASSERT_EQ(g_pieces.size(), 1u);
    const Piece& p = g_pieces[0];
    const BakeSectionRecord& s = net.Sections(road)[0];
    int straight_rows = 0;
    int arc_rows = 0;
    const double half = 3.5;
    double worst_edge_error = 0.0;
    std::vector<std::pair<double, double>> outer;  // world x, z of the outer (right-turning: left) edge
    // Two lanes, one strip each: lane one's rows are (left edge, centre) pairs, then lane two's (centre,
    // right edge).
    const std::size_t rows = p.vertices.size() / 4;
    // The arc's centre in world x and z: the straight ends at (20, 0) and the road turns towards
    // +z.
    const double cx = 20.0, cz = c.radius;
    for (std::size_t i = 0; i < rows; ++i) {
      const double x = p.vertices[2 * i + 1].x + s.position.x;
      const double z = p.vertices[2 * i + 1].z + s.position.z;
      if (x < 19.99) {
        ++straight_rows;
      } else {
        ++arc_rows;
      }
      if (x > 20.01)
        worst_edge_error = std::max(worst_edge_error, std::abs(std::hypot(x - cx, z - cz) - c.radius));
      // The road bends towards +z, so lane two's right edge lies on the outside at radius + 3.5,
      // where a chord of a given angle strays furthest from its arc.
      const auto& e = p.vertices[2 * rows + 2 * i + 1];
      if (e.x + s.position.x >= 20.0) outer.emplace_back(e.x + s.position.x, e.z + s.position.z);
    }
    // The chord between two outer edge points stays within 1 cm of the arc (plus the spline's own error).
    for (std::size_t k = 1; k < outer.size(); ++k) {
      const double mx = 0.5 * (outer[k].first + outer[k - 1].first) - 20.0;
      const double mz = 0.5 * (outer[k].second + outer[k - 1].second) - c.radius;
      // A chord's midpoint is where it lies furthest inside the circle. For radius 10 the edge is
      // at 13.5 and the allowance 0.01 + 0.0003 * 13.5, so the midpoint must be more than about
      // 13.486 from the centre.
      EXPECT_GT(std::hypot(mx, mz), c.radius + half - 0.01 - 0.0003 * (c.radius + half))
          << "radius " << c.radius;
    }
    // Divided by the quarter arc's length, 15.7 m or 157 m, because the longer arc would otherwise
    // have more rows just from its size.
    c.rows_per_metre_of_arc = arc_rows / (0.5 * 3.14159265 * c.radius);
  }
  EXPECT_GT(cases[0].rows_per_metre_of_arc, 3.0 * cases[1].rows_per_metre_of_arc) << "denser where tight";
}

/// The vertices of a piece at one end (UV v = distance along), in world coordinates.
std::vector<PavioVector3> EndRow(const Piece& p, const BakeSectionRecord& s, bool tail) {
  float v_end = 0.0f;
  for (const auto& uv : p.uvs) v_end = std::max(v_end, uv.y);
  std::vector<PavioVector3> row;
  for (std::size_t i = 0; i < p.vertices.size(); ++i) {
    if (std::abs(p.uvs[i].y - (tail ? v_end : 0.0f)) < 1e-4f) {
      row.push_back(
          {p.vertices[i].x + s.position.x, p.vertices[i].y + s.position.y, p.vertices[i].z + s.position.z});
    }
  }
  return row;
}

/// Every point of a has a point of b within 1 mm.
void ExpectCovered(const std::vector<PavioVector3>& a, const std::vector<PavioVector3>& b,
                   const std::string& what) {
  // An empty row would pass the loop below without comparing anything.
  ASSERT_FALSE(a.empty()) << what;
  for (const auto& p : a) {
    double best = 1e9;
    for (const auto& q : b) best = std::min(best, double{std::hypot(p.x - q.x, p.y - q.y, p.z - q.z)});
    EXPECT_LT(best, 0.001) << what << " at " << p.x << "," << p.y << "," << p.z;
  }
}

TEST_F(RoadBake, NeighbouringSectionsShareTheirEndCrossSections) {
  NetworkRecords net;
  // A 30 degree corner between straights, then a curve whose start continues the straight.
  const std::int32_t road = net.AddStraightRoad({{0, 0, 0}, {40, 0, 0}, {40 + 30 * 0.8660254f, 1, 15}});
  const PavioVector3 c0{40 + 30 * 0.8660254f, 1, 15};
  std::vector<PavioKeyFrame> frames(2);
  frames[0].time = 0, frames[1].time = 1;
  frames[0].pos = c0;
  frames[1].pos = {c0.x + 20, 1, c0.z + 30};
  // Points along the second section's plan direction (0.866, 0.5), so the joint between straight
  // and curve has no corner in plan.
  frames[0].in_tangent = frames[0].out_tangent = {0.8660254f * 30, 0, 0.5f * 30};
  frames[1].in_tangent = frames[1].out_tangent = {0, 0, 40};
  net.AddSection(road, c0, frames[1].pos, Spline(frames));
  Bake(net);
  const auto roads = OfKind(PAVIO_MESH_ROAD);
  ASSERT_EQ(roads.size(), 3u);
  for (int k = 0; k < 2; ++k) {
    const auto tail = EndRow(*roads[k], net.Sections(road)[k], true);
    const auto head = EndRow(*roads[k + 1], net.Sections(road)[k + 1], false);
    EXPECT_EQ(tail.size(), head.size());
    ExpectCovered(tail, head, "joint " + std::to_string(k));
    ExpectCovered(head, tail, "joint " + std::to_string(k));
  }
  // The mitred joint keeps the road's width square to both pieces: 7 m / cos(15 degrees) across.
  const auto joint = EndRow(*roads[0], net.Sections(road)[0], true);
  double widest = 0;
  for (const auto& a : joint) {
    for (const auto& b : joint) widest = std::max(widest, double{std::hypot(a.x - b.x, a.z - b.z)});
  }
  // A 30 degree turn is split evenly, so the cut is 15 degrees off square and measures 7 / cos(15)
  // = 7.247 m from edge to edge.
  EXPECT_NEAR(widest, 7.0 / std::cos(15.0 * 3.14159265 / 180.0), 1e-3);
}

TEST_F(RoadBake, SharpJointsWithoutAPatchKeepTheFullWidth) {
  // Half the turn sets the length of the cut: 9.90 m for 90 degrees, 27.05 m for 150 and 80.3 m
  // for 170. The last reaches about 40 m along the road on either side, still well inside the 100
  // m sections.
  for (const double turn : {90.0, 150.0, 170.0}) {
    g_pieces.clear();
    NetworkRecords net;
    const double a = turn * 3.14159265358979 / 180.0;
    const PavioVector3 far{static_cast<float>(100 + 100 * std::cos(a)), 0,
                           static_cast<float>(100 * std::sin(a))};
    const std::int32_t road = net.AddStraightRoad({{0, 0, 0}, {100, 0, 0}, far});
    Bake(net);
    const auto roads = OfKind(PAVIO_MESH_ROAD);
    ASSERT_EQ(roads.size(), 2u) << turn;
    const std::string what = std::to_string(turn) + " degrees";
    // The slanted cut lengthens one edge by as much as it shortens the other, so the area stays 7
    // * 100 at any angle.
    for (const Piece* piece : roads) EXPECT_NEAR(piece->Area(), 7.0 * 100, 1e-2) << what;
    const auto tail = EndRow(*roads[0], net.Sections(road)[0], true);
    const auto head = EndRow(*roads[1], net.Sections(road)[1], false);
    ExpectCovered(tail, head, what);
    double widest = 0;
    for (const auto& p : tail) {
      for (const auto& q : tail) widest = std::max(widest, double{std::hypot(p.x - q.x, p.z - q.z)});
    }
    EXPECT_NEAR(widest, 7.0 / std::cos(0.5 * a), 1e-2) << what << ": mitred, not pinched";
  }
}

TEST_F(RoadBake, CornerPatchFollowsTheNodesPatchSplineAndTheStraightsStopWhereItStarts) {
  NetworkRecords net;
  const std::int32_t road = net.AddStraightRoad({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}});
  std::vector<PavioKeyFrame> frames(2);
  frames[0].time = 0, frames[1].time = 1;
  // The spline runs from 4 m before the node at (20, 0, 0) to 4 m after it, round a centre at (16,
  // 0, 4).
  frames[0].pos = {16, 0, 0};
  frames[1].pos = {20, 0, 4};
  frames[0].in_tangent = frames[0].out_tangent = {6.627417f, 0, 0};  // a quarter circle of radius 4
  frames[1].in_tangent = frames[1].out_tangent = {0, 0, 6.627417f};
  void* corner = Spline(frames);
  net.Sections(road)[0].tail.patch_spline = corner;
  net.Sections(road)[1].head.patch_spline = corner;
  net.Sections(road)[0].tail.node_id = net.Sections(road)[1].head.node_id = 2;
  Bake(net);
  std::vector<const Piece*> patches;
  for (const auto& p : g_pieces) {
    // Whatever is not marked as a plain stretch counts here, so a second patch built from the
    // other section's end would make the size 2.
    if (p.header.part != PAVIO_PART_NONE) patches.push_back(&p);
  }
  ASSERT_EQ(patches.size(), 1u) << "the shared node is patched once";
  EXPECT_EQ(patches[0]->header.part, PAVIO_PART_HEAD);
  EXPECT_EQ(patches[0]->header.section_index, 1);
  // A quarter circle of radius 4 is 6.283 m long.
  EXPECT_NEAR(patches[0]->header.piece_length, 0.5 * 3.14159265 * 4, 0.01);
  // Relative to the node at (20, 0, 0): the centre line (lane one's right edge) starts 4 m before it.
  const auto& centre = patches[0]->vertices[1];
  EXPECT_NEAR(centre.x, -4.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 0.0f, 1e-3f);

  // The straights stop where the patch starts: 16 m of 7 m each, ending square on the patch's
  // own end cross-sections.
  std::vector<const Piece*> straights;
  for (const Piece* p : OfKind(PAVIO_MESH_ROAD)) {
    if (p->header.part == PAVIO_PART_NONE) straights.push_back(p);
  }
  ASSERT_EQ(straights.size(), 2u);
  // Takes the origin as an argument because a patch is relative to the node while a straight is
  // relative to its section's position.
  const auto world_row = [](const Piece& p, PavioVector3 origin, bool last) {
    float v = last ? -1e9f : 1e9f;
    for (const auto& uv : p.uvs) v = last ? std::max(v, uv.y) : std::min(v, uv.y);
    std::vector<PavioVector3> row;
    for (std::size_t i = 0; i < p.vertices.size(); ++i) {
      if (std::abs(p.uvs[i].y - v) < 1e-4f) {
        row.push_back({p.vertices[i].x + origin.x, p.vertices[i].y + origin.y, p.vertices[i].z + origin.z});
      }
    }
    return row;
  };
  const PavioVector3 node{20, 0, 0};
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(straights[k]->Area(), 7.0 * 16.0, 1e-3) << k;
    // The first section loses its last 4 m, so it still starts at 0; the second loses its first 4
    // m, so it starts at 4.
    EXPECT_NEAR(straights[k]->header.piece_start, k == 0 ? 0.0f : 4.0f, 1e-4f);
    EXPECT_NEAR(straights[k]->header.piece_length, 16.0f, 1e-4f);
    // The first straight's last row meets the patch's first row, and the second straight's first
    // row meets the patch's last one, hence the opposite conditions on k.
    const auto cut = world_row(*straights[k], net.Sections(road)[k].position, k == 0);
    const auto end = world_row(*patches[0], node, k == 1);
    EXPECT_EQ(cut.size(), end.size());
    ExpectCovered(cut, end, "patch end " + std::to_string(k));
  }
}

TEST_F(RoadBake, CrossingsMeetTheirRoadsWithoutGapsAndCarryZebrasKerbsAndIslands) {
  for (std::int32_t type : {PAVIO_CROSS_T, PAVIO_CROSS_N, PAVIO_CROSS_R}) {
    g_pieces.clear();
    NetworkRecords net;
    std::vector<NetworkRecords::ArmRef> arms;
    const PavioVector3 ends[] = {{-10, 0, 0}, {10, 0, 0}, {0, 0, -10}, {0, 0, 10}};
    const PavioVector3 far[] = {{-60, 0, 0}, {60, 0, 0}, {0, 0, -60}, {0, 0, 60}};
    // A T crossing leaves out the fourth arm, the one towards +z.
    const int count = type == PAVIO_CROSS_T ? 3 : 4;
    for (int i = 0; i < count; ++i) {
      // Half the roads run into the crossing, half away from it.
      const bool into = i % 2 == 0;
      const std::int32_t r =
          into ? net.AddStraightRoad({far[i], ends[i]}) : net.AddStraightRoad({ends[i], far[i]});
      arms.push_back({r, 0, into});
    }
    // The reference points into the network's crossings and would dangle if another crossing were
    // added.
    BakeCrossRecord& crossing = net.AddCrossing({0, 0, 0}, arms, type);
    // Line targets: a solid and a dashed (3 m on, 3 m off) ring of radius 6 around the centre.
    crossing.line_target_count = 2;
    crossing.line_targets[0].radius = crossing.line_targets[1].radius = 6.0f;
    crossing.line_targets[1].dash_line = 1;
    Bake(net);
    const std::string what = "type " + std::to_string(type);
    const auto ground = OfKind(PAVIO_MESH_CROSS_ROAD, true);
    ASSERT_EQ(ground.size(), 1u) << what;
    EXPECT_EQ(ground[0]->header.cross_index, 0);
    const auto roads = OfKind(PAVIO_MESH_ROAD);
    ASSERT_EQ(roads.size(), static_cast<std::size_t>(count)) << what;
    const auto& ground_points = ground[0]->vertices;  // relative to the crossing, which sits at (0, 0, 0)
    for (int i = 0; i < count; ++i) {
      // The road's end row must coincide with vertices of the ground, not merely lie on its edge;
      // otherwise a crack could show between the two meshes.
      const auto end = EndRow(*roads[i], net.Sections(arms[i].route)[0], arms[i].at_end);
      ExpectCovered(end, ground_points, what + " arm " + std::to_string(i));
    }
    if (type != PAVIO_CROSS_R) {
      // The ground: the arms' 7 m strips out to their ends, the corners rounded by quadratics
      // tangent to both edges (control point where the edges meet): a third of the 6.5 m legs'
      // triangle each, plus what the 12 chords of each corner cut off outside the curve.
      const double legs = 10.0 - 3.5;
      const double triangle = 0.5 * legs * legs;
      // legs is 6.5 and triangle 21.125, so each rounded corner adds 7.042 + 0.098 = 7.14.
      const double fillet = triangle / 3.0 + (2.0 * triangle / 3.0) / (12.0 * 12.0);
      // The 20 by 7 strip is the through road, and each further arm adds 7 * 6.5 beyond it. That
      // gives 140 + 45.5 + 14.28 = 199.8 for the T and 140 + 91 + 28.56 = 259.6 for four arms.
      const double expected =
          type == PAVIO_CROSS_T ? 20 * 7 + 7 * legs + 2 * fillet : 20 * 7 + 2 * 7 * legs + 4 * fillet;
      EXPECT_NEAR(ground[0]->Area(), expected, 1e-3 * expected) << what;
    }
    // Zebras: 7 m of carriageway in 0.5 m stripes with 0.5 m gaps: 7 stripes of 3 m by 0.5 m per arm.
    const auto zebra = OfKind(PAVIO_MESH_CROSS_ZEBRA, true);
    ASSERT_EQ(zebra.size(), 1u) << what;
    // Each arm's stripes cover 7 * 3 * 0.5 = 10.5, so three arms give 31.5 and four give 42.
    EXPECT_NEAR(zebra[0]->Area(), count * 7 * 1.5, 1e-3) << what;
    EXPECT_EQ(OfKind(PAVIO_MESH_KERB, true).size(), 1u) << what;
    EXPECT_EQ(OfKind(PAVIO_MESH_CROSS_WALK, true).size(), 1u) << what;
    const auto lines = OfKind(PAVIO_MESH_CROSS_LINES, true);
    ASSERT_EQ(lines.size(), 1u) << what;
    const double ring = 2 * 3.14159265 * 6;
    const double dashed = 3 * std::floor(ring / 6) + std::min(3.0, ring - 6 * std::floor(ring / 6));
    EXPECT_NEAR(lines[0]->Area(), (ring + dashed) * 0.15, 0.01) << what << ": a ring and its dashes";
    const auto island = OfKind(PAVIO_MESH_ROUND_KERB, true);
    ASSERT_EQ(island.size(), type == PAVIO_CROSS_R ? 1u : 0u) << what;
    if (type == PAVIO_CROSS_R) {
      EXPECT_EQ(island[0]->lists.size(), 2u) << "kerb and island top";
    }
  }
}

TEST_F(RoadBake, SplitsThatBuildNothingLeaveGapsSoLinesCanBeDashed) {
  NetworkRecords net;
  NetworkRecords::Road line;
  line.line = true;
  line.paras = {Lane(PAVIO_DEFAULT_ROAD, 0, 0.15f)};
  // One 12 m section carries both gaps, so the dashes come back as one piece and not as three.
  const std::int32_t r = net.AddStraightRoad({{0, 0, 0}, {0, 0, 12}}, line);
  std::vector<SplitPara> gaps(2);
  gaps[0].start_dis = 2, gaps[0].end_dis = 4;  // dashes 0-2, 4-6, 8-12
  gaps[1].start_dis = 6, gaps[1].end_dis = 8;
  // The record keeps a raw pointer, so gaps has to outlive the bake.
  net.Sections(r)[0].splits = gaps.data();
  net.Sections(r)[0].split_count = 2;
  Bake(net);
  ASSERT_EQ(g_pieces.size(), 1u);
  EXPECT_EQ(g_pieces[0].header.kind, PAVIO_MESH_LINES);
  // 12 m less the two 2 m gaps leaves 8 m of line, 1.2 square metres.
  EXPECT_NEAR(g_pieces[0].Area(), 0.15 * 8, 1e-4);
}

TEST_F(RoadBake, CallbacksRunInsideStartBakeAndEveryResultBlockIsFreedOnceWhenItEnds) {
  NetworkRecords net;
  net.AddStraightRoad({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}});
  net.Finish();
  const std::int64_t allocated_before = PavioBakeBlocksAllocated();
  const BakeSettings settings{};
  void* baker = CreateMeshBaker(&settings, PAVIO_UPDATE_ROUTE);
  EXPECT_EQ(PavioLiveBakerCount(), bakers_before_ + 1);
  SetAllRoads(baker, net.routes.data(), 1);
  SetBakerCallBack(baker, CollectProgress);
  SetFinishCallBack(baker, CollectPiece);
  StartBake(baker, PAVIO_UPDATE_ROUTE);
  ASSERT_EQ(g_pieces.size(), 2u) << "one result per section piece, all before StartBake returns";
  EXPECT_EQ(g_progress, (std::vector<std::string>{"Roads"}));
  // When the second result arrives the first one's block is still alive, which makes two; one
  // block per result also explains the allocation count below.
  EXPECT_EQ(g_pieces[1].live_blocks, 2) << "results stay valid until the bake ends";
  EXPECT_EQ(PavioLiveBakeBlockCount(), 0);
  EXPECT_EQ(PavioBakeBlocksAllocated() - allocated_before, 2);
  // Clean records are not rebuilt; a released handle is ignored.
  net.routes[0].dirty = 0;
  g_pieces.clear();
  StartBake(baker, PAVIO_UPDATE_ROUTE);
  EXPECT_TRUE(g_pieces.empty());
  ReleaseMeshBaker(baker);
  ReleaseMeshBaker(baker);
  StartBake(baker, PAVIO_UPDATE_ROUTE);
  EXPECT_EQ(PavioLiveBakerCount(), bakers_before_);
}

std::vector<float> g_patch;

// The callback gets no baker argument, so the handler finds its own baker here.
void* g_reentrant_baker = nullptr;

/// A result handler that asks for another bake and then releases the baker it is called from.
void ReenterAndRelease(MeshResult r) {
  // Copies the piece first, while its data is certainly still valid, and only then touches the
  // baker.
  CollectPiece(r);
  StartBake(g_reentrant_baker, PAVIO_UPDATE_ROUTE);
  ReleaseMeshBaker(g_reentrant_baker);
}

TEST_F(RoadBake, BakeAskedForOrReleasedFromInsideItsOwnCallbackIsSafe) {
  NetworkRecords net;
  net.AddStraightRoad({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}});
  net.Finish();
  const BakeSettings settings{};
  g_reentrant_baker = CreateMeshBaker(&settings, PAVIO_UPDATE_ROUTE);
  SetAllRoads(g_reentrant_baker, net.routes.data(), 1);
  SetFinishCallBack(g_reentrant_baker, ReenterAndRelease);
  StartBake(g_reentrant_baker, PAVIO_UPDATE_ROUTE);
  // The road has two sections and would give two results. A nested bake would add more, and going
  // on after the release would deliver the second.
  EXPECT_EQ(g_pieces.size(), 1u) << "no nested bake; nobody is called back after the release";
  ReleaseMeshBaker(g_reentrant_baker);  // already gone: ignored
  g_reentrant_baker = nullptr;
}

// Copies the heights, since the array belongs to the baker, and puts the remaining arguments and
// the first height into one line that a test can compare as text.
void TerrainPatch(std::int32_t id, std::int32_t x, std::int32_t y, float* heights, std::int32_t rows,
                  std::int32_t cols, std::int32_t route) {
  g_patch.assign(heights, heights + rows * cols);
  // Appended piece by piece: g++ warns falsely (-Wrestrict) on chained temporaries.
  std::string line = "patch";
  for (const std::string& part :
       {std::to_string(id), std::to_string(x), std::to_string(y), std::to_string(rows), std::to_string(cols),
        std::to_string(route), std::to_string(heights[0])}) {
    line += ' ';
    line += part;
  }
  g_progress.push_back(line);
}

TEST_F(RoadBake, TerrainPatchUnderARoadRunningOffTheTerrainIsClippedToItsHeightMap) {
  NetworkRecords net;
  const std::int32_t r = net.AddStraightRoad({{-50, 2, 10}, {50, 2, 10}});  // the terrain covers x 0..64
  std::int32_t id = 7;
  // The route names the terrain by id and the record below carries the same 7, which ties the two
  // together. The id is referenced by pointer, so the local must last until the bake is over.
  net.routes[r].terrain_ids = &id;
  net.routes[r].terrain_id_count = 1;
  net.Finish();
  std::vector<float> heights(65 * 65, 0.5f);
  BakeTerrainRecord terrain{};
  terrain.heights = heights.data();
  // 65 samples over 64 m put one sample every metre, so sample indices equal world metres here.
  terrain.height_rows = terrain.height_cols = 65;
  terrain.terrain_id = 7;
  terrain.terrain_size = {64, 10, 64};
  const BakeSettings settings{0.0f, {}, TerrainPatch};
  void* baker = CreateMeshBaker(&settings, 3);
  SetTerrains(baker, &terrain, 1);
  SetAllRoads(baker, net.routes.data(), 1);
  StartBake(baker, 3);
  ReleaseMeshBaker(baker);
  // Cells (1 m) from x -53.5 (clipped to 0) to 53.5 (ceil 54), rows z 10 -/+ 3.5 -> 6..14.
  ASSERT_EQ(g_progress.size(), 1u);
  // The fields are terrain 7, first column 0, first row 6, then 9 rows (6 to 14) by 55 columns (0
  // to 54), route 0 and the untouched corner height 0.5.
  EXPECT_EQ(g_progress[0], "patch 7 0 6 9 55 0 " + std::to_string(0.5f));
  ASSERT_EQ(g_patch.size(), 9u * 55u);
  // Row 4 of the patch is z = 6 + 4 = 10, the road's centre line, and column 20 is x = 20. Heights
  // are stored as a share of the terrain's height, so 2 of 10 is 0.2.
  EXPECT_FLOAT_EQ(g_patch[4 * 55 + 20], 0.2f) << "under the road: its height 2 of the terrain's 10";
  EXPECT_FLOAT_EQ(g_patch[0 * 55 + 20], 0.5f) << "4 m off the centre line the ground stays";
  g_progress.clear();
  g_patch.clear();
}

TEST_F(RoadBake, BadInputGetsASafeResult) {
  const BakeSettings settings{};
  EXPECT_EQ(CreateMeshBaker(nullptr, 1), nullptr);
  // A 0 handle everywhere.
  SetTerrains(nullptr, nullptr, 1);
  SetCrossNodes(nullptr, nullptr, 1);
  SetAllRoads(nullptr, nullptr, 1);
  SetBakerCallBack(nullptr, CollectProgress);
  SetFinishCallBack(nullptr, CollectPiece);
  StartBake(nullptr, 7);
  StartExtrude(nullptr, nullptr, nullptr, -1);
  ReleaseMeshBaker(nullptr);
  EnterNativeLib(nullptr);

  NetworkRecords net;
  const std::int32_t good = net.AddStraightRoad({{0, 0, 0}, {10, 0, 0}});
  const std::int32_t broken = net.AddStraightRoad({{0, 0, 20}, {10, 0, 20}});
  const std::int32_t lost = net.AddStraightRoad({{0, 0, 60}, {10, 0, 60}});
  const std::int32_t curve = net.NewRoute({});
  net.AddSection(curve, {0, 0, 40}, {10, 0, 40}, reinterpret_cast<void*>(0x1234));  // unknown spline handle
  // Finish comes before the records are spoiled, because it would write correct pointers and
  // counts over the bad ones.
  net.Finish();
  net.routes[broken].section_count = INT_MAX;  // a huge count is refused, never read
  net.Sections(lost)[0].position.x = std::numeric_limits<float>::infinity();  // that piece is dropped
  // A count without an array: the good road must still be built although five splits are claimed.
  net.Sections(good)[0].splits = nullptr;
  net.Sections(good)[0].split_count = 5;
  net.Sections(good)[0].side_count = -3;
  net.Paras(good)[0].side_width = std::numeric_limits<float>::quiet_NaN();  // that lane is dropped
  // Crossings: one with five arms is refused, one naming no road is skipped, the good one is built.
  BakeCrossRecord five = net.AddCrossing({0, 0, 0}, {{good, 0, true}, {curve, 0, false}}, PAVIO_CROSS_T);
  five.arm_count = 5;
  net.crossings.back() = five;
  net.AddCrossing({0, 0, 0}, {{good, 0, true}, {99, 0, false}}, PAVIO_CROSS_T);
  net.AddCrossing({10, 0, 20}, {{good, 0, true}, {curve, 0, false}}, PAVIO_CROSS_T);

  void* baker = CreateMeshBaker(&settings, 5);
  // Null with a positive count, a negative count and a huge count are tried in turn. None may
  // leave anything to bake, so the first StartBake delivers no piece.
  SetAllRoads(baker, nullptr, 3);
  SetAllRoads(baker, net.routes.data(), -1);
  SetAllRoads(baker, net.routes.data(), INT_MAX);
  SetCrossNodes(baker, net.crossings.data(), INT_MAX);
  SetTerrains(baker, nullptr, 4);
  SetFinishCallBack(baker, CollectPiece);
  StartBake(baker, 5);
  EXPECT_TRUE(g_pieces.empty()) << "refused blocks are empty lists";
  SetAllRoads(baker, net.routes.data(), 4);
  SetCrossNodes(baker, net.crossings.data(), 3);
  // Set only before the second bake, so the messages counted at the end all come from that one.
  SetBakerCallBack(baker, CollectProgress);
  StartBake(baker, 5);
  StartExtrude(baker, nullptr, nullptr, INT_MAX);
  ReleaseMeshBaker(baker);

  const auto roads = OfKind(PAVIO_MESH_ROAD);
  ASSERT_EQ(roads.size(), 2u)
      << "the good road and the curve that fell back to straight; not the one off at infinity";
  // Of this road's two lanes the one with the NaN width is gone, leaving 3.5 m over 10 m. The
  // other piece keeps both lanes and follows the straight line between its ends, as its spline
  // handle is unknown.
  EXPECT_NEAR(roads[0]->Area(), 3.5 * 10, 1e-3) << "the NaN lane is dropped";
  EXPECT_NEAR(roads[1]->Area(), 7.0 * 10, 1e-3);
  EXPECT_EQ(OfKind(PAVIO_MESH_CROSS_ROAD, true).size(), 1u);
  EXPECT_EQ(OfKind(PAVIO_MESH_CROSS_ROAD, true)[0]->header.cross_index, 2);
  // Each crossing that is left out reports a message starting with "Crossing ", so two are
  // expected, for crossings 0 and 1.
  const auto skipped = std::count_if(g_progress.begin(), g_progress.end(),
                                     [](const std::string& s) { return s.rfind("Crossing ", 0) == 0; });
  EXPECT_EQ(skipped, 2);
}

/// The vertices of a piece in world coordinates at its first or last UV v (distance along).
std::vector<PavioVector3> WorldRow(const Piece& p, PavioVector3 origin, bool last) {
  float v = last ? -1e9f : 1e9f;
  for (const auto& uv : p.uvs) v = last ? std::max(v, uv.y) : std::min(v, uv.y);
  std::vector<PavioVector3> row;
  for (std::size_t i = 0; i < p.vertices.size(); ++i) {
    if (std::abs(p.uvs[i].y - v) < 1e-4f) {
      row.push_back({p.vertices[i].x + origin.x, p.vertices[i].y + origin.y, p.vertices[i].z + origin.z});
    }
  }
  return row;
}

// Returns the first match, or null if there is none, which some tests expect. Only the first
// submesh's side is compared, so a road piece is found by its first lane. The pointer goes stale
// with the next bake or clear.
const Piece* Find(std::int32_t kind, std::int32_t side, std::int32_t part, std::int32_t section) {
  for (const auto& p : g_pieces) {
    if (p.header.kind == kind && p.header.part == part && p.header.section_index == section &&
        p.header.is_cross == 0 && !p.sides.empty() && p.sides.front() == side)
      return &p;
  }
  return nullptr;
}

TEST_F(RoadBake, ThroughRoadRunsOnPastItsOpenEndsOnly) {
  struct Case {
    bool tail_at_crossing;
    double tail_run;
  };
  for (const Case c : {Case{false, 20.0}, Case{true, 0.0}}) {
    g_pieces.clear();
    NetworkRecords net;
    NetworkRecords::Road opts;
    opts.paras = {Lane(PAVIO_LEFT_SIDEWALK, 0, 2), Lane(PAVIO_MID_LEFT_LANE, 2, 3.5f),
                  Lane(PAVIO_MID_RIGHT_LANE, 5.5f, 3.5f)};
    opts.bed_slope = 45.0f;
    const std::int32_t r = net.AddStraightRoad({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, opts);
    net.routes[static_cast<std::size_t>(r)].thruway = 1;
    // The first value is the run past the road's head, the second the run past its tail.
    net.routes[static_cast<std::size_t>(r)].thruway_extend = {10.0f, 20.0f};
    auto& sections = net.Sections(r);
    // Set by hand with no crossing in the network, so the end's index alone has to stop the road
    // from running on.
    if (c.tail_at_crossing) sections[1].tail.cross_index = 0;
    Bake(net);
    const std::string what = c.tail_at_crossing ? "tail at a crossing" : "both ends open";
    // (section, run on before, run on after)
    const std::tuple<int, double, double> expect[] = {{0, 10.0, 0.0}, {1, 0.0, c.tail_run}};
    for (const auto& [k, before, after] : expect) {
      const double length = 50.0 + before + after;
      const Piece* road = Find(PAVIO_MESH_ROAD, PAVIO_MID_LEFT_LANE, PAVIO_PART_NONE, k);
      ASSERT_NE(road, nullptr) << what;
      // The start is counted from the section's own head, so a run before it is negative: -10 for
      // section 0.
      EXPECT_NEAR(road->header.piece_start, -before, 1e-4) << what << k;
      EXPECT_NEAR(road->header.piece_length, length, 1e-4) << what << k;
      EXPECT_NEAR(road->Area(), 7.0 * length, 1e-3) << what << k;
      float lo = 1e9f, hi = -1e9f;
      for (const auto& v : road->vertices) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
      // Half of 50 m lies on each side of the origin, so section 0 starts at x = -35, and section
      // 1 ends at 45 when its tail is open.
      EXPECT_NEAR(lo, -25.0 - before, 1e-3) << what << k;  // relative to the section's midpoint
      EXPECT_NEAR(hi, 25.0 + after, 1e-3) << what << k;
      const Piece* walk = Find(PAVIO_MESH_WALK, PAVIO_LEFT_SIDEWALK, PAVIO_PART_NONE, k);
      ASSERT_NE(walk, nullptr) << what;
      EXPECT_NEAR(walk->Area(), (2.0 + 0.15) * length, 1e-3) << what << k;
      const Piece* bed = Find(PAVIO_MESH_BED, PAVIO_DEFAULT_ROAD, PAVIO_PART_NONE, k);
      ASSERT_NE(bed, nullptr) << what;
      EXPECT_NEAR(bed->Area(), 2.0 * std::sqrt(2.0) * length, 1e-3) << what << k;
    }
    // The joint between the sections stays shared.
    const auto tail =
        WorldRow(*Find(PAVIO_MESH_ROAD, PAVIO_MID_LEFT_LANE, PAVIO_PART_NONE, 0), sections[0].position, true);
    const auto head = WorldRow(*Find(PAVIO_MESH_ROAD, PAVIO_MID_LEFT_LANE, PAVIO_PART_NONE, 1),
                               sections[1].position, false);
    ExpectCovered(tail, head, what + " joint");
  }
}

TEST_F(RoadBake, CornerPatchCarriesWalksBeltsAndKerbsThatMeetTheTrimmedStraights) {
  NetworkRecords net;
  const std::int32_t road = BakeBentFullRoad(net, 0.0f);
  const PavioVector3 node{20, 0, 0};
  const double h = 0.15;
  struct Expect {
    std::int32_t kind;
    std::int32_t side;
    double straight_area;  // per 12 m straight
  };
  // The corner takes 8 m of each 20 m section, so every area is a width times the remaining 12 m;
  // a walk, for example, has 2.15 * 12 = 25.8.
  const Expect table[] = {
      {PAVIO_MESH_WALK, PAVIO_LEFT_SIDEWALK, (2 + h) * 12},
      {PAVIO_MESH_WALK, PAVIO_RIGHT_SIDEWALK, (2 + h) * 12},
      {PAVIO_MESH_BELT, PAVIO_MID_BELT, 1.0 * 12},
      {PAVIO_MESH_KERB, PAVIO_LEFT_SIDEWALK, h * 12},
      {PAVIO_MESH_KERB, PAVIO_MID_BELT, 2 * h * 12},
      {PAVIO_MESH_KERB, PAVIO_RIGHT_SIDEWALK, h * 12},
  };
  for (const Expect& e : table) {
    const std::string what = "kind " + std::to_string(e.kind) + " side " + std::to_string(e.side);
    const Piece* patch = Find(e.kind, e.side, PAVIO_PART_HEAD, 1);
    ASSERT_NE(patch, nullptr) << what;
    for (int k = 0; k < 2; ++k) {
      const Piece* straight = Find(e.kind, e.side, PAVIO_PART_NONE, k);
      ASSERT_NE(straight, nullptr) << what;
      EXPECT_NEAR(straight->Area(), e.straight_area, 1e-3) << what << " straight " << k;
      EXPECT_NEAR(straight->header.piece_start, k == 0 ? 0.0f : 8.0f, 1e-4f) << what;
      EXPECT_NEAR(straight->header.piece_length, 12.0f, 1e-4f) << what;
      // Here too the first straight's last row is matched with the patch's first row, and the
      // second's first row with the patch's last.
      const auto cut = WorldRow(*straight, net.Sections(road)[k].position, k == 0);
      const auto end = WorldRow(*patch, node, k == 1);
      EXPECT_EQ(cut.size(), end.size()) << what;
      ExpectCovered(cut, end, what + " cut " + std::to_string(k));
    }
  }
  // The inner walk runs from radius 2 to 4 about the corner's centre: a quarter annulus on top
  // and a quarter circle of radius 2 as its outer face.
  const Piece* inner = Find(PAVIO_MESH_WALK, PAVIO_LEFT_SIDEWALK, PAVIO_PART_HEAD, 1);
  // The top is 0.25 * pi * 12 = 9.42 and the outer face pi * 0.15 = 0.47, together 9.90. Chords
  // and the cubic only approximate the circle, hence the half per cent of slack.
  const double expected = 0.25 * 3.14159265 * (16 - 4) + 0.5 * 3.14159265 * 2 * h;
  EXPECT_NEAR(inner->Area(), expected, 0.005 * expected);
}

TEST_F(RoadBake, BentRoadsBedFollowsItsCornerPatch) {
  NetworkRecords net;
  const std::int32_t road = BakeBentFullRoad(net, 45.0f);
  const PavioVector3 node{20, 0, 0};
  const Piece* patch = Find(PAVIO_MESH_BED, PAVIO_DEFAULT_ROAD, PAVIO_PART_HEAD, 1);
  ASSERT_NE(patch, nullptr) << "the corner has a bed";
  EXPECT_EQ(Find(PAVIO_MESH_BED, PAVIO_DEFAULT_ROAD, PAVIO_PART_TAIL, 0), nullptr) << "patched once";
  // Its top edges lie on the road's rounded outer edges (radius 2 and 14), its foot 1 m further out.
  for (const auto& v : patch->vertices) {
    // Distance from the corner's centre at (12, 8), after moving the vertex from node-relative to
    // world coordinates.
    const double r = std::hypot(v.x + node.x - 12.0, v.z + node.z - 8.0);
    const bool top = std::abs(v.y) < 1e-4f;
    EXPECT_TRUE(top || std::abs(v.y + 1.0f) < 1e-4f) << v.y;
    const double inner = top ? 2.0 : 1.0;
    // Radii mirror about the centre line's 8, so the partner of r is 16 - r: top edges lie at 2 or
    // 14 and feet at 1 or 15. The smaller difference picks the side the vertex belongs to.
    EXPECT_NEAR(std::min(std::abs(r - inner), std::abs(r - (16.0 - inner))), 0.0, 0.02) << r;
  }
  for (int k = 0; k < 2; ++k) {
    const Piece* straight = Find(PAVIO_MESH_BED, PAVIO_DEFAULT_ROAD, PAVIO_PART_NONE, k);
    ASSERT_NE(straight, nullptr);
    EXPECT_NEAR(straight->header.piece_length, 12.0f, 1e-4f) << "stops where the patch starts";
    EXPECT_NEAR(straight->Area(), 2.0 * std::sqrt(2.0) * 12.0, 1e-3);
    ExpectCovered(WorldRow(*straight, net.Sections(road)[k].position, k == 0), WorldRow(*patch, node, k == 1),
                  "bed cut " + std::to_string(k));
  }
}

TEST_F(RoadBake, CrossingBedsFallFromTheCornersOuterEdges) {
  // A straight-through crossing without walks: each side is one 20 m edge of the ground.
  {
    NetworkRecords net;
    NetworkRecords::Road opts;
    opts.bed_slope = 45.0f;
    const std::int32_t a = net.AddStraightRoad({{-60, 0, 0}, {-10, 0, 0}}, opts);
    const std::int32_t b = net.AddStraightRoad({{10, 0, 0}, {60, 0, 0}}, opts);
    BakeCrossRecord& c = net.AddCrossing({0, 0, 0}, {{a, 0, true}, {b, 0, false}}, PAVIO_CROSS_N);
    // Without walks the beds start directly at the ground's edge, so their top points can be
    // compared with the ground's own vertices.
    c.arms[0].create_walks = c.arms[1].create_walks = 0;
    Bake(net);
    const auto beds = OfKind(PAVIO_MESH_BED, true);
    ASSERT_EQ(beds.size(), 2u);
    const auto ground = OfKind(PAVIO_MESH_CROSS_ROAD, true);
    ASSERT_EQ(ground.size(), 1u);
    for (std::size_t i = 0; i < beds.size(); ++i) {
      // The two beds share kind and crossing, so the piece index is what tells them apart.
      EXPECT_EQ(beds[i]->header.piece_index, static_cast<std::int32_t>(i)) << "named apart";
      // 1 m down and 1 m out at 45 degrees makes a slope sqrt(2) wide, along a 20 m edge.
      EXPECT_NEAR(beds[i]->Area(), 20.0 * std::sqrt(2.0), 1e-3);
      std::vector<PavioVector3> top;
      float lowest = 0.0f;
      for (const auto& v : beds[i]->vertices) {
        if (std::abs(v.y) < 1e-4f) top.push_back(v);
        lowest = std::min(lowest, v.y);
        // The ground is 7 m wide, so anything nearer than 3.5 m to the centre line would lie under
        // it.
        EXPECT_GE(std::abs(v.z), 3.5f - 1e-3f) << "outside the ground";
      }
      EXPECT_NEAR(lowest, -1.0f, 1e-4f);
      ExpectCovered(top, ground[0]->vertices, "bed " + std::to_string(i) + " on the ground's edge");
    }
  }
  // A T crossing with corner walks: its beds start under the walks' outer faces; with only the
  // beds dirty nothing else is rebuilt; a road without a bed gives its corners none.
  for (const std::int32_t flags : {6, 5}) {
    g_pieces.clear();
    NetworkRecords net;
    NetworkRecords::Road opts;
    opts.bed_slope = 30.0f;
    const std::int32_t a = net.AddStraightRoad({{-60, 0, 0}, {-10, 0, 0}}, opts);
    const std::int32_t b = net.AddStraightRoad({{10, 0, 0}, {60, 0, 0}}, opts);
    // The third road has no bed. Each of the three corners still lies next to a or b, so three
    // beds are expected.
    const std::int32_t c = net.AddStraightRoad({{0, 0, -10}, {0, 0, -60}});
    net.AddCrossing({0, 0, 0}, {{a, 0, true}, {b, 0, false}, {c, 0, false}}, PAVIO_CROSS_T).dirty_flags =
        flags;
    // With the roads clean, the only pieces delivered come from the crossing, which lets the beds
    // be compared with the total below.
    net.routes[static_cast<std::size_t>(a)].dirty = net.routes[static_cast<std::size_t>(b)].dirty =
        net.routes[static_cast<std::size_t>(c)].dirty = 0;
    Bake(net);
    const auto beds = OfKind(PAVIO_MESH_BED, true);
    ASSERT_EQ(beds.size(), 3u) << flags << ": the corners next to roads with beds";
    if (flags == 5) {
      EXPECT_EQ(g_pieces.size(), beds.size()) << "only the beds";
      continue;
    }
    const auto walks = OfKind(PAVIO_MESH_CROSS_WALK, true);
    ASSERT_EQ(walks.size(), 1u);
    for (const Piece* bed : beds) {
      std::vector<PavioVector3> top;
      for (const auto& v : bed->vertices) {
        // Vertices at height 0 are the bed's top edge; the sloping foot is left out of the
        // comparison.
        if (std::abs(v.y) < 1e-4f) top.push_back(v);
      }
      ExpectCovered(top, walks[0]->vertices, "bed meets the walk's outer face");
    }
  }
}

TEST_F(RoadBake, EdgeShapesBecomeStripsAlongTheirLaneEdges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::int32_t edge;
    EdgeShape shape;
    // Doubles as the marker for cases that must give no strip: with 0 the test only checks that
    // nothing was built.
    double area;        // over the 40 m section; 0: no strip
    double x_lo, x_hi;  // lateral extent (the road runs along +z, its left edge at x -4)
    double y_hi;
  };
  // The exact length of that curve is 0.5 * (1.4142 + 0.8814) = 1.148 m, so the strip covers about
  // 45.9 square metres over 40 m.
  const double bow = 0.5 * (std::sqrt(2.0) + std::asinh(1.0));  // arc of the quadratic (0,0) (0.5,0.5) (1,0)
  // Shape points are offsets from the named lane edge, across and up. The road is 8 m wide, so its
  // right edge is at 4 and the belt's left edge at 3.5 - 4 = -0.5. In the bowed case {0, 0.5} puts
  // the control point half a metre above the strip's middle, and the curve itself rises to half of
  // that, 0.25.
  const Case cases[] = {
      {"upright 0.3 m at the right edge",
       PAVIO_EDGE_RIGHT_OUTER,
       {7, {0, 0}, {0, 0.3f}, {0, 0}},
       0.3 * 40,
       4.0,
       4.0,
       0.3},
      {"flat 1 m outside the left edge",
       PAVIO_EDGE_LEFT_OUTER,
       {7, {-1, 0}, {0, 0}, {0, 0}},
       40,
       -5.0,
       -4.0,
       0},
      {"bowed 1 m across the mid belt's left edge",
       PAVIO_EDGE_MID_BELT_LEFT,
       {7, {0, 0}, {1, 0}, {0, 0.5f}},
       bow * 40,
       -0.5,
       0.5,
       0.25},
      {"edge of a side the road lacks", PAVIO_EDGE_LEFT_BELT_LEFT, {7, {0, 0}, {1, 0}, {0, 0}}, 0, 0, 0, 0},
      {"not finite", PAVIO_EDGE_RIGHT_OUTER, {7, {nan, 0}, {1, 0}, {0, 0}}, 0, 0, 0, 0},
      {"unknown edge", 12, {7, {0, 0}, {1, 0}, {0, 0}}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    g_pieces.clear();
    NetworkRecords net;
    NetworkRecords::Road opts;
    opts.paras = {Lane(PAVIO_MID_LEFT_LANE, 0, 3.5f), Lane(PAVIO_MID_BELT, 3.5f, 1.0f),
                  Lane(PAVIO_MID_RIGHT_LANE, 4.5f, 3.5f)};
    const std::int32_t r = net.AddStraightRoad({{0, 0, 0}, {0, 0, 40}}, opts);
    EdgeShape shapes[] = {c.shape};
    // The second record is an empty edge, which must add nothing; the single strip expected below
    // depends on that. Both arrays are referenced by pointer and stay in scope until the bake is
    // done.
    BakeEdgeRecord edges[] = {{c.edge, shapes, 1}, {PAVIO_EDGE_LEFT_WALK_RIGHT, nullptr, 0}};
    net.Sections(r)[0].lane_edges = edges;
    net.Sections(r)[0].lane_edge_count = 2;
    Bake(net);
    std::vector<const Piece*> strips;
    for (const Piece* p : OfKind(PAVIO_MESH_BELT)) {
      if (p->header.piece_index != 0) strips.push_back(p);  // piece 0 is the belt itself
    }
    if (c.area == 0) {
      EXPECT_TRUE(strips.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(strips.size(), 1u) << c.what;
    // A strip on a belt's edge carries the belt's side, while one on the road's outer edge carries
    // the default road side.
    EXPECT_EQ(strips[0]->sides,
              (std::vector<std::int32_t>{c.edge == PAVIO_EDGE_MID_BELT_LEFT ? PAVIO_MID_BELT
                                                                            : PAVIO_DEFAULT_ROAD}));
    EXPECT_NEAR(strips[0]->Area(), c.area, 0.005 * c.area) << c.what;
    float lo = 1e9f, hi = -1e9f, top = -1e9f;
    // The section's midpoint has x = 0 and y = 0, so these relative extents can be compared
    // directly with the table's lateral positions and heights.
    for (const auto& v : strips[0]->vertices) {
      lo = std::min(lo, v.x), hi = std::max(hi, v.x), top = std::max(top, v.y);
    }
    EXPECT_NEAR(lo, c.x_lo, 1e-3) << c.what;
    EXPECT_NEAR(hi, c.x_hi, 1e-3) << c.what;
    EXPECT_NEAR(top, c.y_hi, 1e-3) << c.what;
  }
}

}  // namespace
}  // namespace pavio
