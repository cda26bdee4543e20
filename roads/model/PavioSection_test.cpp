// Sections built by hand: the open ends of a curve run take their tangents from the sampled
// curve, and a section written to its stored record reads back into the same section.
#include "roads/model/PavioSection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/serialization/BinarySerializer.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/records/RoadRecords.h"
#include "roads/records/SectionData.h"
#include "roads/testing/RoadTestScene.h"

namespace {

using engine::Vector3;

// The record types are registered in the constructor, so this is done before any test body writes
// or reads a SectionData.
class Sections : public roadtest::RoadScene {
 protected:
  Sections() { RoadRecords::Register(); }

  // The route is initialised before it is returned, so callers can link nodes and create sections
  // at once.
  PavioRoad& MakeRoad(const std::string& name) {
    PavioRoad& road = engine::SceneObject::Create(name).AddComponent<PavioRoad>();
    road.InitRoute();
    return road;
  }
  // The nodes come back in the order of the points, so n[i] is the node at points[i].
  std::vector<PavioNodeN*> Chain(PavioRoute& route, const std::vector<Vector3>& points) {
    return roadtest::LinkNodes(route, points);
  }
};

// Each case refreshes a fresh road twice: first with untouched tangents, then with custom ones
// under the case's crossing and loading state.
TEST_F(Sections, CurveFreeEndsTakeTheirTangentsFromTheCurve) {
  // The last arm is 5 m long, so the end's strength is that distance, not the cap of 10.
  const std::vector<Vector3> arc = {{0, 0, 0}, {30, 0, 10}, {34, 0, 13}};
  // The arc runs mostly along x, so no tangent sampled from it equals this one, and a changed
  // value proves a replacement.
  const Vector3 custom(0, 0, 1);
  struct Case {
    const char* what;
    bool start_at_crossing, end_at_crossing, loading;
    bool start_rebuilt, end_rebuilt;  // a custom tangent was replaced from the curve
  };
  // A custom start tangent is replaced when the start has no crossing, a custom end tangent when
  // the end has one. The last case combines both conditions, so that only loading keeps the two
  // tangents.
  const Case cases[] = {
      {"free ends", false, false, false, true, false},
      {"both ends at a crossing", true, true, false, false, true},
      {"while the route loads", false, true, true, false, false},
  };
  for (const Case& c : cases) {
    PavioRoad& road = MakeRoad(c.what);
    const auto n = Chain(road, arc);
    // The flags go on before the section is refreshed, because isCurve reads them from the end
    // nodes. The unflagged middle node belongs to the run and gives the third key frame.
    n[0]->bCurveStart = true;
    n[2]->bCurveEnd = true;
    auto& crossing = engine::SceneObject::Create("Cross").AddComponent<PavioNodeO>();
    crossing.InitNode({50, 0, 50}, engine::Quaternion::kIdentity, "Cross0");
    PavioSection& curve = road.CreateSection(*n[0], *n[2], true, true);
    curve.NotifyBoundsDirty(UpdateReason::NodeNew, false);
    ASSERT_NE(curve.curve_spline, nullptr) << c.what;
    ASSERT_GE(curve.spline_points.size(), 2u) << c.what;

    // First refresh: the zero tangents of the open ends come from the curve's end points.
    const auto& pts = curve.spline_points;
    // The end tangent follows the last chord of the sampled points. The dot product measures the
    // angle alone only because the tangent has unit length, which the next check confirms.
    EXPECT_NEAR(Vector3::Dot(n[2]->inTangent, (pts.back() - pts[pts.size() - 2]).Normalized()), 1.0f, 1e-3f)
        << c.what;
    EXPECT_NEAR(n[2]->inTangent.Magnitude(), 1.0f, 1e-4f) << c.what;
    EXPECT_NEAR(n[0]->outTangent.Magnitude(), 1.0f, 1e-4f) << c.what;
    // The start tangent must point into the run, not back out of it.
    EXPECT_GT(Vector3::Dot(n[0]->outTangent, arc[1] - arc[0]), 0.0f) << c.what;
    EXPECT_FLOAT_EQ(n[2]->inn_strenth, 5.0f) << c.what;
    // The first arm is about 31.6 m long (the root of 30² + 10²), so the cap of 10 applies here.
    EXPECT_FLOAT_EQ(n[0]->out_strenth, 10.0f) << c.what;
    ASSERT_EQ(curve.key_frames.size(), 3u) << c.what;
    // A frame holds the node's tangent times its strength. Frames built before the curve was
    // sampled would still hold the zero tangent.
    EXPECT_EQ(curve.key_frames.back().in_tangent, n[2]->inTangent * 5.0f) << "the frames were rebuilt";
    EXPECT_EQ(curve.key_frames.front().out_tangent, n[0]->outTangent * 10.0f) << c.what;
    EXPECT_FLOAT_EQ(curve.length, curve.curve_spline->GetLength()) << c.what;

    // Later refreshes: which custom tangents survive.
    if (c.start_at_crossing) n[0]->cross_node = &crossing;
    // The crossing is attached only after the first refresh, so that refresh is the same in every
    // case.
    if (c.end_at_crossing) n[2]->cross_node = &crossing;
    road.isLoading = c.loading;
    n[0]->outTangent = custom;
    n[2]->inTangent = custom;
    curve.NotifyBoundsDirty(UpdateReason::Other, false);
    EXPECT_EQ(n[0]->outTangent != custom, c.start_rebuilt) << c.what;
    EXPECT_EQ(n[2]->inTangent != custom, c.end_rebuilt) << c.what;
    // Kept or replaced, the node's current tangent is the one the frame must carry.
    EXPECT_EQ(curve.key_frames.back().in_tangent, n[2]->inTangent * n[2]->inn_strenth) << c.what;
    road.isLoading = false;
    engine::Object::DestroyImmediate(&road.Owner());
    engine::Object::DestroyImmediate(&crossing.Owner());
  }
  // Each case made a spline owned by its section, so destroying the road must have released all
  // three.
  EXPECT_EQ(LiveSplines(), 0);
}

// The record is written from one section and read into another, so nothing already in the target
// can pass for a restored value.
TEST_F(Sections, SerializeWritesTheRecordDeserializeReads) {
  PavioRoad& road = MakeRoad("R");
  // Set before the belt group is asked for, since a belt group exists only on a road with that
  // part.
  road.LeftBelt = true;
  const auto n = Chain(road, {{0, 0, 0}, {20, 0, 0}, {20, 0, 30}});
  PavioSection& first = road.CreateSection(*n[0], *n[1], false, true);
  PavioSection& second = road.CreateSection(*n[1], *n[2], false, true);
  second.NotifyBoundsDirty(UpdateReason::NodeNew, false);
  second.ignore_page = true;
  second.isInterSeg = true;
  (void)second.GetLeftBeltGroup();
  // The section is 30 m long, and these two pieces cover it without a gap, meeting at 10.
  second.GetSplitbleBySide(SideId::DefaultRoad)->splits = {{true, false, 0, 10, 0, 0.3f, 2},
                                                           {false, true, 10, 30, 0.3f, 1, 0.5f}};
  second.GetSplitbleBySide(SideId::Left_Belt)->splits = {{true, true, 5, 25, 0.1f, 0.9f, 1}};

  SectionData written;
  second.Serialize(written);
  EXPECT_EQ(written.local_pos, second.GetTransform().LocalPosition());
  EXPECT_EQ(written.startNodeID, 2);
  EXPECT_EQ(written.endNodeID, 3);
  // An entry is written for every slot, empty or not, so the index in the list is the slot number.
  ASSERT_EQ(written.splits_data.size(), 6u);
  for (std::size_t i = 2; i < 6; ++i) EXPECT_FALSE(written.splits_data[i].has_value()) << "empty slot " << i;

  // Through the record writer and reader, then into a section that had nothing.
  const auto text = BinarySerializer::SerializeToString<SectionData>(written);
  ASSERT_TRUE(text.has_value());
  auto read = BinarySerializer::DeserializeFromString<SectionData>(*text);
  ASSERT_TRUE(read);
  const SectionData stored = std::move(read).Take();
  EXPECT_EQ(stored.startNodeID, 2);
  EXPECT_TRUE(stored.inter_seg);
  EXPECT_TRUE(stored.ignore_page);
  // The target spans only 20 m, yet pieces ending at 25 and 30 must come back unchanged: reading
  // does not clamp them.
  first.Deserialize(stored);
  EXPECT_TRUE(first.isInterSeg);
  EXPECT_FALSE(first.mesh_dirty) << "a piece inside a curve run is not marked on load";
  ASSERT_NE(first.splitbles[1], nullptr);
  EXPECT_NE(first.GetLeftBeltGroup(), nullptr);

  SectionData again;
  first.Serialize(again);
  ASSERT_EQ(again.splits_data.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    // Presence and then size are asserted first, which keeps the dereferences and indexing below
    // valid.
    ASSERT_EQ(again.splits_data[i].has_value(), written.splits_data[i].has_value()) << "slot " << i;
    if (!written.splits_data[i]) continue;
    ASSERT_EQ(again.splits_data[i]->size(), written.splits_data[i]->size()) << "slot " << i;
    for (std::size_t k = 0; k < written.splits_data[i]->size(); ++k) {
      const SplitData& want = (*written.splits_data[i])[k];
      const SplitData& got = (*again.splits_data[i])[k];
      EXPECT_EQ(got.build_mesh, want.build_mesh);
      EXPECT_EQ(got.ignore_terrain, want.ignore_terrain);
      // Floats are compared exactly, so the serialized form must not round values such as 0.1f.
      EXPECT_EQ(got.start_dis, want.start_dis);
      EXPECT_EQ(got.end_dis, want.end_dis);
      EXPECT_EQ(got.start_time, want.start_time);
      EXPECT_EQ(got.end_time, want.end_time);
      EXPECT_EQ(got.definition, want.definition);
    }
  }

  // The road loses its belt: a stored belt list has nowhere to go and is skipped, logged.
  engine::LogCapture log;
  // The stored record still holds a list for slot 1, so this read meets a list without a belt.
  road.LeftBelt = false;
  first.Deserialize(stored);
  EXPECT_EQ(first.splitbles[1], nullptr) << "the belt went with its flag";
  EXPECT_TRUE(log.Contains("stored splits of side slot 1 are skipped"));
  // No stored lists: the slots stay as they are, the side groups still follow the road.
  road.LeftBelt = true;
  first.Deserialize(SectionData{});
  ASSERT_NE(first.splitbles[0], nullptr);
  // Slot 0 has received its two pieces twice by now; appending instead of replacing would give
  // four.
  EXPECT_EQ(first.splitbles[0]->splits.size(), 2u) << "a record read twice does not double the pieces";
  EXPECT_NE(first.splitbles[1], nullptr) << "the belt came back with its flag";
  // The default record also cleared the inter-segment flag, so this time loading marks the section
  // for a rebuild.
  EXPECT_TRUE(first.mesh_dirty);
}

}  // namespace
