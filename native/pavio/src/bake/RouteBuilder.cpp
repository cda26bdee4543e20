/*
 * Turns one route record into mesh pieces. The constructor cleans the lanes into a profile sorted
 * from left to right, makes one path per section, mitres the paths where they meet and lengthens a
 * through road's open ends. Build then sweeps faces of the cross-section along each dirty section
 * and sends surface, walks, belts, kerbs, corner patches, edge strips and bed to the sink. Lateral
 * positions count from the road's left edge, and `At` turns them into world points. All pieces
 * share the one `mesh_`, so each must Reset it first and emit it before the next begins.
 */
#include "native/pavio/src/bake/RouteBuilder.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

namespace pavio::bake {
namespace {

V3 Flat(V3 v) {
  return {v.x, 0.0, v.z};
}

constexpr double kDefaultKerbWidth = 0.2;
constexpr double kDefaultKerbHeight = 0.15;
constexpr double kBedDepth = 1.0;
constexpr double kJoinDistance = 0.05;      // section ends closer than this are one joint
constexpr double kSharpestMitreCos = 0.05;  // a turn of about 174 degrees
constexpr double kMaxThruway = 10000.0;
constexpr std::int32_t kEdgePiece = 1;  // the belts of a side are its piece 0

/// One flat or upright face of a cross-section: lateral positions from the left edge, heights
/// above the surface, and the side it faces as (right, up) components.
struct Face {
  double x0, y0, x1, y1;
  double face_right, face_up;
};

// A zero or non-finite ratio counts as 1, since zero would squeeze the texture to a single
// coordinate. Negative ratios pass and mirror it.
double Ratio(float v) {
  return (std::isfinite(v) && v != 0.0f) ? v : 1.0;
}

// Rotation comes first, then ratio, then offset. With u = 2, v = 0, a rotation of 90 degrees,
// ratios of 0.5 and an offset of (0.1, 0), the rotated pair is (0, 2) and the result (0.1, 1).
std::pair<double, double> Uv(const LaneUVParam& uv, double u, double v) {
  const double rot = Sanitised(uv.rotation) * kPi / 180.0;
  double ru = u;
  double rv = v;
  if (rot != 0.0) {
    ru = u * std::cos(rot) - v * std::sin(rot);
    rv = u * std::sin(rot) + v * std::cos(rot);
  }
  return {ru * Ratio(uv.tex_ratio.x) + Sanitised(uv.tex_offset.x),
          rv * Ratio(uv.tex_ratio.y) + Sanitised(uv.tex_offset.y)};
}

constexpr LaneUVParam kMetres{0.0f, {1.0f, 1.0f}, {0.0f, 0.0f}};

std::int32_t Count(std::int32_t count, const void* block) {
  return (block == nullptr || count < 0 || count > PAVIO_MAX_BAKE_LIST) ? 0 : count;
}

/// The stretches [a, b] of [0, length] that are built: every split that does not build its mesh
/// cuts its stretch out.
std::vector<std::pair<double, double>> Built(double length, const SplitPara* splits, std::int32_t count) {
  std::vector<std::pair<double, double>> built{{0.0, length}};
  count = Count(count, splits);
  for (std::int32_t i = 0; i < count; ++i) {
    const SplitPara& split = splits[i];
    if (split.build_mesh != 0 || !std::isfinite(split.start_dis) || !std::isfinite(split.end_dis)) continue;
    // A split may be given with its ends swapped, and is clipped to the section before it cuts.
    const double a = std::max(0.0, static_cast<double>(std::min(split.start_dis, split.end_dis)));
    const double b = std::min(length, static_cast<double>(std::max(split.start_dis, split.end_dis)));
    if (b <= a) continue;
    std::vector<std::pair<double, double>> next;
    for (const auto& [s, e] : built) {
      if (b <= s || a >= e) {
        next.emplace_back(s, e);
        continue;
      }
      // What remains on either side of the cut is kept. With length 100 and splits 30 to 40 and 90
      // to 120, the first leaves [0, 30] and [40, 100]; the second, clipped to 90 to 100, turns
      // the latter into [40, 90].
      if (a > s) next.emplace_back(s, a);
      if (b < e) next.emplace_back(b, e);
    }
    built = std::move(next);
  }
  std::erase_if(built, [](const auto& stretch) { return stretch.second - stretch.first < 1e-4; });
  return built;
}

/// Edge strip offsets further than this from their edge are not believed.
constexpr double kMaxEdgeOffset = 50.0;
constexpr int kEdgeBowSteps = 8;

/// The faces of one edge shape's cross-section at lateral position x (none for a shape that is
/// not finite or has no extent).
std::vector<Face> EdgeFaces(const EdgeShape& shape, double x) {
  const auto off = [](float v) {
    return std::isfinite(v) ? std::clamp(double{v}, -kMaxEdgeOffset, kMaxEdgeOffset) : 0.0;
  };
  // A non-finite end drops the whole shape, while a non-finite tension just counts as zero and
  // leaves the strip straight.
  if (!std::isfinite(shape.start_off.x) || !std::isfinite(shape.start_off.y) ||
      !std::isfinite(shape.end_off.x) || !std::isfinite(shape.end_off.y))
    return {};
  const double ax = off(shape.start_off.x), ay = off(shape.start_off.y);
  const double bx = off(shape.end_off.x), by = off(shape.end_off.y);
  if (std::hypot(bx - ax, by - ay) < 1e-4) return {};
  const double tx = off(shape.tension.x), ty = off(shape.tension.y);
  const bool bowed = std::hypot(tx, ty) > 1e-6;
  // Bowed: the quadratic through both ends whose control point is the middle moved by the tension.
  const double cx = 0.5 * (ax + bx) + tx, cy = 0.5 * (ay + by) + ty;
  // The curve's middle moves by half the tension. Ends (0, 0) and (1, 0) with tension (0, 0.4) put
  // the control point at (0.5, 0.4) and the middle at (0.5, 0.2). Without tension the single step
  // has w = 1 and lands exactly on the end.
  const int steps = bowed ? kEdgeBowSteps : 1;
  std::vector<Face> faces;
  double px = ax, py = ay;
  for (int i = 1; i <= steps; ++i) {
    const double w = static_cast<double>(i) / steps;
    const double qx = (1 - w) * (1 - w) * ax + 2 * w * (1 - w) * cx + w * w * bx;
    const double qy = (1 - w) * (1 - w) * ay + 2 * w * (1 - w) * cy + w * w * by;
    const double len = std::hypot(qx - px, qy - py);
    // The normal is the step's direction turned a quarter to the left, so the order of the ends
    // decides the facing: a strip drawn from left to right faces up, one drawn upwards faces left.
    // Steps with no length are left out because the normal divides by it.
    if (len > 1e-9) faces.push_back({x + px, py, x + qx, qy, -(qy - py) / len, (qx - px) / len});
    px = qx, py = qy;
  }
  return faces;
}

}  // namespace

// Gives the edge's lateral position and the side whose index list its strip goes to. A mid belt at
// offset 7 and 2 wide has its left edge at 7 and its right one at 9, both filed under the belt.
// The outer edges exist for every profile; the others give nothing when the profile lacks their
// side.
std::optional<std::pair<double, std::int32_t>> RouteBuilder::EdgeOf(std::int32_t edge_type) const {
  const auto para = [this](std::int32_t id) -> const RoadLanePara* {
    for (const auto& p : profile_.sides) {
      if (p.ID == id) return &p;
    }
    return nullptr;
  };
  const auto left = [&](std::int32_t id) -> std::optional<std::pair<double, std::int32_t>> {
    const RoadLanePara* p = para(id);
    if (p == nullptr) return std::nullopt;
    return std::pair{double{p->side_offset}, id};
  };
  const auto right = [&](std::int32_t id) -> std::optional<std::pair<double, std::int32_t>> {
    const RoadLanePara* p = para(id);
    if (p == nullptr) return std::nullopt;
    return std::pair{double{p->side_offset} + p->side_width, id};
  };
  switch (edge_type) {
    case PAVIO_EDGE_LEFT_OUTER:
      return std::pair{0.0, std::int32_t{PAVIO_DEFAULT_ROAD}};
    case PAVIO_EDGE_RIGHT_OUTER:
      return std::pair{profile_.width, std::int32_t{PAVIO_DEFAULT_ROAD}};
    case PAVIO_EDGE_MID_BELT_LEFT:
      return left(PAVIO_MID_BELT);
    case PAVIO_EDGE_MID_BELT_RIGHT:
      return right(PAVIO_MID_BELT);
    case PAVIO_EDGE_LEFT_WALK_RIGHT:
      return right(PAVIO_LEFT_SIDEWALK);
    case PAVIO_EDGE_LEFT_BELT_LEFT:
      return left(PAVIO_LEFT_BELT);
    case PAVIO_EDGE_LEFT_BELT_RIGHT:
      return right(PAVIO_LEFT_BELT);
    case PAVIO_EDGE_RIGHT_BELT_LEFT:
      return left(PAVIO_RIGHT_BELT);
    case PAVIO_EDGE_RIGHT_BELT_RIGHT:
      return right(PAVIO_RIGHT_BELT);
    case PAVIO_EDGE_RIGHT_WALK_LEFT:
      return left(PAVIO_RIGHT_SIDEWALK);
    default:
      return std::nullopt;
  }
}

bool Profile::Has(std::int32_t id) const {
  return std::any_of(sides.begin(), sides.end(), [id](const RoadLanePara& p) { return p.ID == id; });
}

// The leftmost edge of whatever is not a walk. With walks at 0 to 2 and 9 to 11 and a lane at 2 to
// 9 this gives 2, and CarriagewayRight gives 9. When there are just walks, or no sides, the two
// fall back to the full width, 0 and `width`.
double Profile::CarriagewayLeft() const {
  double left = width;
  for (const auto& p : sides) {
    if (p.ID != PAVIO_LEFT_SIDEWALK && p.ID != PAVIO_RIGHT_SIDEWALK)
      left = std::min(left, double{p.side_offset});
  }
  return left >= width ? 0.0 : left;
}

double Profile::CarriagewayRight() const {
  double right = 0.0;
  for (const auto& p : sides) {
    if (p.ID != PAVIO_LEFT_SIDEWALK && p.ID != PAVIO_RIGHT_SIDEWALK) {
      right = std::max(right, double{p.side_offset} + p.side_width);
    }
  }
  return right <= 0.0 ? width : right;
}

RouteBuilder::RouteBuilder(const BakeRouteRecord& route, const BakeSettings& settings)
    : route_(route), settings_(settings) {
  const std::int32_t paras = Count(route.lane_para_count, route.lane_paras);
  double sum = 0.0;
  for (std::int32_t i = 0; i < paras; ++i) {
    RoadLanePara p = route.lane_paras[i];
    // Lanes without a finite, positive width are left out, so indices into the profile need not
    // match those of the record's block.
    if (!std::isfinite(p.side_offset) || !std::isfinite(p.side_width) || p.side_width <= 0.0f) continue;
    p.side_offset = std::max(p.side_offset, 0.0f);
    profile_.sides.push_back(p);
    sum = std::max(sum, double{p.side_offset} + p.side_width);
  }
  std::sort(profile_.sides.begin(), profile_.sides.end(),
            [](const RoadLanePara& a, const RoadLanePara& b) { return a.side_offset < b.side_offset; });
  // Without a usable total width the road is as wide as its furthest right lane edge.
  profile_.width = std::isfinite(route.total_width) && route.total_width > 0.0f ? route.total_width : sum;
  // A road with a width but no lanes becomes one side covering all of it, so the sweeps below
  // still have a surface to build.
  if (profile_.sides.empty() && profile_.width > 0.0) {
    RoadLanePara whole{};
    whole.ID = PAVIO_DEFAULT_ROAD;
    whole.side_width = static_cast<float>(profile_.width);
    profile_.sides.push_back(whole);
  }
  height_ = Sanitised(route.height_offset) + Sanitised(route.base_height_offset);

  const bool sections_ok =
      route.sections != nullptr && route.section_count > 0 && route.section_count <= PAVIO_MAX_BAKE_SECTIONS;
  const std::int32_t count = sections_ok ? route.section_count : 0;
  sections_.reserve(static_cast<std::size_t>(count));
  paths_.reserve(static_cast<std::size_t>(count));
  for (std::int32_t k = 0; k < count; ++k) {
    // These point into the caller's section block, which must outlive this builder.
    sections_.push_back(&route.sections[k]);
    paths_.emplace_back(route.sections[k], 0.5 * profile_.width);
  }
  // Needs every path in place, and the profile's width for the mitre limit. The extensions start
  // at zero for each path because BuildSection reads them even when RunOn was not called.
  Joints();
  extends_.assign(paths_.size(), {0.0, 0.0});
  if (route.thruway != 0 && route.is_line == 0) RunOn();
}

void RouteBuilder::RunOn() {
  const auto amount = [](float v) {
    return std::isfinite(v) ? std::clamp(double{v}, 0.0, kMaxThruway) : 0.0;
  };
  // Only the route's own open ends run on: not where it joins a crossing, another road or a corner.
  const auto open = [](const BakeNodeEnd& node, bool head) {
    return (head ? node.has_prev : node.has_next) == 0 && node.cross_index < 0 &&
           node.patch_spline == nullptr;
  };
  std::int32_t first = -1;
  std::int32_t last = -1;
  // Finds the first and last sections with geometry of their own. They can be the same section,
  // which may then be lengthened at both ends.
  for (std::int32_t k = 0; k < SectionCount(); ++k) {
    if (sections_[static_cast<std::size_t>(k)]->is_inter_seg != 0) continue;
    if (first < 0) first = k;
    last = k;
  }
  if (first < 0) return;
  const double at_start = amount(route_.thruway_extend.x);
  const double at_end = amount(route_.thruway_extend.y);
  if (open(sections_[static_cast<std::size_t>(first)]->head, true) && at_start > 0.0) {
    paths_[static_cast<std::size_t>(first)].ExtendHead(at_start);
    // Remembered because BuildSection needs the section's own length, and the path's length now
    // includes the extension at its tail.
    extends_[static_cast<std::size_t>(first)].first = at_start;
  }
  if (open(sections_[static_cast<std::size_t>(last)]->tail, false) && at_end > 0.0) {
    paths_[static_cast<std::size_t>(last)].ExtendTail(at_end);
    extends_[static_cast<std::size_t>(last)].second = at_end;
  }
}

void RouteBuilder::Joints() {
  // Inner pieces of a curve run carry no geometry of their own; they are skipped over.
  std::int32_t prev = -1;
  for (std::int32_t k = 0; k < SectionCount(); ++k) {
    if (sections_[static_cast<std::size_t>(k)]->is_inter_seg != 0) continue;
    if (prev >= 0) {
      SectionPath& a = paths_[static_cast<std::size_t>(prev)];
      SectionPath& b = paths_[static_cast<std::size_t>(k)];
      // Sections whose ends lie further apart are not joined and keep their own end directions.
      if (Length(a.Tail().point - b.Head().point) < kJoinDistance) {
        const V3 in = a.Tail().forward;
        const V3 out = b.Head().forward;
        // The sum of both directions halves the turn. For a full reversal the sum vanishes and the
        // outgoing direction is used instead.
        const V3 mid = Normalized(in + out, out);
        const double half_cos = Dot(Normalized(V3{mid.x, 0, mid.z}), Normalized(V3{in.x, 0, in.z}));
        // The mitre keeps the full width up to 120 degrees, and beyond while its inner edge
        // pulls back no further than half way to the next row on either side (it would fold
        // over itself).
        const double half_width = 0.5 * profile_.width;
        const auto& in_rows = a.Rows();
        const auto& out_rows = b.Rows();
        const double in_step =
            in_rows.size() < 2 ? 0.0 : in_rows.back().dist - in_rows[in_rows.size() - 2].dist;
        const double out_step = out_rows.size() < 2 ? 0.0 : out_rows[1].dist - out_rows.front().dist;
        const double room = 0.5 * std::min(in_step, out_step);
        // The smallest cosine the mitre may divide by. With a half width of 4 and rows 6 and 10
        // away, room is 3 and 4 / 5 = 0.8, so 0.5 holds and the scale stops at 2. With rows 20 and
        // 30 away, room is 10 and 4 / 10.77 = 0.37 allows a scale of about 2.7.
        const double least =
            std::min(0.5, std::max(half_width / std::hypot(half_width, room), kSharpestMitreCos));
        // A slanted cross-section must be longer to keep the road's width. A turn of 90 degrees
        // has a half cosine of 0.707 and a scale of 1.414, so a half width of 5 reaches 7.07 along
        // the mitre.
        const double scale = 1.0 / std::max(half_cos, least);
        // Both ends get the same point, direction and scale, so the two sections share one
        // cross-section and close the small distance the test above tolerates.
        const V3 point = a.Tail().point;
        a.SetTail(point, mid, scale);
        b.SetHead(point, mid, scale);
      }
    }
    prev = k;
  }
}

double RouteBuilder::PatchReach(const BakeNodeEnd& node, const SectionPath& path, bool at_head) const {
  // Curves are not cut back, and a spline with fewer than two frames gives no patch, so neither
  // has a reach.
  if (path.IsCurve() || node.patch_spline == nullptr || GetRoadFrameCount(node.patch_spline) < 2) return 0.0;
  BakeSectionRecord curve{};
  curve.is_curve = 1;
  curve.curve_spline = node.patch_spline;
  const SectionPath patch(curve, 0.5 * profile_.width);
  const double begin = path.Begin();
  const double length = path.Length() - begin;
  if (patch.Length() < 1e-4 || length < 1e-4) return 0.0;
  const V3 from = path.Head().point;
  const V3 chord = Normalized(Flat(path.Tail().point - from), path.Head().forward);
  const V3 across = RightOf(chord);
  // The patch end lying on this straight's centre line; how far it is from the section's end.
  double reach = 0.0;
  double nearest = 0.5 * profile_.width;
  // Both patch ends are measured in plan against the straight: `along` it and `off` its centre
  // line. The one nearest the line wins, if it is within half the road's width. On a straight 50
  // long, a patch end at 42 gives a tail reach of 50 - 42 = 8.
  for (const V3 p : {patch.Head().point, patch.Tail().point}) {
    const double along = Dot(Flat(p - from), chord);
    const double off = std::abs(Dot(Flat(p - from), across));
    if (along < -1e-6 || along > length + 1e-6 || off >= nearest) continue;
    nearest = off;
    reach = at_head ? along : length - along;
  }
  return std::clamp(reach, 0.0, length);
}

// Null for an index outside the route. Otherwise the row belongs to this builder's paths, so it is
// valid no longer than the builder and already includes mitres and extensions.
const PathRow* RouteBuilder::End(std::int32_t section, bool at_end) const {
  if (section < 0 || section >= SectionCount()) return nullptr;
  const SectionPath& path = paths_[static_cast<std::size_t>(section)];
  return at_end ? &path.Tail() : &path.Head();
}

V3 RouteBuilder::At(const PathRow& row, double x, double y) const {
  // Moves x from the left edge to the centre line: on a road 10 wide, x = 0 lies 5 to the left and
  // x = 10 lies 5 to the right, both stretched by the row's mitre scale. Heights add to the
  // route's own offset.
  return row.point + row.right * ((x - 0.5 * profile_.width) * row.scale) + kUp * (height_ + y);
}

int RouteBuilder::Build(ResultSink& sink) {
  int built = 0;
  for (std::int32_t k = 0; k < SectionCount(); ++k) {
    // The negated comparison also turns away a path whose length is not a number.
    const BakeSectionRecord& s = *sections_[static_cast<std::size_t>(k)];
    if (s.dirty == 0 || s.is_inter_seg != 0 || !(paths_[static_cast<std::size_t>(k)].Length() > 1e-4))
      continue;
    BuildSection(k, sink);
    ++built;
  }
  return built;
}

void RouteBuilder::BuildSection(std::int32_t index, ResultSink& sink) {
  const BakeSectionRecord& s = *sections_[static_cast<std::size_t>(index)];
  const SectionPath& path = paths_[static_cast<std::size_t>(index)];
  // Distances along the section: 0 to `length` is the section itself; `begin` (below 0) and `end`
  // (past `length`) are where a through road runs on past its open ends.
  const double begin = path.Begin();
  const double end = path.Length();
  // Takes off the tail extension. A section 100 long, run on by 20 at its head and 30 at its tail,
  // has begin -20, end 130 and length 100.
  const double length = end - extends_[static_cast<std::size_t>(index)].second;
  const V3 origin = FromFloat(s.position);
  const std::int32_t uv_count = Count(s.side_uv_count, s.side_uvs);
  const std::int32_t side_count = Count(s.side_count, s.sides);

  const V3 chord = Normalized(Flat(path.Tail().point - path.Head().point), path.Head().forward);
  // A corner patch at either end covers the corner: the straight's pieces stop where it starts.
  const double head_cut = PatchReach(s.head, path, true);
  // The head's cut goes first and the tail gets at most what is left, so the two cannot cross. On
  // a path 10 long with reaches 7 and 6, the tail is cut by 3 and nothing of the straight remains.
  const double tail_cut = std::min(PatchReach(s.tail, path, false), end - begin - head_cut);
  const double from_cut = begin + head_cut;
  const double to_cut = end - tail_cut;

  MeshResult header{};
  header.route_index = route_.route_index;
  header.section_index = index;
  header.cross_index = -1;
  // The header is shared by all pieces of the section: this sets kind, piece and range, while
  // `part` keeps whatever the caller last put there.
  const auto emit = [&](std::int32_t kind, std::int32_t piece, double from, double to) {
    header.kind = kind;
    header.piece_index = piece;
    header.piece_start = static_cast<float>(from);
    header.piece_length = static_cast<float>(to - from);
    sink.Emit(mesh_, header);
  };
  const auto add_face_span = [&](const SectionPath& on, std::size_t list,
                                 const std::vector<std::pair<double, double>>& stretches,
                                 std::span<const Face> faces, const LaneUVParam& uv) {
    for (const auto& [a, b] : stretches) {
      std::vector<PathRow> rows = on.Slice(a, b);
      // Patches pass a path of their own and are not squared; this concerns the section's straight
      // alone.
      if (&on == &path && !path.IsCurve()) {
        // Where a corner patch takes over, the straight ends square to itself so it meets the
        // patch's end cross-section (the joint's mitre belongs to the node, not to the cut).
        for (PathRow* row : {&rows.front(), &rows.back()}) {
          const bool cut = (head_cut > 0.0 && std::abs(row->dist - from_cut) < 1e-6) ||
                           (tail_cut > 0.0 && std::abs(row->dist - to_cut) < 1e-6);
          if (!cut) continue;
          row->forward = chord;
          row->right = RightOf(chord);
          row->scale = 1.0;
        }
      }
      for (const Face& f : faces) {
        // Across an upright face x does not change, so u follows the height instead. A kerb face
        // 0.15 high gets u from 0 to 0.15.
        const bool upright = std::abs(f.x1 - f.x0) < 1e-9;
        const double u0 = upright ? f.y0 : f.x0;
        const double u1 = upright ? f.y1 : f.x1;
        std::int32_t pa = -1;
        std::int32_t pb = -1;
        for (const PathRow& row : rows) {
          const V3 n = Normalized(row.right * f.face_right + kUp * f.face_up, kUp);
          const auto [ua, va] = Uv(uv, u0, row.dist);
          const auto [ub, vb] = Uv(uv, u1, row.dist);
          // Every face has its own pair of vertices in each row, so the normals of neighbouring
          // faces stay apart and edges look sharp. Along the road the rows' vertices are shared.
          const std::int32_t ia = mesh_.AddVertex(At(row, f.x0, f.y0), n, ua, va);
          const std::int32_t ib = mesh_.AddVertex(At(row, f.x1, f.y1), n, ub, vb);
          // The first row of a stretch has nothing behind it, so n rows give n - 1 quads and no
          // quad bridges the gap between two stretches.
          if (pa >= 0) mesh_.Quad(list, pa, pb, ib, ia, n);
          pa = ia;
          pb = ib;
        }
      }
    }
  };
  const auto add_faces = [&](const SectionPath& on, std::size_t list,
                             const std::vector<std::pair<double, double>>& stretches,
                             std::initializer_list<Face> faces, const LaneUVParam& uv) {
    add_face_span(on, list, stretches, std::span<const Face>(faces.begin(), faces.size()), uv);
  };
  const auto side_record = [&](std::int32_t id) -> const BakeSideRecord* {
    for (std::int32_t i = 0; i < side_count; ++i) {
      if (s.sides[i].side == id) return &s.sides[i];
    }
    return nullptr;
  };
  const auto para_uv = [&](std::size_t i) {
    return static_cast<std::int32_t>(i) < uv_count ? s.side_uvs[i] : kMetres;
  };
  // Splits are given over the section; a stretch reaching one of its ends runs on with the path.
  const auto widened = [&](std::vector<std::pair<double, double>> stretches) {
    // With begin -20, length 100 and end 130, the stretches [0, 40] and [60, 100] become [-20, 40]
    // and [60, 130]. Ends made by a split inside the section stay put.
    for (auto& [a, b] : stretches) {
      if (a <= 1e-6) a = begin;
      if (b >= length - 1e-6) b = end;
    }
    return stretches;
  };
  // The stretches of the section's own pieces: widened, then cut back where corner patches start.
  const auto trimmed = [&](const std::vector<std::pair<double, double>>& stretches) {
    std::vector<std::pair<double, double>> out;
    for (const auto& [a, b] : widened(stretches)) {
      const double from = head_cut > 0.0 ? std::max(a, from_cut) : a;
      const double to = tail_cut > 0.0 ? std::min(b, to_cut) : b;
      // Stretches lying wholly under a corner patch end up empty or reversed here and are dropped.
      if (to - from > 1e-4) out.emplace_back(from, to);
    }
    return out;
  };
  const auto road_stretches = Built(length, s.splits, s.split_count);

  // A line route is flat strips in one index list and nothing else. It returns before walks,
  // kerbs, patches and bed, and its stretches are widened but not trimmed.
  if (route_.is_line != 0) {
    mesh_.Reset(origin);
    const std::size_t list = mesh_.List(PAVIO_DEFAULT_ROAD);
    for (std::size_t i = 0; i < profile_.sides.size(); ++i) {
      const RoadLanePara& p = profile_.sides[i];
      add_faces(path, list, widened(road_stretches),
                {{p.side_offset, 0.0, p.side_offset + p.side_width, 0.0, 0.0, 1.0}}, para_uv(i));
    }
    emit(PAVIO_MESH_LINES, 0, begin, end);
    return;
  }

  // The route's own size comes first, then the bake settings, then the default. Values that are
  // zero, negative or not a number fail the comparison and fall through to the next.
  const double walk_h = route_.side_kerb_size.y > 0.0f ? route_.side_kerb_size.y
                        : settings_.kerb_size.y > 0.0f ? settings_.kerb_size.y
                                                       : kDefaultKerbHeight;
  const double belt_h = route_.belt_kerb_size.y > 0.0f ? route_.belt_kerb_size.y : walk_h;
  const double kerb_w = route_.side_kerb_size.x > 0.0f ? route_.side_kerb_size.x
                        : settings_.kerb_size.x > 0.0f ? settings_.kerb_size.x
                                                       : kDefaultKerbWidth;
  const double width = profile_.width;
  // A side with a walk gets its kerb from the walk's inner face, so the road's edge has one of its
  // own just where there is no walk.
  const bool left_kerb = route_.build_kerb != 0 && !profile_.Has(PAVIO_LEFT_SIDEWALK);
  const bool right_kerb = route_.build_kerb != 0 && !profile_.Has(PAVIO_RIGHT_SIDEWALK);
  const LaneUVParam kerb_uv{0.0f, s.kerb_uv_scale, s.kerb_uv_offset};

  // Everything the road carries along one path: the surface (one index list per lane side), the
  // walks and belts with their kerb faces, and the kerbs along the road's own edges. The section
  // builds it over its stretches; a corner patch over the whole of its spline.
  const auto build_pieces = [&](const SectionPath& on, V3 at, std::int32_t part, const auto& stretches_of,
                                double from, double to) {
    header.part = part;
    mesh_.Reset(at);
    // `stretches_of` decides what the splits mean: the section trims the stretches, whereas a
    // patch ignores them and returns its whole spline, since split distances run along the
    // section.
    const auto surface = stretches_of(road_stretches);
    for (std::size_t i = 0; i < profile_.sides.size(); ++i) {
      const RoadLanePara& p = profile_.sides[i];
      if (p.ID < PAVIO_SIDE_LEFT_LANE || p.ID > PAVIO_DEFAULT_ROAD) continue;
      // Lanes with the same ID share a list, so a submesh stands for a side and not for a single
      // lane.
      add_faces(on, mesh_.List(p.ID), surface,
                {{p.side_offset, 0.0, p.side_offset + p.side_width, 0.0, 0.0, 1.0}}, para_uv(i));
    }
    emit(PAVIO_MESH_ROAD, 0, from, to);

    for (std::size_t i = 0; i < profile_.sides.size(); ++i) {
      const RoadLanePara& p = profile_.sides[i];
      const bool walk = p.ID == PAVIO_LEFT_SIDEWALK || p.ID == PAVIO_RIGHT_SIDEWALK;
      const bool belt = p.ID >= PAVIO_LEFT_BELT && p.ID <= PAVIO_RIGHT_BELT;
      if (!walk && !belt) continue;
      const BakeSideRecord* record = side_record(p.ID);
      // A side with a record of its own follows that record's splits, even if it has none;
      // otherwise it is interrupted where the road is.
      const auto stretches = stretches_of(
          record != nullptr ? Built(length, record->splits, record->split_count) : road_stretches);
      const double x0 = p.side_offset;
      const double x1 = p.side_offset + p.side_width;
      const double h = walk ? walk_h : belt_h;
      const Face left_face{x0, 0.0, x0, h, -1.0, 0.0};
      const Face right_face{x1, 0.0, x1, h, 1.0, 0.0};
      const Face top{x0, h, x1, h, 0.0, 1.0};
      mesh_.Reset(at);
      const std::size_t list = mesh_.List(p.ID);
      const LaneUVParam surface_uv = record != nullptr ? record->surface_uv : para_uv(i);
      // A walk's outer face goes with its top, and the face towards the road goes into the kerb
      // piece below. Belts have road on both sides, so both their faces are kerbs.
      if (p.ID == PAVIO_LEFT_SIDEWALK) {
        add_faces(on, list, stretches, {top, left_face}, surface_uv);
      } else if (p.ID == PAVIO_RIGHT_SIDEWALK) {
        add_faces(on, list, stretches, {top, right_face}, surface_uv);
      } else {
        add_faces(on, list, stretches, {top}, surface_uv);
      }
      emit(walk ? PAVIO_MESH_WALK : PAVIO_MESH_BELT, 0, from, to);

      mesh_.Reset(at);
      const std::size_t kerb_list = mesh_.List(p.ID);
      const LaneUVParam k_uv = record != nullptr ? record->kerb_uv : kerb_uv;
      if (p.ID == PAVIO_LEFT_SIDEWALK) {
        add_faces(on, kerb_list, stretches, {right_face}, k_uv);
      } else if (p.ID == PAVIO_RIGHT_SIDEWALK) {
        add_faces(on, kerb_list, stretches, {left_face}, k_uv);
      } else {
        add_faces(on, kerb_list, stretches, {left_face, right_face}, k_uv);
      }
      emit(PAVIO_MESH_KERB, 0, from, to);
    }

    if (left_kerb || right_kerb) {
      // Kerbs along the road's own edges sit just outside its width.
      mesh_.Reset(at);
      const std::size_t list = mesh_.List(PAVIO_DEFAULT_ROAD);
      // Three faces: the one towards the road at x = 0, the top, and the outer one. A kerb 0.2
      // wide spans x from -0.2 to 0, and the right one mirrors this beyond `width`.
      if (left_kerb) {
        add_faces(on, list, surface,
                  {{0.0, 0.0, 0.0, walk_h, 1.0, 0.0},
                   {-kerb_w, walk_h, 0.0, walk_h, 0.0, 1.0},
                   {-kerb_w, 0.0, -kerb_w, walk_h, -1.0, 0.0}},
                  kerb_uv);
      }
      if (right_kerb) {
        add_faces(on, list, surface,
                  {{width, 0.0, width, walk_h, -1.0, 0.0},
                   {width, walk_h, width + kerb_w, walk_h, 0.0, 1.0},
                   {width + kerb_w, 0.0, width + kerb_w, walk_h, 1.0, 0.0}},
                  kerb_uv);
      }
      emit(PAVIO_MESH_KERB, 0, from, to);
    }
    // Put back so that pieces emitted later for the section itself do not carry the patch's part.
    header.part = PAVIO_PART_NONE;
  };
  // The bed: an embankment falling away from both outer edges at the bed slope, along the
  // section up to where its corner patches start and along each patch.
  const double slope = Sanitised(route_.bed_slope) * kPi / 180.0;
  // The margins at both ends keep the tangent below away from zero and from infinity.
  const bool has_bed = route_.ignore_terrain == 0 && slope > 0.01 && slope < 0.5 * kPi - 0.01;
  const auto build_bed = [&](const SectionPath& on, V3 at, std::int32_t part, double from, double to) {
    if (!has_bed || to - from < 1e-4) return;
    // How far out the bed goes while it drops by its depth of 1: 1 at 45 degrees, about 1.73 at
    // 30. It starts at the outer edge of a kerb where there is one.
    const double run = kBedDepth / std::tan(slope);
    const double xl = left_kerb ? -kerb_w : 0.0;
    const double xr = right_kerb ? width + kerb_w : width;
    header.part = part;
    mesh_.Reset(at);
    const std::size_t list = mesh_.List(PAVIO_DEFAULT_ROAD);
    const LaneUVParam bed_uv{0.0f, route_.bed_uv_scale, route_.bed_uv_offset};
    add_faces(on, list, {{from, to}},
              {{xl - run, -kBedDepth, xl, 0.0, -std::sin(slope), std::cos(slope)},
               {xr, 0.0, xr + run, -kBedDepth, std::sin(slope), std::cos(slope)}},
              bed_uv);
    // The number runs on over all sections and patches of the route, so its beds have different
    // piece indices.
    emit(PAVIO_MESH_BED, bed_pieces_++, from, to);
    header.part = PAVIO_PART_NONE;
  };
  build_pieces(path, origin, PAVIO_PART_NONE, trimmed, from_cut, to_cut);

  // Corner patches, reported as pieces of their node. A node between two sections is patched
  // once, from the section it starts.
  const auto patch = [&](const BakeNodeEnd& node, std::int32_t part) {
    if (node.patch_spline == nullptr || GetRoadFrameCount(node.patch_spline) < 2) return;
    BakeSectionRecord curve{};
    curve.is_curve = 1;
    curve.curve_spline = node.patch_spline;
    const SectionPath on(curve, 0.5 * profile_.width);
    if (on.Length() < 1e-4) return;
    const auto whole = [&on](const std::vector<std::pair<double, double>>&) {
      return std::vector<std::pair<double, double>>{{0.0, on.Length()}};
    };
    // The patch's vertices are stored relative to the section's position plus the node's offset,
    // not to the section's position alone.
    build_pieces(on, origin + FromFloat(node.offset), part, whole, 0.0, on.Length());
    build_bed(on, origin + FromFloat(node.offset), part, 0.0, on.Length());
  };
  patch(s.head, PAVIO_PART_HEAD);
  // When the next section starts at the same node with the same spline, its head builds this
  // patch, so the tail leaves it out. The last section has no successor and patches its own tail.
  const bool tail_starts_next =
      index + 1 < SectionCount() &&
      sections_[static_cast<std::size_t>(index + 1)]->head.node_id == s.tail.node_id &&
      sections_[static_cast<std::size_t>(index + 1)]->head.patch_spline == s.tail.patch_spline;
  if (!tail_starts_next) patch(s.tail, PAVIO_PART_TAIL);

  // Edge shapes: strips along the lane edges that carry them, all in one belt piece with a list
  // per side the edge belongs to.
  const std::int32_t edge_count = Count(s.lane_edge_count, s.lane_edges);
  if (edge_count > 0) {
    mesh_.Reset(origin);
    const auto stretches = trimmed(road_stretches);
    for (std::int32_t e = 0; e < edge_count; ++e) {
      const BakeEdgeRecord& edge = s.lane_edges[e];
      const auto place = EdgeOf(edge.edge_type);
      const std::int32_t shapes = Count(edge.shape_count, edge.shapes);
      // An edge of a side the profile does not have is passed over, as there is no position to put
      // its strip at.
      if (!place || shapes == 0) continue;
      const std::size_t list = mesh_.List(place->second);
      for (std::int32_t k = 0; k < shapes; ++k) {
        const std::vector<Face> faces = EdgeFaces(edge.shapes[k], place->first);
        if (!faces.empty()) add_face_span(path, list, stretches, faces, kMetres);
      }
    }
    // Piece 1 keeps the strips apart from the belts of the same section, which are emitted with
    // the same kind as piece 0.
    emit(PAVIO_MESH_BELT, kEdgePiece, from_cut, to_cut);
  }
  build_bed(path, origin, PAVIO_PART_NONE, from_cut, to_cut);
}

}  // namespace pavio::bake
