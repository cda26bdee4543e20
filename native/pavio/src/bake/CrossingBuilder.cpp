/*
 * Builds the meshes of one road crossing from its record and the baked roads that meet there.
 * PlaceArms has to succeed first: it ties each arm to a road end, orders the arms by angle and
 * sets the centre that the other steps use. Corner then gives the outline between two neighbouring
 * arms, and the ground, kerbs, walks and beds all follow it, so their edges coincide. Build hands
 * one header through the chosen parts; each sets its own kind and emits to the sink, mostly from
 * the shared mesh_, which it resets first.
 */
#include "native/pavio/src/bake/CrossingBuilder.h"

#include <algorithm>
#include <utility>

namespace pavio::bake {
namespace {

// These are single choices, not bits to combine: Wants compares for equality, so 3 means
// kCrossSelf and not the first two together. Only kAll selects more than one.
enum DirtyFlag { kRoundInner = 1, kRoundLine = 2, kCrossSelf = 3, kZebraSelf = 4, kCrossBeds = 5, kAll = 6 };

constexpr double kZebraStripe = 0.5;
// Painted surfaces are raised a little because faces lying in the same plane as the ground would
// flicker through it.
constexpr double kZebraLift = 0.005;
constexpr double kLineWidth = 0.15;
constexpr double kLineLift = 0.003;
constexpr double kDash = 3.0;
constexpr double kDefaultWalk = 2.0;
constexpr int kCornerSteps = 12;
constexpr double kBedDepth = 1.0;  // as deep as the roads' beds

// Measured in the ground plane from +x towards +z, in the range -pi..pi, so differences between
// two angles may need a full turn added.
double Angle(V3 d) {
  return std::atan2(d.z, d.x);
}
/// The direction of turning (increasing angle about the centre) at an arm looking outward.
V3 Turning(V3 outward) {
  // For outward (1, 0, 0) this gives (0, 0, 1), the way in which Angle grows from 0 towards pi /
  // 2.
  return Normalized(V3{-outward.z, 0.0, outward.x});
}
V3 Flat(V3 v) {
  return {v.x, 0.0, v.z};
}

// Texture coordinates come from the world position, so they do not depend on the mesh's origin.
// The order is rotate, scale, offset: with rotation 90, the point x 2, z 3 gives u = -3, v = 2,
// and a scale of 0.5 in x then makes u -1.5. A zero or non-finite scale counts as 1.
std::pair<double, double> GroundUv(const BakeCrossRecord& c, V3 world) {
  const double rot = Sanitised(c.ground_rotation) * kPi / 180.0;
  const double u = world.x * std::cos(rot) - world.z * std::sin(rot);
  const double v = world.x * std::sin(rot) + world.z * std::cos(rot);
  const auto ratio = [](float r) { return (std::isfinite(r) && r != 0.0f) ? r : 1.0; };
  return {u * ratio(c.ground_uv_scale.x) + Sanitised(c.ground_uv_offset.x),
          v * ratio(c.ground_uv_scale.y) + Sanitised(c.ground_uv_offset.y)};
}

/// A ribbon along a polyline: lateral offsets a and b (along `side` at each point), heights ya and yb.
void Ribbon(MeshBuilder& mesh, std::size_t list, const std::vector<V3>& line, const std::vector<V3>& side,
            double a, double ya, double b, double yb, V3 facing_lateral, double facing_up) {
  // -1 means there is no previous pair yet, so the first point adds vertices but no quad, and n
  // points give n - 1 quads.
  std::int32_t pa = -1;
  std::int32_t pb = -1;
  double along = 0.0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) along += Length(line[i] - line[i - 1]);
    // Only the x of facing_lateral is used, as a factor on side: {-1, 0, 0} faces against side at
    // every point, not towards world -x. With {} and facing_up 1 the normal is straight up.
    const V3 n = Normalized(side[i] * Dot(facing_lateral, V3{1, 0, 0}) + kUp * facing_up, kUp);
    // Adding the height to the lateral offset lets the texture run on around an edge: a kerb 0.22
    // wide and 0.25 high uses 0 to 0.25 on its face and 0.25 to 0.47 on its top.
    const std::int32_t ia = mesh.AddVertex(line[i] + side[i] * a + kUp * ya, n, a + ya, along);
    const std::int32_t ib = mesh.AddVertex(line[i] + side[i] * b + kUp * yb, n, b + yb, along);
    if (pa >= 0) mesh.Quad(list, pa, pb, ib, ia, n);
    pa = ia;
    pb = ib;
  }
}

