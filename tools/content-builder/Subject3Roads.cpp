/*
 * Turns the source's road points, crossings and openings into the stored road records and the line
 * polylines the judging reads. The constructor rounds each road into a centre line first, because
 * crossing ends name roads by index and are checked against the finished line, and it gathers the
 * gaps where lines break. Records and Polylines then walk the same Markings and cut them with the
 * same Pieces, so a painted line and its judged line have the same points. Positions along a road
 * are arc lengths on the ground, measured by Lengths and matched by index to the centre line's
 * points.
 */
#include "tools/content-builder/Subject3Roads.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "persistence/resources/AssetId.h"

namespace {

using engine::Vector3;

constexpr float kPi = 3.14159265358979f;
// Upper bound of the turn between two arc samples: a turn of 100 degrees takes 7 steps, so 8
// points.
constexpr float kArcStepDeg = 15.0f;
/// Longest straight piece between two stored nodes, metres.
constexpr float kNodeStep = 50.0f;

/// Right-hand normal on the ground of a direction (x, z): +z heading has +x on its right.
Vector3 RightOf(const Vector3& direction) {
  // Length is kept, so a unit direction gives a unit normal and a factor on it is in metres.
  // Heading +x gives -z.
  return {direction.z, 0.0f, -direction.x};
}

// Directions and distances are taken on the ground, so a slope changes neither a turn's angle nor
// an arc length.
Vector3 Flat(const Vector3& v) {
  return {v.x, 0.0f, v.z};
}

float Distance(const Vector3& a, const Vector3& b) {
  return (Flat(b) - Flat(a)).Magnitude();
}

/// Arc length of every point of the polyline from its first.
std::vector<float> Lengths(const std::vector<Vector3>& line) {
  // One entry per point, starting at 0 and never falling. Project and OffsetAt rely on s[i]
  // belonging to line[i].
  std::vector<float> s(line.size(), 0.0f);
  for (std::size_t i = 1; i < line.size(); ++i) s[i] = s[i - 1] + Distance(line[i - 1], line[i]);
  return s;
}

/// The arc length of the point of line nearest to p, and how far p is from it.
std::pair<float, float> Project(const std::vector<Vector3>& line, const std::vector<float>& s,
                                const Vector3& p) {
  // Tries the foot of p on every segment and keeps the nearest. For a first segment from (0, 0) to
  // (0, 100) and p at (3, 40), t is 0.4, which gives arc length 40 and distance 3.
  float best_s = 0.0f;
  float best_d = std::numeric_limits<float>::max();
  for (std::size_t i = 1; i < line.size(); ++i) {
    const Vector3 a = Flat(line[i - 1]);
    const Vector3 ab = Flat(line[i]) - a;
    const float length2 = ab.SqrMagnitude();
    // A segment of no length takes t = 0 instead of dividing by zero. The clamp keeps the foot on
    // the segment, so a point beyond a road's end maps to that end.
    const float t = length2 > 0.0f ? std::clamp(Vector3::Dot(Flat(p) - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    const float d = (Flat(p) - (a + ab * t)).Magnitude();
    if (d < best_d) {
      best_d = d;
      best_s = s[i - 1] + t * (s[i] - s[i - 1]);
    }
  }
  return {best_s, best_d};
}

/// The point of the offset line at arc length at of the centre line (inside a segment the
/// segment's own normal applies).
Vector3 OffsetAt(const std::vector<Vector3>& centre, const std::vector<float>& s, float offset, float at) {
  // Finds the segment that holds at and stops at the last one, so the line needs two points or
  // more. With s = {0, 50, 100} and at = 60, i ends at 2 and t is 0.2.
  std::size_t i = 1;
  while (i + 1 < centre.size() && s[i] < at) ++i;
  const float span = s[i] - s[i - 1];
  // An arc length before the start or past the end is held at that end of the segment.
  const float t = span > 0.0f ? std::clamp((at - s[i - 1]) / span, 0.0f, 1.0f) : 0.0f;
  const Vector3 direction = (Flat(centre[i]) - Flat(centre[i - 1])).Normalized();
  return centre[i - 1] + (centre[i] - centre[i - 1]) * t + RightOf(direction) * offset;
}

// Node ids count from 1 while i counts from 0: the middle one of three points (i = 1) gets id 2,
// previous 1 and next 3. A missing neighbour is -1.
NodeData Node(const std::vector<Vector3>& points, std::size_t i) {
  NodeData node;
  node.pos = points[i];
  const Vector3 in = i > 0 ? (Flat(points[i]) - Flat(points[i - 1])).Normalized() : Vector3{};
  const Vector3 out =
      i + 1 < points.size() ? (Flat(points[i + 1]) - Flat(points[i])).Normalized() : Vector3{};
  // The tangent halves the angle between the pieces on either side. At an end one of the two is
  // zero, so the tangent follows the single piece there.
  const Vector3 tangent = (in + out).Normalized();
  node.inTangent = -tangent;
  node.outTangent = tangent;
  node.nodeId = static_cast<std::int32_t>(i + 1);
  node.bind_route_id = -1;
  node.bind_node_id = -1;
  node.prev_node_id = i > 0 ? static_cast<std::int32_t>(i) : -1;
  node.next_node_id = i + 1 < points.size() ? static_cast<std::int32_t>(i + 2) : -1;
  node.next_node_dis = i + 1 < points.size() ? Distance(points[i], points[i + 1]) : 0.0f;
  // Handles of a third of each neighbouring piece keep the spline close to the polyline.
  node.innLength = i > 0 ? Distance(points[i - 1], points[i]) / 3.0f : 1.0f;
  node.outLength = i + 1 < points.size() ? node.next_node_dis / 3.0f : 1.0f;
  node.definition = 1.0f;
  node.curve_tesion = 1.0f;
  return node;
}

// Makes n nodes and n - 1 sections from n points, section i joining nodes i and i + 1. Ids start
// again at 1 for each chain, so they are unique only within their route.
RouteData Chain(const std::vector<Vector3>& points) {
  RouteData route;
  for (std::size_t i = 0; i < points.size(); ++i) route.node_list.push_back(Node(points, i));
  for (std::size_t i = 1; i < points.size(); ++i) {
    SectionData section;
    section.startNodeID = static_cast<std::int32_t>(i);
    section.endNodeID = static_cast<std::int32_t>(i + 1);
    section.splits_data.resize(6);
    section.local_pos = points[i - 1];
    route.sections.push_back(std::move(section));
  }
  return route;
}

RoadMaterial Material(std::int64_t id) {
  RoadMaterial material;
  material.material_id = id;
  material.color = PersistentColor{true, 1.0f, 1.0f, 1.0f, 1.0f};
  material.brightness = 1.0f;
  material.tex_scale = TilingValue{1.0f, 1.0f};
  return material;
}

// Road materials: asset numbers of the level bundle (material asset = number + 10000), with
// the loader's flag, as the scene loader registers the materials it receives and as a
// network saved from a loaded scene names them.
constexpr std::int64_t kAsphalt = AssetId::WithLoaderFlag(1);
constexpr std::int64_t kWhiteLine = AssetId::WithLoaderFlag(2);
constexpr std::int64_t kYellowLine = AssetId::WithLoaderFlag(3);
constexpr std::int64_t kConcrete = AssetId::WithLoaderFlag(5);

}  // namespace

Subject3Roads::Subject3Roads(SourceObject& source) {
  lane_width_ = source.Float("lane_width", lane_width_);
  corner_radius_ = source.Float("corner_radius", corner_radius_);
  line_gap_ = source.Float("line_gap", line_gap_);
  if (lane_width_ < 2.0f || lane_width_ > 6.0f) source.Fail("lane_width must lie in 2..6 m");
  // The side line on the inside of a bend runs at the corner radius less two lanes. A smaller
  // radius would make that negative and fold the line back over itself.
  if (corner_radius_ < 2.0f * lane_width_) source.Fail("corner_radius must be at least two lanes");
  for (SourceObject road : source.Objects("roads")) {
    // The name is read but not kept: crossings refer to roads by their index.
    static_cast<void>(road.String("name"));
    const std::vector<Vector3> points = road.Points("points");
    if (points.size() < 2) {
      road.Fail("a road needs at least two points");
      // Roads listed after a skipped one move down by one index, so errors at the crossings below
      // can stem from this one.
      continue;
    }
    roads_.push_back(Road{RoundCorners(points, corner_radius_, kNodeStep)});
  }
  // Must follow the roads, whose rounded centre lines the ends are checked against.
  for (SourceObject crossing : source.Objects("crossings")) {
    static_cast<void>(crossing.String("name"));
    Crossing made;
    const std::vector<float> at = crossing.Floats("at");
    if (at.size() != 2) crossing.Fail("at is not [x, z]");
    if (at.size() == 2) made.at = {at[0], 0.0f, at[1]};
    made.radius = crossing.Float("radius", made.radius);
    for (SourceObject end : crossing.Objects("ends")) {
      const int road = end.Int("road", -1);
      const std::string which = end.String("end");
      if (road < 0 || road >= static_cast<int>(roads_.size()) || (which != "start" && which != "end")) {
        end.Fail("an end names a road by index and its \"start\" or \"end\"");
        continue;
      }
      const std::vector<Vector3>& centre = roads_[static_cast<std::size_t>(road)].centre;
      // The index counts points of the rounded line, not of the source. A straight road of 120 m
      // given by two points is stored as four, so its "end" is index 3.
      const std::size_t node = which == "start" ? 0 : centre.size() - 1;
      // One centimetre of slack, measured on the ground, so a difference in height does not count.
      if (Distance(centre[node], made.at) > 0.01f)
        end.Fail("the road's " + which + " is not at the crossing");
      made.ends.emplace_back(road, static_cast<std::int32_t>(node));
    }
    // Counts the accepted ends, so a rejected end above can raise this problem as well.
    if (made.ends.size() < 3) crossing.Fail("a crossing joins at least three road ends");
    crossings_.push_back(std::move(made));
    // line_gap_ is the half length of the gap: 12 m leaves a line that starts at the crossing bare
    // for its first 12 m.
    gaps_.push_back(Gap{crossings_.back().at, line_gap_, true});
  }
  for (SourceObject opening : source.Objects("openings")) {
    const std::vector<float> at = opening.Floats("at");
    const float half = opening.Float("half");
    if (at.size() != 2 || half <= 0.0f) {
      opening.Fail("an opening needs at [x, z] and half > 0");
      continue;
    }
    // A U-turn mouth ("side_lines") breaks the side lines too: a road narrower than the
    // car's turning circle cannot be turned on without it.
    gaps_.push_back(Gap{{at[0], 0.0f, at[1]}, half, opening.Bool("side_lines")});
  }
  if (roads_.empty()) source.Fail("no roads");
}

std::vector<Vector3> Subject3Roads::RoundCorners(const std::vector<Vector3>& points, float radius,
                                                 float max_step) {
  std::vector<Vector3> corners;  // start and end of each piece, arcs sampled
  corners.push_back(points.front());
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const Vector3 a = (Flat(points[i]) - Flat(points[i - 1])).Normalized();
    const Vector3 b = (Flat(points[i + 1]) - Flat(points[i])).Normalized();
    // Rounding can carry the product of two unit vectors just past 1, where acos has no value.
    const float cos_turn = std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
    const float turn = std::acos(cos_turn);
    // A bend this slight gets no arc. The point itself is dropped and the run goes straight from
    // its neighbour before to the one after.
    if (turn < 1e-3f) continue;
    const float cross = a.x * b.z - a.z * b.x;
    // Toward the inside of the turn: left of a for a left turn (cross > 0).
    const Vector3 inward = cross > 0.0f ? -RightOf(a) : RightOf(a);
    // How far before the corner the arc begins and after it ends. A right-angle turn from +z to +x
    // at (0, 100) with radius 20 gives 20: start (0, 80), centre (20, 80), end (20, 100). The
    // straight between two corners has to hold the tangents of both.
    const float tangent = radius * std::tan(turn / 2.0f);
    const Vector3 start = points[i] - a * tangent;
    const Vector3 centre = start + inward * radius;
    const int steps = std::max(1, static_cast<int>(std::ceil(turn * 180.0f / kPi / kArcStepDeg)));
    // Both k = 0 and k = steps are sampled, so the arc includes the two points where it touches
    // the straights.
    for (int k = 0; k <= steps; ++k) {
      const float u = turn * static_cast<float>(k) / static_cast<float>(steps);
      corners.push_back(centre + (-inward * std::cos(u) + a * std::sin(u)) * radius);
    }
  }
  corners.push_back(points.back());
  std::vector<Vector3> line;
  line.push_back(corners.front());
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const float length = Distance(corners[i - 1], corners[i]);
    // A run of 120 m with a limit of 50 becomes 3 pieces of 40. At least one piece is made even
    // for coinciding points, so the end point is still stored.
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / max_step)));
    // Starts at 1 because the piece's first point is already in the line.
    for (int k = 1; k <= pieces; ++k) {
      line.push_back(corners[i - 1] + (corners[i] - corners[i - 1]) * (static_cast<float>(k) / pieces));
    }
  }
  return line;
}

