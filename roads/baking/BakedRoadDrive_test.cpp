// A road network loaded from its records and baked by the real road library: the baked
// surfaces against hand-computed sizes, their seams, and the training car driving a lap of it
// with nothing else under its wheels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "persistence/serialization/AnyObject.h"
#include "platform/base/Log.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "roads/RoadsModule.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioSaveLoad.h"
#include "roads/model/PavioSystem.h"
#include "roads/records/RoadSystem.h"
#include "scene/ModManager.h"
#include "scene/RuntimeEditor.h"
#include "vehicle/Wheel.h"
#include "vehicle/testing/CarTestRig.h"

namespace {

using engine::Vector3;

constexpr float kSide = 60.0f;      // crossing centre to crossing centre
constexpr float kIndent = 8.0f;     // crossing centre to the road ends
constexpr float kHalfWidth = 3.5f;  // two 3.5 m lanes

/// The four crossing centres, counter-clockwise seen from above (x right, z up).
Vector3 Corner(int k) {
  const float xs[] = {0.0f, kSide, kSide, 0.0f};
  const float zs[] = {0.0f, 0.0f, kSide, kSide};
  return {xs[k % 4], 0.0f, zs[k % 4]};
}

NodeData Node(int id, const Vector3& p, const Vector3& dir, int count) {
  NodeData n;
  n.pos = p;
  n.inTangent = dir;
  n.outTangent = dir;
  n.nodeId = id;
  n.bind_route_id = -1;
  n.bind_node_id = -1;
  n.prev_node_id = id > 1 ? id - 1 : -1;
  n.next_node_id = id < count ? id + 1 : -1;
  n.innLength = 5.0f;
  n.outLength = 5.0f;
  n.line_angle = 180.0f;
  n.definition = 1.0f;
  n.curve_tesion = 1.0f;
  return n;
}

RoadData Road(const Vector3& from, const Vector3& to) {
  RoadData road;
  road.properties.SimpleRoadWidth = 2.0f * kHalfWidth;
  road.properties.TotalRoadWidth = 2.0f * kHalfWidth;
  road.properties.LeftRoadWidth = kHalfWidth;
  road.properties.RightRoadWidth = kHalfWidth;
  road.properties.RoadDefinition = 2.0f;
  road.properties.RoadCurvyness = 1.0f;
  road.properties.bBuildKerb = true;
  road.properties.SideKerbSize = {0.22f, 0.15f};
  road.properties.IgnoreTerrain = true;
  RoadBeltPara lanes;
  lanes.ID = SideId::DefaultRoad;
  lanes.side_offset = 0.0f;
  lanes.side_width = 2.0f * kHalfWidth;
  road.belts_paras.push_back(lanes);
  const Vector3 dir = (to - from).Normalized();
  road.node_list.push_back(Node(1, from, dir, 2));
  road.node_list.push_back(Node(2, to, dir, 2));
  SectionData section;
  section.startNodeID = 1;
  section.endNodeID = 2;
  section.splits_data.resize(6);
  road.sections.push_back(section);
  return road;
}

/// A square lap of four roads between four T crossings, each crossing with a short stub road
/// carrying on the road that comes into it, and a marking line along the first road.
RoadSystem Network() {
  RoadSystem network;
  for (int k = 0; k < 4; ++k) {
    const Vector3 a = Corner(k);
    const Vector3 b = Corner(k + 1);
    const Vector3 dir = (b - a).Normalized();
    network.road_list.push_back(Road(a + dir * kIndent, b - dir * kIndent));
  }
  for (int k = 0; k < 4; ++k) {
    const Vector3 in = (Corner(k) - Corner(k + 3)).Normalized();  // direction of the road arriving at k
    network.road_list.push_back(Road(Corner(k) + in * kIndent, Corner(k) + in * (kIndent + 20.0f)));
  }
  for (int k = 0; k < 4; ++k) {
    CrossData crossing;
    crossing.cross_type = CrossType::CROSS_T;
    crossing.pos = Corner(k);
    crossing.inner_radius = 6.0f;
    crossing.outter_indent = kIndent;
    crossing.connect_nodes.push_back(IntPair(k, 0));            // the road leaving k starts here
    crossing.connect_nodes.push_back(IntPair((k + 3) % 4, 1));  // the road arriving ends here
    crossing.connect_nodes.push_back(IntPair(4 + k, 0));        // the stub
    for (int i = 0; i < 3; ++i) crossing.entry_params.push_back(RoadEndPara{});
    network.cross_list.push_back(crossing);
  }
  LineData line;
  line.line_type = 1;
  line.road_id = 0;
  line.line_width = 0.15f;
  line.height_off = 0.01f;
  line.curvyness = 1.0f;
  line.route_data.node_list.push_back(Node(1, {kIndent + 2.0f, 0, 0}, {1, 0, 0}, 2));
  line.route_data.node_list.push_back(Node(2, {kSide - kIndent - 2.0f, 0, 0}, {1, 0, 0}, 2));
  SectionData section;
  section.startNodeID = 1;
  section.endNodeID = 2;
  section.splits_data.resize(6);
  line.route_data.sections.push_back(section);
  network.line_list.push_back(line);
  return network;
}

struct Triangle {
  Vector3 a, b, c;
  [[nodiscard]] float Area() const { return 0.5f * Vector3::Cross(b - a, c - a).Magnitude(); }
};

/// Road statics back to their start around the rig (which owns the world).
struct RoadStatics {
  RoadStatics() { RoadsModule::ResetForTests(); }
  ~RoadStatics() {
    RuntimeEditor::roads_data = AnyObject();
    RoadsModule::ResetForTests();
  }
};

class BakedRoadDrive : public ::testing::Test, private RoadStatics {
 protected:
  BakedRoadDrive() : rig(vehicle_testing::RigOptions{.automatic = true}) {
    RoadsModule::Register();
    // The content loader wakes as a teaching scene starts: the road library is set up and bound.
    engine::SceneObject::Create("ModManager").AddComponent<ModManager>();
    RuntimeEditor::roads_data = AnyObject::Share(std::make_shared<RoadSystem>(Network()));
    PavioSystem::StartContext(false);
    root = PavioSystem::Instance();
    if (root != nullptr) network = &root->Owner().GetTransform();
    PavioSaveLoad::LoadRoadSysNow();
  }