/// The horizontal direction away from the centre line of a polyline, on the side away from `centre`.
std::vector<V3> Outward(const std::vector<V3>& line, V3 centre) {
  std::vector<V3> side(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Uses the neighbours on both sides of a point, and at the two ends the point itself with its
    // one neighbour.
    const V3 tangent = Flat(line[std::min(i + 1, line.size() - 1)] - line[i > 0 ? i - 1 : 0]);
    V3 n = RightOf(Normalized(tangent));
    if (Dot(n, Flat(line[i] - centre)) < 0.0) n = n * -1.0;
    side[i] = n;
  }
  return side;
}

}  // namespace

// Falls back to kDefaultWalk when the road has no sidewalk. If it has two, the one listed last
// decides.
double CrossingBuilder::WalkWidth(const Arm& arm) {
  double walk = kDefaultWalk;
  for (const auto& p : arm.route->Shape().sides) {
    if (p.ID == PAVIO_LEFT_SIDEWALK || p.ID == PAVIO_RIGHT_SIDEWALK) walk = p.side_width;
  }
  return walk;
}

CrossingBuilder::CrossingBuilder(const BakeCrossRecord& crossing, RouteLookup routes)
    : crossing_(crossing), routes_(std::move(routes)), origin_(FromFloat(crossing.position)) {}

bool CrossingBuilder::Wants(std::int32_t flag) const {
  return crossing_.dirty_flags == kAll || crossing_.dirty_flags == flag;
}

// On failure, returns false with the reason in problem_. A negative arm count is treated as zero
// and so ends as fewer than two arms.
bool CrossingBuilder::PlaceArms() {
  const std::int32_t count = crossing_.arm_count;
  if (count > 4) {
    problem_ = "more than four arms";
    return false;
  }
  for (std::int32_t i = 0; i < std::max(count, 0); ++i) {
    Arm arm;
    arm.shape = &crossing_.arms[i];
    arm.route = routes_(arm.shape->route_index);
    const PathRow* end = arm.route != nullptr
                             ? arm.route->End(arm.shape->section_index, arm.shape->at_section_end != 0)
                             : nullptr;
    if (end == nullptr) {
      problem_ = "arm " + std::to_string(i) + " names no baked road section";
      return false;
    }
    arm.row = *end;
    // At a section's end the road runs towards the crossing, so its forward direction is reversed;
    // at a section's start it already points away.
    arm.outward = Normalized(Flat(arm.shape->at_section_end != 0 ? arm.row.forward * -1.0 : arm.row.forward));
    arm.angle = Angle(arm.outward);
    // Every lateral column of the road's end cross-section, so the ground meets it vertex for vertex.
    const Profile& shape = arm.route->Shape();
    const double left = shape.CarriagewayLeft();
    const double right = shape.CarriagewayRight();
    std::vector<double> xs{left, right};
    for (const auto& p : shape.sides) {
      // Takes both borders of each side strip but keeps only those strictly inside the
      // carriageway. With a carriageway from -4 to 4 and a strip at 3 that is 1.5 wide, 3 is kept
      // and 4.5 dropped, giving columns -4, 3, 4.
      for (double x : {double{p.side_offset}, double{p.side_offset} + p.side_width}) {
        if (x > left + 1e-6 && x < right - 1e-6) xs.push_back(x);
      }
    }
    std::sort(xs.begin(), xs.end());
    // Strips that touch share a border; merging equal columns avoids triangles of no width. unique
    // compares neighbours only, so the sort must come first.
    xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return std::abs(a - b) < 1e-6; }),
             xs.end());
    for (double x : xs) arm.edge.push_back(arm.route->At(arm.row, x, 0.0));
    const V3 turning = Turning(arm.outward);
    // Whether lateral offsets run with or against the turning direction depends on which end of
    // the road meets the crossing. After this sort, front() is the first point met when turning
    // and back() the last, which Corner relies on.
    std::sort(arm.edge.begin(), arm.edge.end(),
              [&](V3 a, V3 b) { return Dot(a - arm.row.point, turning) < Dot(b - arm.row.point, turning); });
    arms_.push_back(std::move(arm));
  }
  if (arms_.size() < 2) {
    problem_ = "fewer than two arms";
    return false;
  }
  // Puts neighbouring arms next to each other for Corner. From here an index into arms_ need not
  // match the record's arm order, so each arm's settings are read through its shape pointer.
  std::sort(arms_.begin(), arms_.end(), [](const Arm& a, const Arm& b) { return a.angle < b.angle; });
  V3 sum;
  for (const Arm& arm : arms_) sum = sum + arm.row.point;
  // The mean of the road ends, height included, not the crossing's recorded position, which serves
  // as the meshes' origin.
  centre_ = sum * (1.0 / static_cast<double>(arms_.size()));
  return true;
}

