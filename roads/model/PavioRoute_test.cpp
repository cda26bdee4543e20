// Routes, nodes and sections built by hand: the walk across welds, the curve predicates,
// section lookups on open and closed chains, the move protocol and curve sections.
#include "roads/model/PavioRoute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Terrain.h"
#include "platform/render/TerrainData.h"
#include "roads/RoadsModule.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/PavioUtility.h"
#include "roads/model/TerrainRegistry.h"
#include "roads/records/CrossData.h"
#include "roads/records/RoadData.h"
#include "roads/testing/RoadTestScene.h"

namespace {

// Commas inside braces would split a macro's arguments, so `{20, 0, 5}` cannot stand directly in
// EXPECT_EQ; the parentheses of this call keep the three numbers together.
engine::Vector3 Vector3Of(float x, float y, float z) {
  return {x, y, z};
}

// Shared set-up for the tests below: log collects messages so a test can check what was reported,
// and the helpers build roads and node chains without a stored scene.
class RouteModel : public roadtest::RoadScene {
 protected:
  engine::LogCapture log;

  // InitRoute runs before the road is handed out. The scene object carries the component, so the
  // reference is valid only until that object is destroyed.
  PavioRoad& MakeRoad(const std::string& name) {
    PavioRoad& road = engine::SceneObject::Create(name).AddComponent<PavioRoad>();
    road.InitRoute();
    return road;
  }
  /// An open chain through the points, linked and numbered from 1.
  std::vector<PavioNode*> Chain(PavioRoute& route, const std::vector<engine::Vector3>& points) {
    // A vector of derived pointers does not convert to a vector of base pointers, so the elements
    // are copied over one by one through the iterator range.
    const std::vector<PavioNodeN*> linked = roadtest::LinkNodes(route, points);
    return {linked.begin(), linked.end()};
  }
  // Joins two nodes both ways and derives the flags from the free side of each: no next node means
  // an end binding, no previous node a start binding, and a lone node gets both. The neighbour
  // links are read here, so the chains must be linked first.
  static void Weld(PavioNode& a, PavioNode& b) {
    a.bind_node = &b;
    b.bind_node = &a;
    a.end_binding = a.next_node == nullptr;
    a.start_binding = a.prev_node == nullptr;
    b.end_binding = b.next_node == nullptr;
    b.start_binding = b.prev_node == nullptr;
  }
};

TEST_F(RouteModel, WeldsJoinChainsInEveryPairing) {
  PavioRoad& r1 = MakeRoad("R1");
  PavioRoad& r2 = MakeRoad("R2");
  const auto p = Chain(r1, {{0, 0, 0}, {10, 0, 0}});
  const auto q = Chain(r2, {{10, 0, 0}, {20, 0, 0}});
  EXPECT_EQ(PavioNode::NextNode(p[1]), nullptr) << "an end without partner";

  Weld(*p[1], *q[0]);  // end to start
  EXPECT_EQ(PavioNode::NextNode(p[0]), p[1]);
  // The two welded nodes count as one stop. The walk leaves p[1], crosses to q[0] and answers with
  // the node after it, q[1], not with the partner itself.
  EXPECT_EQ(PavioNode::NextNode(p[1]), q[1]);
  EXPECT_EQ(PavioNode::PrevNode(q[0]), p[0]);
  EXPECT_EQ(PavioNode::PrevNode(q[1]), q[0]);

  // End to end: walking on from one end runs backwards along the other chain.
  PavioRoad& r3 = MakeRoad("R3");
  const auto e = Chain(r3, {{30, 0, 0}, {20, 0, 0}});
  q[1]->bind_node = nullptr;
  Weld(*q[1], *e[1]);
  // Both welded nodes are the last of their chains, so after crossing to e[1] the only way on is
  // its previous node, e[0]. The next line shows the same from the other side.
  EXPECT_EQ(PavioNode::NextNode(q[1]), e[0]);
  EXPECT_EQ(PavioNode::NextNode(e[1]), q[0]);

  // A node welded to itself, or a ring of welds, ends the walk instead of looping.
  PavioRoad& r4 = MakeRoad("R4");
  const auto s = Chain(r4, {{0, 0, 5}});
  s[0]->bind_node = s[0];
  EXPECT_EQ(PavioNode::NextNode(s[0]), nullptr);
  EXPECT_EQ(PavioNode::PrevNode(s[0]), nullptr);
}

TEST_F(RouteModel, CurvePredicates) {
  PavioRoad& road = MakeRoad("R");
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 5}, {30, 0, 0}});
  // isLineLine needs a piece on either side, so n[0] fails although it carries no curve flag.
  EXPECT_FALSE(n[0]->isLineLine()) << "a chain end";
  EXPECT_TRUE(n[1]->isLineLine());
  // The flags mark a run from n[1] to n[2]. A start flag on n[1] is enough to stop it counting as
  // a node between two straight pieces.
  n[1]->bCurveStart = true;
  n[2]->bCurveEnd = true;
  EXPECT_TRUE(n[1]->CurveStartsHere());
  EXPECT_FALSE(n[1]->isLineLine());
  EXPECT_TRUE(n[2]->CurveEndsHere());
  EXPECT_FALSE(n[0]->CurveStartsHere()) << "needs both neighbours";
  // A partner's flag counts for an unflagged node.
  PavioRoad& other = MakeRoad("O");
  const auto o = Chain(other, {{10, 0, 0}});
  // Its own flag is cleared first, so a positive answer can only come from the partner.
  n[1]->bCurveStart = false;
  n[1]->bind_node = o[0];
  o[0]->bCurveStart = true;
  EXPECT_TRUE(n[1]->CurveStartsHere());
  EXPECT_FALSE(n[1]->IsBoundCurvePair());
}