std::vector<Vector3> Subject3Roads::Offset(const std::vector<Vector3>& line, float offset) {
  std::vector<Vector3> moved;
  moved.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const Vector3 n_in = i > 0 ? RightOf((Flat(line[i]) - Flat(line[i - 1])).Normalized()) : Vector3{};
    const Vector3 n_out =
        i + 1 < line.size() ? RightOf((Flat(line[i + 1]) - Flat(line[i])).Normalized()) : Vector3{};
    // Dividing the sum of the two normals by 1 plus their product makes the moved point lie at the
    // full offset from both pieces. Turning from +z to +x, the normals (1, 0) and (0, -1) give (1,
    // -1). An end point has one normal and needs no division.
    Vector3 mitre = n_in + n_out;
    if (i > 0 && i + 1 < line.size()) {
      mitre = mitre / (1.0f + Vector3::Dot(n_in, n_out));
    }
    moved.push_back(line[i] + mitre * offset);
  }
  return moved;
}

// Five lines a road, centre first, then lane and side line on the right and on the left. At 3.5 m
// lanes the offsets are 0, 3.5, 7, -3.5 and -7. This order also fixes the ids that Polylines gives
// out.
std::vector<Subject3Roads::Marking> Subject3Roads::Markings() const {
  std::vector<Marking> markings;
  for (std::size_t r = 0; r < roads_.size(); ++r) {
    const int road = static_cast<int>(r);
    markings.push_back({road, 0.0f, 0});
    for (const float side : {1.0f, -1.0f}) {
      markings.push_back({road, side * lane_width_, 1});
      markings.push_back({road, side * 2.0f * lane_width_, 2});
    }
  }
  return markings;
}