  /// The triangles of every mesh on the "Road" layer under the road system, in world space.
  std::vector<Triangle> Surfaces(const engine::Transform* under = nullptr) const {
    std::vector<Triangle> out;
    const engine::Transform& top = under != nullptr ? *under : root->GetTransform();
    const int road_layer = engine::LayerMask::NameToLayer("Road");
    for (engine::MeshFilter* filter : top.Owner().GetComponentsInChildren<engine::MeshFilter>(true)) {
      if (filter->Owner().Layer() != road_layer || !filter->SharedMesh()) continue;
      const engine::Mesh& mesh = *filter->SharedMesh();
      const engine::Transform& t = filter->Owner().GetTransform();
      const std::vector<std::int32_t> indices = mesh.Triangles();
      for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        out.push_back({t.TransformPoint(mesh.Vertices()[static_cast<std::size_t>(indices[i])]),
                       t.TransformPoint(mesh.Vertices()[static_cast<std::size_t>(indices[i + 1])]),
                       t.TransformPoint(mesh.Vertices()[static_cast<std::size_t>(indices[i + 2])])});
      }
    }
    return out;
  }

  vehicle_testing::CarTestRig rig;
  PavioSystem* root = nullptr;
  /// The road system's object: after the load's frame only it and the baked objects remain.
  engine::Transform* network = nullptr;
  engine::LogCapture log;
};