// Runs from the last edge point of arm i to the first edge point of the next arm, both included;
// the modulo joins the last arm to the first.
std::vector<V3> CrossingBuilder::Corner(std::size_t i) const {
  const Arm& a = arms_[i];
  const Arm& b = arms_[(i + 1) % arms_.size()];
  const V3 from = a.edge.back();
  const V3 to = b.edge.front();
  std::vector<V3> out{from};
  if (crossing_.cross_type == PAVIO_CROSS_R) {
    // Round: along a circle about the centre from one arm to the next, turning the same way.
    const V3 da = Flat(from - centre_);
    const V3 db = Flat(to - centre_);
    const double ra = Length(da);
    const double rb = Length(db);
    // The difference may come out negative where the angle wraps: from 170 to -170 degrees it is
    // -340, and one added turn makes it the real sweep of 20.
    double sweep = Angle(db) - Angle(da);
    while (sweep <= 0.0) sweep += 2.0 * kPi;
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep / SectionPath::kMaxTurn)));
    for (int k = 1; k < steps; ++k) {
      const double w = static_cast<double>(k) / steps;
      const double ang = Angle(da) + sweep * w;
      // Radius and height blend from one end to the other, so the arc meets both road edges even
      // when they lie at different distances from the centre.
      const double r = ra + (rb - ra) * w;
      out.push_back(
          V3{centre_.x + r * std::cos(ang), from.y + (to.y - from.y) * w, centre_.z + r * std::sin(ang)});
    }
  } else {
    // A rounded corner: the quadratic curve whose control point is where the two road edges meet.
    const V3 da = a.outward;
    const V3 db = b.outward;
    // Solves from + da * s = to + db * t in the ground plane. With a leaving along +x from (5, 3)
    // and b along +z from (3, 5), both as (x, z), det is -1 and s and t are both -2, so the edges
    // meet at (3, 3).
    const double det = da.x * (-db.z) - da.z * (-db.x);
    const V3 d = Flat(to - from);
    // Parallel edges have no meeting point; the corner then stays a straight line between its two
    // ends.
    bool curved = std::abs(det) > 1e-6;
    double s = 0.0;
    double t = 0.0;
    if (curved) {
      s = (d.x * (-db.z) - d.z * (-db.x)) / det;
      t = (da.x * d.z - da.z * d.x) / det;
      // The edges meet inside the crossing (a corner of less than 180 degrees between the arms)
      // or beyond both ends; either way the curve is tangent to both edges.
      curved = ((s > 0.0 && t > 0.0) || (s < 0.0 && t < 0.0)) && std::abs(s) < 100.0 && std::abs(t) < 100.0;
    }
    if (curved) {
      const V3 control = from + da * s;
      for (int k = 1; k < kCornerSteps; ++k) {
        const double w = static_cast<double>(k) / kCornerSteps;
        V3 p = from * ((1 - w) * (1 - w)) + control * (2 * w * (1 - w)) + to * (w * w);
        // The control point has the height of from, so the quadratic would have climbed only a
        // quarter of the way at its middle; this line makes the height rise evenly.
        p.y = from.y + (to.y - from.y) * w;
        out.push_back(p);
      }
    }
  }
  out.push_back(to);
  return out;
}