std::vector<std::vector<Vector3>> Subject3Roads::Pieces(const Road& road, float offset,
                                                        bool every_line_only) const {
  const std::vector<float> s = Lengths(road.centre);
  const float total = s.back();
  std::vector<std::pair<float, float>> cuts;
  for (const Gap& gap : gaps_) {
    if (every_line_only && !gap.every_line) continue;
    const auto [at, off_line] = Project(road.centre, s, gap.at);
    // A gap farther from the centre line than the side line plus half a metre belongs to some
    // other road. With 3.5 m lanes the limit is 7.5 m.
    if (off_line > 2.0f * lane_width_ + 0.5f) continue;
    cuts.emplace_back(at - gap.half, at + gap.half);
  }
  // The sweep below goes forward once, so the cuts must come in order of their start.
  std::sort(cuts.begin(), cuts.end());
  std::vector<std::pair<float, float>> keep;
  float from = 0.0f;
  for (const auto& [a, b] : cuts) {
    if (a > from) keep.emplace_back(from, a);
    // The larger end wins, so a cut inside another does not bring the line back early: after
    // 10..30, a cut of 15..20 leaves from at 30.
    from = std::max(from, b);
  }
  // On a 200 m road with a crossing at its end (half 12) and an opening at 100 (half 5), 0..95 and
  // 105..188 are kept and nothing is left here.
  if (from < total) keep.emplace_back(from, total);

  const std::vector<Vector3> moved = Offset(road.centre, offset);
  std::vector<std::vector<Vector3>> pieces;
  for (const auto& [a, b] : keep) {
    // Scraps shorter than a metre between two gaps are not worth a line of their own.
    if (b - a < 1.0f) continue;
    std::vector<Vector3> piece{OffsetAt(road.centre, s, offset, a)};
    for (std::size_t i = 0; i < moved.size(); ++i) {
      // Points within a millimetre of a cut are left out, since the piece's own end points already
      // stand there.
      if (s[i] > a + 1e-3f && s[i] < b - 1e-3f) piece.push_back(moved[i]);
    }
    piece.push_back(OffsetAt(road.centre, s, offset, b));
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

RoadSystem Subject3Roads::Records() const {
  RoadSystem system;
  // Two lanes each way, so the road's edge falls on the side lines.
  const float width = 4.0f * lane_width_;
  for (const Road& road : roads_) {
    RoadData data;
    RoadProperty& p = data.properties;
    p.DefaultMat = Material(kAsphalt);
    p.MBCoverMat = Material(kAsphalt);
    p.RoadBedMat = Material(kConcrete);
    p.SimpleRoadWidth = width;
    p.TotalRoadWidth = width;
    p.LeftRoadWidth = width / 2.0f;
    p.RightRoadWidth = width / 2.0f;
    p.RoadDefinition = 2.0f;
    p.RoadBedSlope = 45.0f;
    p.RoadCurvyness = 1.0f;
    p.SideBedExtend = {2.0f, 2.0f};
    RouteData chain = Chain(road.centre);
    data.node_list = std::move(chain.node_list);
    data.sections = std::move(chain.sections);
    system.road_list.push_back(std::move(data));
  }
  for (const Crossing& crossing : crossings_) {
    CrossData data;
    data.cross_type = CrossType::CROSS_T;
    data.pos = crossing.at;
    data.inner_mat_id = kAsphalt;
    data.inner_radius = crossing.radius;
    data.ground_material = Material(kAsphalt);
    data.walks_material = Material(kConcrete);
    data.connect_nodes = crossing.ends;
    // One entry for each connected end, in step with connect_nodes.
    data.entry_params.resize(crossing.ends.size());
    system.cross_list.push_back(std::move(data));
  }
  for (const Marking& marking : Markings()) {
    const Road& road = roads_[static_cast<std::size_t>(marking.road)];
    // Side lines (kind 2) break only at the gaps meant for every line, the others at each gap near
    // the road.
    for (const std::vector<Vector3>& piece : Pieces(road, marking.offset, marking.kind == 2)) {
      LineData line;
      line.line_type = marking.kind == 1 ? 2 : 0;  // lane lines dashed, the others solid
      line.color_option = marking.kind == 0 ? 1 : 0;
      line.road_id = marking.road;
      line.road_offset = marking.offset;
      line.line_width = 0.15f;
      line.node_dis = 10.0f;
      line.definition = 1.0f;
      line.curvyness = 1.0f;
      line.material = Material(marking.kind == 0 ? kYellowLine : kWhiteLine);
      // The piece's points already lie at the offset; road_offset records it beside them.
      line.route_data = Chain(piece);
      system.line_list.push_back(std::move(line));
    }
  }
  return system;
}

std::vector<std::shared_ptr<TriggerData>> Subject3Roads::Polylines(std::int32_t first_id) const {
  // Usage 2 is a centre-line polyline, 3 an edge polyline. Lane lines are centre-line
  // polylines as well: crossing one without the indicator held long enough is judged.
  std::vector<std::shared_ptr<TriggerData>> lines;
  // Ids run on without a break across roads, markings and pieces, so an added gap or road shifts
  // the ids after it.
  std::int32_t id = first_id;
  for (const Marking& marking : Markings()) {
    const Road& road = roads_[static_cast<std::size_t>(marking.road)];
    for (std::vector<Vector3>& piece : Pieces(road, marking.offset, marking.kind == 2)) {
      auto line = std::make_shared<TriggerData>();
      line->instance_id = id++;
      line->usage_tag = marking.kind == 2 ? 3 : 2;
      line->width = 0.15f;
      line->height = marking.kind == 1 ? 1.5f : 0.5f;
      line->color =
          marking.kind == 0 ? engine::Color{1.0f, 0.8f, 0.0f, 1.0f} : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
      line->points = std::move(piece);
      lines.push_back(std::move(line));
    }
  }
  return lines;
}