TEST_F(RouteModel, NodeAndSectionLookups) {
  PavioRoad& road = MakeRoad("R");
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  // Indexes count from 0, so with four nodes both -1 and 4 lie outside 0 to 3 and give null
  // instead of an access out of range.
  EXPECT_EQ(road.GetNodeByIndex(-1), nullptr);
  EXPECT_EQ(road.GetNodeByIndex(4), nullptr);
  EXPECT_EQ(road.GetNodeIndex(n[2]), 2);
  // Three sides of a 10 by 10 square, with a fourth section added below that ends on the node
  // where this one starts.
  PavioSection& first = road.CreateSection(*n[0], *n[1], false, true);
  road.CreateSection(*n[1], *n[2], false, true);
  road.CreateSection(*n[2], *n[3], false, true);
  PavioSection& wrap = road.CreateSection(*n[3], *n[0], false, true);  // closes the ring
  EXPECT_EQ(first.Owner().Name(), "Section0");
  EXPECT_EQ(wrap.Owner().Name(), "Section3");
  // Two sections use n[0]: the first starts at it and the wrapping one ends at it.
  EXPECT_EQ(n[0]->ref_count, 2);
  // n[3] is the end of the third section as well as the start of wrap; the lookup answers with the
  // section that starts there.
  EXPECT_EQ(road.GetSectionByNode(n[3]), &wrap);
  EXPECT_EQ(road.GetSectionByNode(n[0]), &first) << "the first match wins on a closed chain";
  // No section counts as the place before the first, so an offset of 1 lands on index 0. From wrap
  // the same offset leads to index 4 and gives null: offsets do not go round, even on a closed
  // ring.
  EXPECT_EQ(road.GetSectionOffset(nullptr, 1), &first);
  EXPECT_EQ(road.GetSectionOffset(&wrap, 1), nullptr);
  // Four sides of 10 each give 40; the bounds span 0 to 10 along world X (width) and world Z
  // (height).
  EXPECT_FLOAT_EQ(road.route_length, 40.0f);
  EXPECT_FLOAT_EQ(road.route_bounds.width, 10.0f);
  EXPECT_FLOAT_EQ(road.route_bounds.height, 10.0f);

  // A node of another route is looked up in its own route.
  PavioRoad& other = MakeRoad("O");
  const auto m = Chain(other, {{50, 0, 0}, {60, 0, 0}});
  PavioSection& theirs = other.CreateSection(*m[0], *m[1], true, true);
  EXPECT_EQ(road.GetSectionByNode(m[0]), &theirs);

  // Node numbers here count from 1. Going from 2 to 1 among five nodes passes 3, 4, 5 and 1, so 4
  // steps, wrapping even though this chain is open. Number 7 does not exist and gives -1; 1 to 3
  // is simply 2.
  struct Steps {
    int from, to, want;
  };
  PavioRoad& five = MakeRoad("F");
  Chain(five, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  for (const Steps& c : {Steps{2, 1, 4}, Steps{7, 1, -1}, Steps{1, 3, 2}})
    EXPECT_EQ(five.NodeStepsBetween(c.from, c.to), c.want) << c.from << "->" << c.to;
}

TEST_F(RouteModel, SectionsDirtyEventOnlyWhenTheCountChanges) {
  PavioRoad& road = MakeRoad("R");
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}});
  int fired = 0;
  PavioCommand::SectionsDirtyEvent.Add([&fired](bool) { ++fired; });
  // The count goes from 0 to 1 and raises the event once. The refresh below finds the same single
  // section, so listeners are not called again.
  road.CreateSection(*n[0], *n[1], true, false);
  EXPECT_EQ(fired, 1);
  road.RefreshSections(false);
  EXPECT_EQ(fired, 1);
}