// Returns false only when the arms cannot be placed, in which case nothing has been emitted.
bool CrossingBuilder::Build(ResultSink& sink) {
  if (!PlaceArms()) return false;
  MeshResult header{};
  header.is_cross = 1;
  header.cross_index = crossing_.cross_index;
  // The arms are sorted by now, so this names the road of the arm with the smallest angle, not
  // necessarily the record's first.
  header.route_index = arms_.front().shape->route_index;
  header.section_index = arms_.front().shape->section_index;
  if (Wants(kCrossSelf)) {
    BuildGround(sink, header);
    BuildCorners(sink, header);
  }
  if (Wants(kZebraSelf)) BuildZebras(sink, header);
  if (crossing_.cross_type == PAVIO_CROSS_R && Wants(kRoundInner)) BuildIsland(sink, header);
  if (Wants(kRoundLine)) BuildLines(sink, header);
  if (Wants(kCrossBeds)) BuildBeds(sink, header);
  return true;
}

// Fills the outline with a fan of triangles around the centre.
void CrossingBuilder::BuildGround(ResultSink& sink, MeshResult& header) {
  mesh_.Reset(origin_);
  const std::size_t list = mesh_.List(PAVIO_DEFAULT_ROAD);
  std::vector<V3> ring;
  for (std::size_t i = 0; i < arms_.size(); ++i) {
    // A corner begins at this edge's last point and ends at the next edge's first, so each piece
    // leaves out its own last point and the ring holds no duplicates. Four arms with 3 edge points
    // each and straight corners give 4 * (2 + 1) = 12 points and 12 triangles.
    ring.insert(ring.end(), arms_[i].edge.begin(), arms_[i].edge.end() - 1);
    const std::vector<V3> corner = Corner(i);
    ring.insert(ring.end(), corner.begin(), corner.end() - 1);
  }
  const auto vertex = [&](V3 p) {
    const auto [u, v] = GroundUv(crossing_, p);
    return mesh_.AddVertex(p, kUp, u, v);
  };
  const std::int32_t centre = vertex(centre_);
  std::vector<std::int32_t> ids;
  ids.reserve(ring.size());
  for (const V3& p : ring) ids.push_back(vertex(p));
  for (std::size_t i = 0; i < ids.size(); ++i)
    mesh_.Triangle(list, centre, ids[i], ids[(i + 1) % ids.size()], kUp);
  header.kind = PAVIO_MESH_CROSS_ROAD;
  header.piece_index = 0;
  sink.Emit(mesh_, header);
}

void CrossingBuilder::BuildCorners(ResultSink& sink, MeshResult& header) {
  // A size of zero, below zero or NaN fails the comparison and takes the default.
  const double kw = crossing_.kerb_size.x > 0.0f ? crossing_.kerb_size.x : 0.22;
  const double kh = crossing_.kerb_size.y > 0.0f ? crossing_.kerb_size.y : 0.25;
  // Kerbs and walks are emitted as different kinds, so the loop fills two meshes side by side.
  MeshBuilder walks(origin_);
  const std::size_t walk_list = walks.List(PAVIO_DEFAULT_ROAD);
  mesh_.Reset(origin_);
  const std::size_t kerb_list = mesh_.List(PAVIO_DEFAULT_ROAD);
  for (std::size_t i = 0; i < arms_.size(); ++i) {
    const Arm& a = arms_[i];
    const Arm& b = arms_[(i + 1) % arms_.size()];
    // One arm asking for walks is enough to give the corner between the two its kerb and walk.
    if (a.shape->create_walks == 0 && b.shape->create_walks == 0) continue;
    const std::vector<V3> corner = Corner(i);
    const std::vector<V3> side = Outward(corner, centre_);
    // The upright face, turned back towards the crossing; the next ribbon adds the kerb's top,
    // starting from the same upper edge.
    Ribbon(mesh_, kerb_list, corner, side, 0.0, 0.0, 0.0, kh, V3{-1, 0, 0}, 0.0);
    Ribbon(mesh_, kerb_list, corner, side, 0.0, kh, kw, kh, V3{}, 1.0);
    // The width comes from the first of the two arms; BuildBeds makes the same choice, so the bed
    // starts where the walk ends.
    const double walk = WalkWidth(a);
    Ribbon(walks, walk_list, corner, side, kw, kh, kw + walk, kh, V3{}, 1.0);
    // Its outer face down to the ground, where the corner's bed starts.
    Ribbon(walks, walk_list, corner, side, kw + walk, 0.0, kw + walk, kh, V3{1, 0, 0}, 0.0);
  }
  header.kind = PAVIO_MESH_KERB;
  sink.Emit(mesh_, header);
  header.kind = PAVIO_MESH_CROSS_WALK;
  sink.Emit(walks, header);
}