TEST_F(BakedRoadDrive, SurfacesHaveTheirSizesAndMeetWithoutGaps) {
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->GetRoadCount(), 8);
  EXPECT_FALSE(log.Contains("not baked")) << "every crossing is placed";

  // The first road runs along +x from 8 to 52 at z 0: 44 m of 7 m carriageway.
  const engine::Transform* first = root->GetRoadsParent().GetChild(0);
  ASSERT_NE(first, nullptr);
  const std::vector<Triangle> road = Surfaces(first);
  ASSERT_FALSE(road.empty());
  float area = 0.0f;
  float min_x = 1e9f, max_x = -1e9f, min_z = 1e9f, max_z = -1e9f;
  for (const Triangle& t : road) {
    area += t.Area();
    for (const Vector3& p : {t.a, t.b, t.c}) {
      min_x = std::min(min_x, p.x);
      max_x = std::max(max_x, p.x);
      min_z = std::min(min_z, p.z);
      max_z = std::max(max_z, p.z);
    }
    EXPECT_GT(Vector3::Cross(t.b - t.a, t.c - t.a).y, 0.0f) << "faces up, so rays from above hit";
  }
  EXPECT_NEAR(min_x, kIndent, 1e-3f);
  EXPECT_NEAR(max_x, kSide - kIndent, 1e-3f);
  EXPECT_NEAR(max_z - min_z, 2.0f * kHalfWidth, 1e-3f);
  EXPECT_NEAR(area, 2.0f * kHalfWidth * (kSide - 2.0f * kIndent), 0.01f);

  // A T crossing's ground: the 16 x 7 m through strip, the 7 x 4.5 m mouth of the branch and
  // two corners rounded by quadratics tangent to both edges over the 4.5 m legs: a third of
  // the legs' triangle each, plus the sliver its 12 chords leave outside the curve.
  const engine::Transform* cross = root->GetInterNodesParent().GetChild(1);
  ASSERT_NE(cross, nullptr);
  float ground = 0.0f;
  for (const Triangle& t : Surfaces(cross)) ground += t.Area();
  const float legs = kIndent - kHalfWidth;
  const float triangle = 0.5f * legs * legs;
  const float fillet = triangle / 3.0f + (2.0f * triangle / 3.0f) / 144.0f;
  const float expected = 2.0f * kIndent * 2.0f * kHalfWidth + 2.0f * kHalfWidth * legs + 2.0f * fillet;
  EXPECT_NEAR(ground, expected, 1e-3f * expected);

  // Watertight: every vertex on an open edge of the drivable surface lies on its outer rim
  // (the roads' side edges, the crossings' rounded corners and flat sides) or on a stub's far
  // end; no open edge runs across the carriageway where a road meets a crossing.
  const std::vector<Triangle> all = Surfaces();
  struct Edge {
    Vector3 p, q;
  };
  std::vector<Edge> edges;
  for (const Triangle& t : all) {
    edges.push_back({t.a, t.b});
    edges.push_back({t.b, t.c});
    edges.push_back({t.c, t.a});
  }
  const auto same = [](const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude() < 1e-6f; };
  int open_across = 0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    bool shared = false;
    for (std::size_t j = 0; j < edges.size() && !shared; ++j) {
      if (i == j) continue;
      shared = (same(edges[i].p, edges[j].q) && same(edges[i].q, edges[j].p)) ||
               (same(edges[i].p, edges[j].p) && same(edges[i].q, edges[j].q));
    }
    if (shared) continue;
    // An open edge whose middle lies within the carriageway of a road end at a crossing
    // (kIndent from a crossing centre, inside the half width) is a gap.
    const Vector3 mid = (edges[i].p + edges[i].q) * 0.5f;
    for (int k = 0; k < 4; ++k) {
      const Vector3 d = mid - Corner(k);
      const bool on_x_end =
          std::fabs(std::fabs(d.x) - kIndent) < 1e-3f && std::fabs(d.z) < kHalfWidth - 1e-3f;
      const bool on_z_end =
          std::fabs(std::fabs(d.z) - kIndent) < 1e-3f && std::fabs(d.x) < kHalfWidth - 1e-3f;
      if (on_x_end || on_z_end) ++open_across;
    }
  }
  EXPECT_EQ(open_across, 0);
}