TEST_F(RouteModel, NamePrefixAndBounds) {
  PavioRoad& road = MakeRoad("R");
  struct Case {
    RouteType type;
    float width;
    const char* want;
  };
  // The first two cases share a type and differ only in width, so for a Road the width decides the
  // prefix.
  for (const Case& c : {Case{RouteType::Road, 0.5f, "路牙"}, Case{RouteType::Road, 3.5f, "道路"},
                        Case{RouteType::Line, 0.2f, "标线"}, Case{RouteType::Field, 9.0f, "场地"}}) {
    road.route_type = c.type;
    road.TotalRoadWidth = c.width;
    EXPECT_EQ(road.GetNamePrefix(), c.want);
  }
  // If empty bounds were merged as a real rectangle at the origin, x would come out as 0 and the
  // route would seem to reach back there.
  road.GrowBounds(engine::Rect(100, 200, 4, 6), 1.0f);
  EXPECT_FLOAT_EQ(road.route_bounds.x, 100.0f) << "empty bounds take the rectangle wherever it lies";
  road.route_bounds = engine::Rect(0, 0, 0, 0);
  // Each rectangle has no area but does have extent. Were zero height taken as empty, the second
  // call would replace the first instead of joining it into 10 by 10.
  road.GrowBounds(engine::Rect(0, 0, 10, 0), 0.0f);   // a section along world X
  road.GrowBounds(engine::Rect(10, 0, 0, 10), 0.0f);  // and one along world Z
  EXPECT_EQ(road.route_bounds, engine::Rect(0, 0, 10, 10)) << "flat bounds still grow";
  road.route_bounds = engine::Rect(100, 200, 4, 6);
  // The old bounds cover x from 100 to 104 and the new rectangle 90 to 92, so the union runs from
  // 90 to 104, a width of 14. It grows towards the low side as well.
  road.GrowBounds(engine::Rect(90, 200, 2, 2), 1.0f);
  EXPECT_FLOAT_EQ(road.route_bounds.width, 14.0f);
  // The height passed with the last call shows in the pivot, after two calls that passed 0.
  EXPECT_FLOAT_EQ(road.pivot_pos.y, 1.0f);
}

TEST_F(RouteModel, MovingTheLastNodeRefreshesDistancesAndItsSection) {
  PavioRoad& road = MakeRoad("R");
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  road.CreateSection(*n[0], *n[1], false, true);
  PavioSection& last = road.CreateSection(*n[1], *n[2], false, true);
  // A leftover distance is planted on the last node, which has no next node to measure to; the
  // move has to set it to 0.
  n[2]->next_node_dis = 5.0f;
  int moved = 0;
  PavioCommand::NodePosChanged.Add([&moved](PavioNode*) { ++moved; });

  // Starting a move locks the node in the editor state and collects the sections it touches, which
  // the position updates then refresh.
  n[2]->NotifyStartMove();
  EXPECT_EQ(EditorState::lock_moving_node.Get(), n[2]);
  ASSERT_TRUE(n[2]->dirty_sections.has_value());
  EXPECT_EQ(n[2]->dirty_sections->size(), 1u) << "the section ending at the last node";
  // Only the stored position changes here. The distance to the moved node belongs to its
  // predecessor: from (10, 0, 0) to (10, 0, 30) is 30, and the section's length follows.
  n[2]->UpdateNodePos({10, 0, 30}, true);
  EXPECT_FLOAT_EQ(n[2]->next_node_dis, 0.0f);
  EXPECT_FLOAT_EQ(n[1]->next_node_dis, 30.0f);
  EXPECT_FLOAT_EQ(last.length, 30.0f);
  EXPECT_EQ(n[2]->Position(), engine::Vector3(20, 0, 0)) << "transforms wait for the end";
  // The end writes the stored position to the transform, drops the section list, releases the lock
  // and raises NodePosChanged once for the whole move.
  n[2]->NotifyEndMove();
  EXPECT_EQ(n[2]->Position(), engine::Vector3(10, 0, 30));
  EXPECT_FALSE(n[2]->dirty_sections.has_value());
  EXPECT_EQ(EditorState::lock_moving_node.Get(), nullptr);
  EXPECT_EQ(moved, 1);

  // A placement outside a move collects, uses and drops its list in one call; an end
  // without a start is logged and still finishes.
  n[0]->UpdateNodePos({0, 0, -5}, true);
  EXPECT_FALSE(n[0]->dirty_sections.has_value());
  // The list was already dropped, so this end has nothing collected; it logs that and still brings
  // the transform to the stored position.
  n[0]->NotifyEndMove();
  EXPECT_TRUE(log.Contains("NotifyEndMove :: dirty_sections is null!!! "));
  EXPECT_EQ(n[0]->Position(), engine::Vector3(0, 0, -5));
}