void CrossingBuilder::BuildBeds(ResultSink& sink, MeshResult& header) {
  const double kw = crossing_.kerb_size.x > 0.0f ? crossing_.kerb_size.x : 0.22;
  header.kind = PAVIO_MESH_BED;
  std::int32_t piece = 0;
  for (std::size_t i = 0; i < arms_.size(); ++i) {
    const Arm& a = arms_[i];
    const Arm& b = arms_[(i + 1) % arms_.size()];
    // The corner takes the bed of the road on either side that has one.
    double slope = 0.0;
    for (const Arm* arm : {&a, &b}) {
      const BakeRouteRecord& road = arm->route->Record();
      const double s = Sanitised(road.bed_slope) * kPi / 180.0;
      // The first usable slope wins, arm a before arm b. The limits keep tan away from 0 and from
      // its pole: 45 degrees gives a run of 1, while 0.01 radians would already stretch it to
      // about 100.
      if (slope == 0.0 && road.ignore_terrain == 0 && s > 0.01 && s < 0.5 * kPi - 0.01) slope = s;
    }
    if (slope == 0.0) continue;
    // From the corner's outer edge: past its kerb and walk where it has them, else the ground's edge.
    double outer = 0.0;
    if (a.shape->create_walks != 0 || b.shape->create_walks != 0) outer = kw + WalkWidth(a);
    const std::vector<V3> corner = Corner(i);
    const std::vector<V3> side = Outward(corner, centre_);
    const double run = kBedDepth / std::tan(slope);
    mesh_.Reset(origin_);
    // Falls kBedDepth over the width of run. The normal (sin, cos) is perpendicular to that fall:
    // at 45 degrees it points equally outwards and up.
    Ribbon(mesh_, mesh_.List(PAVIO_DEFAULT_ROAD), corner, side, outer, 0.0, outer + run, -kBedDepth,
           V3{std::sin(slope), 0, 0}, std::cos(slope));
    // Counts only the corners that got a bed, so the numbers have no gaps.
    header.piece_index = piece++;
    sink.Emit(mesh_, header);
  }
  // The header is shared with the caller, so the last bed's number must not stay in it.
  header.piece_index = 0;
}