TEST_F(BakedRoadDrive, TheTrainingCarDrivesALapOnTheBakedRoad) {
  ASSERT_NE(root, nullptr);
  // Nothing but the baked network under the car from here on.
  engine::Object::DestroyImmediate(rig.ground);
  rig.ground = nullptr;
  rig.car->GetTransform().SetPositionAndRotation({kIndent + 4.0f, 0.1f, 0.0f},
                                                 engine::Quaternion::LookRotation({1, 0, 0}));
  rig.body->SetVelocity(Vector3::kZero);
  rig.Set("Brake", 1.0f);
  rig.Set("AutolGear", 2.0f);  // N
  rig.Press("StartEngine", true);
  rig.Seconds(1.2f);
  rig.Press("StartEngine", false);
  ASSERT_TRUE(rig.facade->StateEngine());

  ASSERT_NE(network, nullptr);
  const auto on_network = [this](const Wheel& wheel) {
    if (!wheel.racastResult || !wheel.racastResult->collider) return false;
    const engine::Transform& hit = wheel.racastResult->collider.Get()->Owner().GetTransform();
    return hit.IsChildOf(*network);
  };
  for (const engine::Ref<Wheel>& wheel : rig.drivetrain->allWheels) {
    ASSERT_TRUE(wheel.Get() != nullptr && on_network(*wheel.Get())) << "wheel rays hit the baked road";
  }

  rig.Set("AutolGear", 3.0f);  // D
  rig.Set("Brake", 0.0f);
  // Follows the centre line of the lap (a square through the crossing centres) by steering at
  // a point 6 m ahead, at about 6 m/s.
  int corner = 1;
  int corners_passed = 0;
  int frames_off = 0;
  float lowest = 1e9f;
  float slowest_after_start = 1e9f;
  int frames = 0;
  std::set<std::string> surfaces;
  for (int frame = 0; frame < 60 * 50 && corners_passed < 4; ++frame) {
    const Vector3 at = rig.Position();
    const Vector3 target = Corner(corner);
    const Vector3 next = Corner(corner + 1);
    const float to_corner = Vector3(target.x - at.x, 0.0f, target.z - at.z).Magnitude();
    if (to_corner < 4.0f) {
      corner = (corner + 1) % 4;
      ++corners_passed;
    }
    const Vector3 leg = (next - target).Normalized();
    const Vector3 goal =
        to_corner > 6.0f ? at + (target - at).Normalized() * 6.0f : target + leg * (6.0f - to_corner);
    const Vector3 forward = rig.car->GetTransform().Forward();
    const Vector3 want(goal.x - at.x, 0.0f, goal.z - at.z);
    const float angle = std::atan2(Vector3::Cross(forward, want).y, Vector3::Dot(forward, want));
    rig.Set("SteerWheel", std::clamp(angle * 2.5f, -1.0f, 1.0f));
    const float speed = rig.ForwardSpeed();
    rig.Set("Throttle", speed < 6.0f ? std::clamp((6.0f - speed) * 0.3f, 0.0f, 0.6f) : 0.0f);
    rig.Set("Brake", speed > 7.5f ? 0.3f : 0.0f);
    rig.Frames(1);

    lowest = std::min(lowest, rig.Position().y);
    if (frame > 250) slowest_after_start = std::min(slowest_after_start, rig.ForwardSpeed());
    bool all_on = true;
    for (const engine::Ref<Wheel>& wheel : rig.drivetrain->allWheels) {
      all_on = all_on && on_network(*wheel.Get());
      if (all_on) surfaces.insert(wheel.Get()->racastResult->collider.Get()->Owner().Name());
    }
    if (!all_on) ++frames_off;
    ++frames;
  }
  EXPECT_EQ(corners_passed, 4) << "a whole lap";
  EXPECT_GT(lowest, -0.2f) << "never fell through";
  EXPECT_EQ(frames_off, 0) << "every wheel on the baked road all the way";
  EXPECT_GT(slowest_after_start, 2.0f) << "never caught on a seam";
  EXPECT_EQ(surfaces, (std::set<std::string>{"Collider", "CrossRoad"}))
      << "roads' boxes and crossings' grounds";
  RecordProperty("lap_s", std::to_string(static_cast<float>(frames) * 0.02f));
  RecordProperty("slowest_m_s", std::to_string(slowest_after_start));
}

}  // namespace