TEST_F(RouteModel, CurveSectionsSampleTheirRunAndReleaseTheirSpline) {
  {
    PavioRoad& road = MakeRoad("R");
    const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // The start and end flags must be set before the section is created, as they make the run from
    // n[0] to n[2] a curve instead of a straight piece.
    n[0]->bCurveStart = true;
    n[2]->bCurveEnd = true;
    PavioSection& curve = road.CreateSection(*n[0], *n[2], false, true);
    ASSERT_NE(curve.curve_spline, nullptr);
    // The length of a curve comes from its spline, so it is compared with a tolerance even though
    // the nodes lie on one line.
    EXPECT_NEAR(curve.length, 20.0f, 0.02f) << "a straight run";
    EXPECT_GE(curve.spline_points.size(), 2u);
    // One key frame for each node of the run, the inner n[1] included.
    EXPECT_EQ(curve.key_frames.size(), 3u);
    EXPECT_EQ(LiveSplines(), 1);

    // A run that closes on its own node: the Ids give no step count, and nothing divides by it.
    n[2]->next_node = n[0];
    n[0]->prev_node = n[2];
    // n[0] now both starts and ends the run, and the links lead from n[2] back to it.
    n[0]->bCurveEnd = true;
    PavioSection& ring = road.CreateSection(*n[0], *n[0], true, true);
    ring.NotifyBoundsDirty(UpdateReason::Other, false);
    // The frames are n[0], n[1], n[2] and n[0] again. That makes three steps with times 0, 1/3,
    // 2/3 and 1; the difference of the start and end Ids would be 0 and could not serve as the
    // divisor.
    ASSERT_EQ(ring.key_frames.size(), 4u) << "round the ring and back to its node";
    EXPECT_FLOAT_EQ(ring.key_frames[3].time, 1.0f);
    EXPECT_FLOAT_EQ(ring.key_frames[1].time, 1.0f / 3.0f);
    EXPECT_TRUE(std::isfinite(ring.length));

    // Straightening a section drops its curve.
    n[2]->bCurveEnd = false;
    // Changing the flag alone leaves the spline in place; this notification makes the section look
    // at its nodes again and release it.
    curve.NotifyBoundsDirty(UpdateReason::Other, false);
    EXPECT_EQ(curve.curve_spline, nullptr);
    EXPECT_EQ(LiveSplines(), 1) << "the ring's curve is alive";
    // Destroying the road's object takes its sections along, and with them the ring's spline,
    // which brings the live count to 0.
    engine::Object::DestroyImmediate(&road.Owner());
  }
  EXPECT_EQ(LiveSplines(), 0);
}

TEST_F(RouteModel, CrossingConnectsRoadEndsAndMarksTheInnerSection) {
  // A crossing reads its ends through the root's roads: one road through it, one ending at it.
  PavioSystem::StartContext(false);
  PavioSystem* root = PavioSystem::Instance();
  ASSERT_NE(root, nullptr);
  // The order of these two calls matters: the crossing data below names roads by position, 0 for
  // this one and 1 for the next.
  auto* through = dynamic_cast<PavioRoad*>(root->AddRoute(RouteType::Road));
  auto* ending = dynamic_cast<PavioRoad*>(root->AddRoute(RouteType::Road));
  const auto t = Chain(*through, {{-20, 0, 0}, {-5, 0, 0}, {5, 0, 0}, {20, 0, 0}});
  const auto e = Chain(*ending, {{0, 0, 30}, {0, 0, 5}});
  through->CreateSection(*t[0], *t[1], false, true);
  PavioSection& inner = through->CreateSection(*t[1], *t[2], false, true);
  through->CreateSection(*t[2], *t[3], false, true);
  ending->CreateSection(*e[0], *e[1], false, true);

  CrossData data;
  data.pos = {0, 0, 0};
  data.inner_radius = 0.3f;
  // Each pair is a road position and a node index, both from 0: (0, 2) is t[2], (1, 1) is e[1] and
  // (0, 1) is t[1]. The through road therefore appears twice.
  data.connect_nodes = RecordList<IntPair>({IntPair(0, 2), IntPair(1, 1), IntPair(0, 1)});
  // Entry records run parallel to the connected nodes, one for each. Only the first, belonging to
  // t[2], is marked, so it can be followed through the reordering.
  data.entry_params = RecordList<RoadEndPara>(std::vector<RoadEndPara>(3));
  data.entry_params[0].create_walks = true;
  PavioNodeO& crossing =
      engine::SceneObject::Create("Cross0", root->GetInterNodesParent()).AddComponent<PavioNodeO>();
  // The ends are read from the stored data first; AddToPages comes after it, and the checks below
  // rely on both.
  crossing.Deserialize(data);
  crossing.AddToPages();
  ASSERT_EQ(crossing.ConnectedCount(), 3);
  EXPECT_EQ(dynamic_cast<PavioNodeN*>(e[1])->cross_node.Get(), &crossing);
  // t[1] and t[2] both belong to the crossing, so the section between them lies inside it and is
  // kept off the pages.
  EXPECT_TRUE(inner.isInterSeg) << "the piece between two ends of one road";
  EXPECT_TRUE(inner.ignore_page);
  EXPECT_EQ(inner.Page(), nullptr);
  EXPECT_FLOAT_EQ(crossing.visible_dis, 6.25f);
  EXPECT_EQ(crossing.height_spline, nullptr) << "a radius below 0.5 has no height profile";
  EXPECT_FALSE(through->CanDelete());

  // East (5,0), north (0,5), west (-5,0) give a negative turn, so first and third swap.
  crossing.OrderConnectedNodes();
  // The stored order was t[2], e[1], t[1]. Swapping first and third turns it into t[1], e[1],
  // t[2], with the middle end unmoved.
  EXPECT_EQ(crossing.GetConnectedNode(0), t[1]);
  EXPECT_EQ(crossing.GetConnectedNode(2), t[2]);
  EXPECT_TRUE(crossing.entry_params[2].create_walks) << "entry records move with their ends";
  EXPECT_EQ(crossing.GetConnectedNode(3), nullptr);

  PavioSection* arm = nullptr;
  PavioSection* beyond = nullptr;
  // Both pointers are outputs: the section on the road's side of the node and the one past it.
  // e[1] is the last node of its road, so nothing lies beyond.
  crossing.GetConnectSection(*e[1], arm, beyond);
  EXPECT_EQ(arm, ending->GetLastSection());
  EXPECT_EQ(beyond, nullptr);

  // Nodes point back at their crossing, so destroying it has to clear that link, or the road would
  // keep a reference to a dead object.
  engine::Object::DestroyImmediate(&crossing.Owner());
  EXPECT_EQ(dynamic_cast<PavioNodeN*>(e[1])->cross_node.Get(), nullptr);
}