void CrossingBuilder::BuildZebras(ResultSink& sink, MeshResult& header) {
  mesh_.Reset(origin_);
  const std::size_t list = mesh_.List(PAVIO_DEFAULT_ROAD);
  for (const Arm& arm : arms_) {
    if (arm.shape->create_zebra == 0) continue;
    const Profile& shape = arm.route->Shape();
    const double indent = std::max(0.0, Sanitised(arm.shape->zebra_indent));
    // A width that is zero, negative or not finite becomes 3.0.
    const double width = arm.shape->zebra_width > 0.0f ? Sanitised(arm.shape->zebra_width, 3.0) : 3.0;
    const double left = shape.CarriagewayLeft() + std::max(0.0, Sanitised(arm.shape->left_offset));
    const double right = shape.CarriagewayRight() - std::max(0.0, Sanitised(arm.shape->right_offset));
    // Stripes and gaps are equally wide, and a stripe that would not fit whole is left out. From
    // -3.5 to 3.5 the starts are -3.5, -2.5 and so on to 2.5, seven stripes. The 1e-6 keeps a last
    // stripe that fits exactly despite rounding.
    for (double x = left; x + kZebraStripe <= right + 1e-6; x += 2.0 * kZebraStripe) {
      const V3 a = arm.route->At(arm.row, x, kZebraLift);
      const V3 b = arm.route->At(arm.row, x + kZebraStripe, kZebraLift);
      // Measured outwards from the road's end, so the zebra lies on the arm's road and not on the
      // crossing's ground.
      const V3 near = arm.outward * indent;
      const V3 far = arm.outward * (indent + width);
      const std::int32_t i0 = mesh_.AddVertex(a + near, kUp, 0.0, 0.0);
      const std::int32_t i1 = mesh_.AddVertex(b + near, kUp, 1.0, 0.0);
      const std::int32_t i2 = mesh_.AddVertex(b + far, kUp, 1.0, width);
      const std::int32_t i3 = mesh_.AddVertex(a + far, kUp, 0.0, width);
      mesh_.Quad(list, i0, i1, i2, i3, kUp);
    }
  }
  header.kind = PAVIO_MESH_CROSS_ZEBRA;
  sink.Emit(mesh_, header);
}

void CrossingBuilder::BuildIsland(ResultSink& sink, MeshResult& header) {
  const double r = Sanitised(crossing_.inner_radius);
  // A non-finite radius has become 0 above, so it gives no island either.
  if (r <= 0.5) return;
  const double kw = crossing_.kerb_size.x > 0.0f ? crossing_.kerb_size.x : 0.22;
  const double kh = crossing_.kerb_size.y > 0.0f ? crossing_.kerb_size.y : 0.25;
  // A chord spanning the angle a on radius r strays from the circle by r * (1 - cos(a / 2));
  // solving that for kMaxError gives this turn. Larger islands therefore get finer steps, and
  // kMaxTurn bounds the small ones. The max keeps the argument of acos from going below 0.
  const double turn =
      std::min(SectionPath::kMaxTurn, 2.0 * std::acos(std::max(0.0, 1.0 - SectionPath::kMaxError / r)));
  const int steps = std::clamp(static_cast<int>(std::ceil(2.0 * kPi / turn)), 16, 1440);
  const V3 centre{origin_.x, centre_.y, origin_.z};
  std::vector<V3> ring;
  // The first position is repeated at the end, so the ribbons and the fan close without a modulo.
  for (int k = 0; k <= steps; ++k) {
    const double ang = 2.0 * kPi * k / steps;
    ring.push_back(centre + V3{r * std::cos(ang), 0.0, r * std::sin(ang)});
  }
  std::vector<V3> side = Outward(ring, centre);
  for (V3& s : side) s = s * -1.0;  // the kerb faces away from the island, into the ring road
  mesh_.Reset(origin_);
  const std::size_t kerb = mesh_.List(PAVIO_DEFAULT_ROAD);
  Ribbon(mesh_, kerb, ring, side, 0.0, 0.0, 0.0, kh, V3{-1, 0, 0}, 0.0);
  Ribbon(mesh_, kerb, ring, side, 0.0, kh, kw, kh, V3{}, 1.0);
  // A second list in the same mesh gives the island's top its own material slot beside the kerb.
  const std::size_t top = mesh_.List(PAVIO_MID_BELT);
  const std::int32_t mid = mesh_.AddVertex(centre + kUp * kh, kUp, 0.0, 0.0);
  std::int32_t prev = -1;
  for (const V3& p : ring) {
    // Pulls the ring inwards by the kerb's width, so the top begins where the kerb ends: with r =
    // 10 and kw = 0.22 the factor is 0.978 and the new radius 9.78.
    const V3 q = centre + (p - centre) * ((r - kw) / r) + kUp * kh;
    const std::int32_t id = mesh_.AddVertex(q, kUp, q.x - centre.x, q.z - centre.z);
    if (prev >= 0) mesh_.Triangle(top, mid, prev, id, kUp);
    prev = id;
  }
  header.kind = PAVIO_MESH_ROUND_KERB;
  sink.Emit(mesh_, header);
}