TEST_F(RouteModel, MoveRulesPickSectionsAndTangentsByChainPosition) {
  PavioRoad& road = MakeRoad("R");
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 10}, {30, 0, 10}});
  PavioSection& s0 = road.CreateSection(*n[0], *n[1], true, true);
  PavioSection& s1 = road.CreateSection(*n[1], *n[2], true, true);
  PavioSection& s2 = road.CreateSection(*n[2], *n[3], true, true);
  struct Case {
    int node;
    std::vector<PavioSection*> want;
  };
  // The end nodes touch one section and the inner nodes two, listed in chain order; the list holds
  // handles, so they are unwrapped before comparing.
  for (const Case& c : {Case{0, {&s0}}, Case{1, {&s0, &s1}}, Case{2, {&s1, &s2}}, Case{3, {&s2}}}) {
    n[static_cast<std::size_t>(c.node)]->CollectDirtySections();
    std::vector<PavioSection*> got;
    for (const auto& held : *n[static_cast<std::size_t>(c.node)]->dirty_sections) got.push_back(held.Get());
    EXPECT_EQ(got, c.want) << "node " << c.node;
  }

  // Dragging a corner between straight pieces points each tangent along its piece.
  n[1]->UpdateNodePos({10, 0, 0}, false);
  EXPECT_EQ(n[1]->inTangent, engine::Vector3(1, 0, 0));
  // The piece leaves from (10, 0, 0) to (20, 0, 10), a direction of (1, 0, 1), whose normalized x
  // is 1 / sqrt(2), the square root of 0.5.
  EXPECT_NEAR(n[1]->outTangent.x, std::sqrt(0.5f), 1e-5f);
  EXPECT_FLOAT_EQ(n[1]->inn_strenth, 0.0f);
  EXPECT_FLOAT_EQ(n[1]->out_strenth, 0.0f);

  // Inside a curve piece both tangents take the chord; a locked tension changes nothing.
  PavioRoad& bend = MakeRoad("B");
  const auto m = Chain(bend, {{0, 0, 0}, {10, 0, 0}, {20, 0, 10}, {30, 0, 10}});
  m[0]->bCurveStart = true;
  m[2]->bCurveEnd = true;
  bend.CreateSection(*m[0], *m[2], true, true);
  bend.CreateSection(*m[2], *m[3], true, true);
  // m[1] has no flag of its own; being inside the run of a curve section is what makes it a curve
  // node.
  EXPECT_TRUE(m[1]->IsCurveNode()) << "held by a curve section";
  m[1]->UpdateNodePos({10, 0, 2}, false);
  // The chord joins the two neighbours, from (0, 0, 0) to (20, 0, 10), about (0.894, 0, 0.447)
  // once normalized. The position of m[1] itself does not enter.
  const engine::Vector3 chord = (m[2]->pos - m[0]->pos).Normalized();
  EXPECT_NEAR(m[1]->inTangent.x, chord.x, 1e-5f);
  EXPECT_NEAR(m[1]->outTangent.z, chord.z, 1e-5f);
  EditorState::bLockMovedTension = true;
  // The tangent is zeroed so that any recalculation under the lock would show.
  m[1]->inTangent = engine::Vector3::kZero;
  m[1]->UpdateNodePos({10, 0, 3}, false);
  EXPECT_EQ(m[1]->inTangent, engine::Vector3::kZero);
}

// An unset simple width of 0 becomes 7.5 but no more than the total, so a total of 6 gives 6. A
// stored 3 becomes the full 10 without walks. With walks of 2 on both sides it stays 3 at a total
// of 10, and becomes 12 - 2 - 2 = 8 at a total of 12.
TEST_F(RouteModel, StoredRoadOptionsAreRepairedWhereUnset) {
  struct Case {
    float simple, total, walk;
    float want;
  };
  for (const Case& c :
       {Case{0, 10, 0, 7.5f}, Case{0, 6, 0, 6}, Case{3, 10, 0, 10}, Case{3, 10, 2, 3}, Case{3, 12, 2, 8}}) {
    PavioRoad& road = MakeRoad("R");
    RoadData data;
    data.properties.SimpleRoadWidth = c.simple;
    data.properties.TotalRoadWidth = c.total;
    data.properties.bLeftSideWalk = data.properties.bRightSideWalk = c.walk > 0;
    data.properties.LeftWalkWidth = data.properties.RightWalkWidth = c.walk;
    // One component is 0 and the other is not, which tells a half-zero value apart from an unset
    // one; testing either component alone would overwrite it.
    data.properties.SideBedExtend = {0, 3};
    road.Deserialize1(data);
    EXPECT_FLOAT_EQ(road.SimpleRoadWidth, c.want) << c.simple << " of " << c.total << ", walks " << c.walk;
    EXPECT_FLOAT_EQ(road.RouteCurvyness, 1.0f);
    EXPECT_FLOAT_EQ(road.RoadBedSlope, 45.0f);
    EXPECT_EQ(road.RoadBedExtend, engine::Vector2(0, 3)) << "only (0, 0) is unset";
    engine::Object::DestroyImmediate(&road.Owner());
  }
}

TEST_F(RouteModel, StoredSectionsWithBadNodesOrSlotsAreCheckedNotTrusted) {
  PavioRoad& road = MakeRoad("R");
  RoadData data;
  for (int i = 1; i <= 2; ++i) {
    NodeData node;
    node.pos = {10.0f * static_cast<float>(i), 0, 0};
    // Stored node numbers count from 1 and 0 means no neighbour: the first node gets 0 and 2, the
    // second 1 and 0.
    node.prev_node_id = i - 1;
    node.next_node_id = i == 1 ? 2 : 0;
    data.node_list.push_back(node);
  }
  SectionData good;
  good.startNodeID = 1;
  good.endNodeID = 2;
  // Two more slots than a section has, each with one split, so the reader must stop at the slots
  // that exist.
  good.splits_data.resize(8, RecordList<SplitData>({SplitData{}}));
  SectionData bad;
  bad.startNodeID = 2;
  bad.endNodeID = 7;
  data.sections.push_back(good);
  data.sections.push_back(bad);
  // The nodes have to be there before the sections, which refer to them by number, so the two
  // steps run in this order.
  road.Deserialize1(data);
  road.Deserialize3(data);
  ASSERT_EQ(road.GetSectionCount(), 1) << "the section naming node 7 of 2 is skipped";
  EXPECT_TRUE(log.Contains("endNodeID names node 7 of 2"));
  EXPECT_TRUE(log.Contains("8 stored split slots, only 6 exist"));
  EXPECT_EQ(road.GetSection(0)->splitbles[0]->splits.size(), 1u);
  // Slot 1 is the left belt. Its stored split is not kept while the road's flag is off.
  EXPECT_EQ(road.GetSection(0)->splitbles[1], nullptr) << "the road has no left belt";

  // Belt groups follow the road's flags.
  PavioSection& section = *road.GetSection(0);
  road.LeftBelt = true;
  // The slot was empty until now; with the flag set, asking for the group yields one.
  ASSERT_NE(section.GetLeftBeltGroup(), nullptr);
  EXPECT_EQ(section.GetLeftBeltGroup()->Owner().Name(), "LeftBelt");
  int dropped = 0;
  PavioCommand::SplitDirtyEvent.Add([&dropped](PavioSection*, bool) { ++dropped; });
  road.LeftBelt = false;
  // The refresh compares the groups with the road's flags: it empties the slot, removes the child
  // object and raises the split event once.
  section.RefreshSideGroups(false);
  EXPECT_EQ(section.splitbles[1], nullptr);
  EXPECT_EQ(section.GetTransform().Find("LeftBelt"), nullptr);
  EXPECT_EQ(dropped, 1);
}