void CrossingBuilder::BuildLines(ResultSink& sink, MeshResult& header) {
  mesh_.Reset(origin_);
  const std::size_t list = mesh_.List(PAVIO_DEFAULT_ROAD);
  const std::int32_t count = std::clamp(crossing_.line_target_count, 0, 4);
  for (std::int32_t i = 0; i < count; ++i) {
    const BakeCrossLineTargetRecord& target = crossing_.line_targets[i];
    std::vector<V3> line;
    // A spline with at least two frames takes precedence; the radius is looked at only without
    // one.
    if (target.spline != nullptr && GetRoadFrameCount(target.spline) >= 2) {
      // The spline is wrapped as a curved section so that SectionPath chooses the points along it.
      BakeSectionRecord curve{};
      curve.is_curve = 1;
      curve.curve_spline = target.spline;
      const SectionPath path(curve, 0.5 * kLineWidth);
      for (const PathRow& row : path.Rows()) line.push_back(row.point);
    } else if (Sanitised(target.radius) > 0.5) {
      const double r = target.radius;
      const int steps = std::clamp(static_cast<int>(std::ceil(2.0 * kPi / SectionPath::kMaxTurn)), 16, 1440);
      for (int k = 0; k <= steps; ++k) {
        const double ang = 2.0 * kPi * k / steps;
        line.push_back(V3{origin_.x + r * std::cos(ang), centre_.y, origin_.z + r * std::sin(ang)});
      }
    }
    if (line.size() < 2) continue;
    // Dashed lines keep every other stretch of kDash metres.
    std::vector<std::vector<V3>> pieces{{line.front()}};
    // The offset shifts where the dashes fall: starting at 1, the first cut comes after 2 metres.
    // along then carries over from point to point, so dashes do not restart at each vertex.
    double along = Sanitised(target.texture_offset);
    for (std::size_t k = 1; k < line.size(); ++k) {
      const double step = Length(line[k] - line[k - 1]);
      if (target.dash_line != 0 && step > 1e-9) {
        double done = 0.0;
        while (true) {
          // The distance left to the next multiple of kDash. A straight 7 metre line without
          // offset is cut at 3 and 6 into pieces 0-3, 3-6 and 6-7.
          const double to_cut = kDash - std::fmod(std::max(along, 0.0), kDash);
          if (done + to_cut >= step) break;
          done += to_cut;
          along += to_cut;
          const V3 cut = line[k - 1] + (line[k] - line[k - 1]) * (done / step);
          // The cut point ends one piece and starts the next, so painted stretches and gaps
          // strictly alternate in pieces.
          pieces.back().push_back(cut);
          pieces.push_back({cut});
        }
        along += step - done;
      }
      pieces.back().push_back(line[k]);
    }
    // Even pieces are painted and odd ones are the gaps, so the 7 metre line keeps 0-3 and 6-7. An
    // undashed line is a single piece.
    for (std::size_t p = 0; p < pieces.size(); p += (target.dash_line != 0 ? 2 : 1)) {
      if (pieces[p].size() < 2) continue;
      std::vector<V3> lifted = pieces[p];
      for (V3& v : lifted) v = v + kUp * kLineLift;
      // No need to turn these away from a centre as Outward does: the ribbon reaches equally far
      // to both sides of the line.
      std::vector<V3> side(lifted.size());
      for (std::size_t k = 0; k < lifted.size(); ++k) {
        side[k] =
            RightOf(Normalized(Flat(lifted[std::min(k + 1, lifted.size() - 1)] - lifted[k > 0 ? k - 1 : 0])));
      }
      Ribbon(mesh_, list, lifted, side, -0.5 * kLineWidth, 0.0, 0.5 * kLineWidth, 0.0, V3{}, 1.0);
    }
  }
  header.kind = PAVIO_MESH_CROSS_LINES;
  sink.Emit(mesh_, header);
}

}  // namespace pavio::bake