TEST_F(RouteModel, CornerAngleIndentAndPatch) {
  PavioRoad& road = MakeRoad("R");
  road.TotalRoadWidth = 10.0f;
  const auto n = Chain(road, {{-40, 0, 0}, {0, 0, 0}, {0, 0, 40}, {40, 0, 40}});
  road.CreateSection(*n[0], *n[1], true, true);
  road.CreateSection(*n[1], *n[2], true, true);
  road.CreateSection(*n[2], *n[3], true, true);
  road.RefreshAllSectionBounds(false);
  PavioUtility::UpdateNodeAngle(*n[1], false);
  // The road arrives along X and leaves along Z. The indent uses half the turn away from straight,
  // (180 - 90) / 2 = 45 degrees.
  EXPECT_NEAR(n[1]->line_angle, 90.0f, 1e-3f);
  EXPECT_NEAR(n[1]->line_indent, 8.5f, 1e-3f) << "1 + 7.5 tan 45";
  ASSERT_NE(n[1]->patch_spline, nullptr);
  EXPECT_EQ(LiveSplines(), 2) << "both right-angle corners have a patch";

  // Straightened, the corner drops its patch and the markings run through.
  n[2]->pos = {40, 0, 0};
  // Zeroed so that the value checked below must come from the new calculation. With no turn left
  // the tangent term is 0 and the indent is the bare 1.
  n[1]->line_indent = 0.0f;
  PavioUtility::UpdateNodeAngle(*n[1], false);
  EXPECT_NEAR(n[1]->line_angle, 180.0f, 1e-3f);
  EXPECT_TRUE(n[1]->tail_extend);
  EXPECT_NEAR(n[1]->line_indent, 1.0f, 1e-4f);
  EXPECT_EQ(n[1]->patch_spline, nullptr);
  EXPECT_EQ(LiveSplines(), 1) << "the other corner keeps its patch";

  // While the start-up load runs the stored indent stays; the patch is built from it.
  n[2]->pos = {0, 0, 40};
  n[1]->line_indent = 3.0f;
  // The flag is static and shared by the whole system, so it is raised for this single call and
  // lowered straight after; the same corner would otherwise get 8.5 again.
  PavioSystem::startup_loading = true;
  PavioUtility::UpdateNodeAngle(*n[1], false);
  PavioSystem::startup_loading = false;
  EXPECT_FLOAT_EQ(n[1]->line_indent, 3.0f);
  EXPECT_NE(n[1]->patch_spline, nullptr);
}

}  // namespace

// The fixture sits in the unnamed namespace closed above, but its names stay usable to the end of
// this source file.
TEST_F(RouteModel, RelinkMoveAndDestroyResults) {
  PavioRoad& road = MakeRoad("R");
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  road.CreateSection(*n[0], *n[1], true, true);
  PavioSection& broken = road.CreateSection(*n[1], *n[2], true, true);
  PavioRoad& source = MakeRoad("Source");
  const auto s = Chain(source, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  // A value planted on the source's middle node, to show that relinking carries node settings over
  // to the node at the same place in the chain.
  s[1]->line_indent = 4.0f;

  // Relinking re-reads the groups: links from the source, a section without its end reported.
  for (PavioNode* node : n) node->next_node = node->prev_node = nullptr;
  // With the list and links gone, only the node and section objects remain to rebuild from. One
  // section lacks its end as well, yet all three nodes are found again.
  road.nodes.clear();
  broken.end_node = nullptr;
  EXPECT_TRUE(road.RelinkAfterLoad(&source));
  EXPECT_TRUE(log.Contains("R加载出错，请检查修复!"));
  ASSERT_EQ(road.GetNodesCount(), 3);
  EXPECT_EQ(n[0]->next_node, n[1]);
  EXPECT_EQ(n[2]->prev_node, n[1]);
  EXPECT_FLOAT_EQ(n[1]->line_indent, 4.0f);
  broken.end_node = n[2];
  // The return value tells whether the list was rebuilt: true above, when it was empty, and false
  // now that it is filled.
  EXPECT_FALSE(road.RelinkAfterLoad(nullptr)) << "a held list is kept";
  EXPECT_EQ(road.GetNodesCount(), 3);

  // Translating moves the object and every node's position; re-placing puts the objects back
  // on the positions and marks everything for a rebuild.
  road.MoveRoute({0, 0, 5}, true);
  EXPECT_EQ(n[2]->pos, Vector3Of(20, 0, 5));
  EXPECT_EQ(road.GetTransform().Position(), Vector3Of(0, 0, 5));
  // The marks are cleared so that the one found after the next call must come from it.
  for (PavioNode* node : n) node->mesh_dirty = false;
  // The road object returns to the origin while the nodes keep their world positions, so the shift
  // of 5 now lives in the nodes alone.
  road.MoveRoute({}, false);
  EXPECT_EQ(road.GetTransform().LocalPosition(), Vector3Of(0, 0, 0));
  EXPECT_EQ(n[2]->Position(), Vector3Of(20, 0, 5));
  EXPECT_TRUE(n[1]->mesh_dirty);
  EXPECT_TRUE(road.NeedsRebuild);

  // Results: the baked children of sections and nodes go, the groups' owners stay.
  engine::SceneObject::Create("Mesh", broken.GetTransform());
  engine::SceneObject::Create("Patch", n[1]->GetTransform());
  road.DestroyResults(true);
  EXPECT_EQ(broken.GetTransform().ChildCount(), 0);
  EXPECT_EQ(n[1]->GetTransform().ChildCount(), 0);
  EXPECT_EQ(road.route_bounds.width, 0.0f);
}

TEST_F(RouteModel, EndOfMoveAtABuiltCrossingBakesThroughTheStartUpHook) {
  RoadsModule::Register();
  ASSERT_TRUE(PavioSystem::bake_all_of_type) << "the baking layer fills the hook in its start-up";
  std::vector<std::pair<RouteType, int>> bakes;
  // The hook is copied before being replaced. The recorder calls this copy; calling the static
  // member instead would run the recorder itself without end.
  auto real = PavioSystem::bake_all_of_type;
  PavioSystem::bake_all_of_type = [&bakes, real](RouteType type, int flags) {
    bakes.emplace_back(type, flags);
    real(type, flags);
  };
  ASSERT_TRUE(PavioSystem::StartContext(false));
  PavioSystem::building_type = RouteType::Road;
  PavioRoad& road = MakeRoad("R");
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}});
  road.CreateSection(*n[0], *n[1], false, true);
  auto& crossing = engine::SceneObject::Create("Cross0").AddComponent<PavioNodeO>();
  // Chain hands out base pointers, while the crossing link belongs to the derived node, hence the
  // cast.
  static_cast<PavioNodeN*>(n[1])->cross_node = &crossing;

  n[1]->NotifyStartMove();
  n[1]->UpdateNodePos({12, 0, 0}, false);
  n[1]->NotifyEndMove();
  EXPECT_TRUE(bakes.empty()) << "a crossing never built asks for nothing";

  crossing.mesh_ever_build = true;
  // No position update happens between start and end this time: the end of the move alone asks for
  // the bake, provided the crossing was built before.
  n[1]->NotifyStartMove();
  n[1]->NotifyEndMove();
  ASSERT_EQ(bakes.size(), 1u);
  EXPECT_EQ(bakes[0], std::make_pair(RouteType::Road, 5));

  EditorState::disable_build = true;
  n[1]->NotifyStartMove();
  n[1]->NotifyEndMove();
  EXPECT_EQ(bakes.size(), 1u) << "building switched off";
}

TEST_F(RouteModel, TerrainsUnderTheRouteAreCollected) {
  // Both terrains share one data object, so they differ only in where they stand: this one covers
  // 0 to 64 on X and Z, the far one begins at 1000.
  auto data = std::make_shared<engine::TerrainData>();
  data->SetHeightmapResolution(33);
  data->SetSize({64, 10, 64});
  auto& near = engine::SceneObject::Create("Near").AddComponent<engine::Terrain>();
  near.SetTerrainData(data);
  auto& far = engine::SceneObject::Create("Far").AddComponent<engine::Terrain>();
  far.SetTerrainData(data);
  far.GetTransform().SetPosition({1000, 0, 1000});

  PavioRoad& road = MakeRoad("R");
  road.route_bounds = engine::Rect(10, 10, 20, 5);
  // An old id is planted; were it not cleared, the list would hold two entries after collecting.
  road.TIDList = {9};
  road.CollectTerrains(true);
  ASSERT_EQ(road.TIDList.size(), 1u) << "only the terrain under the route, old ids cleared";
  const TerrainCache* cache = TerrainRegistry::FindCache(near);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->heightmap_width, 33);
  EXPECT_EQ(cache->heights.size(), 33u);
  // The density divides the 33 samples by the 64 units of size, about 0.516, and not the 32 gaps
  // between samples.
  EXPECT_FLOAT_EQ(cache->samples_per_unit, 33.0f / 64.0f);
  // A cache is made only for terrains that are collected, so the far one has none.
  EXPECT_EQ(TerrainRegistry::FindCache(far), nullptr);
}
