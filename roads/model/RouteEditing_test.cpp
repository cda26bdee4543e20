// Editing the node chain of small hand-built routes: inserting, removing, curve flags,
// renumbering, picking and the tangent upkeep, each checked against the chain's invariants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/model/EditorState.h"
#include "roads/model/NodeTangentSolver.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioRoute.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/testing/RoadTestScene.h"

namespace {

using engine::Vector3;

// Tests build a road with MakeRoad, fill it with Chain, edit it through the route's own calls and
// then compare the result with ExpectInvariants. The nodes and sections belong to the scene; the
// pointers the helpers return are only for looking at them.
class RouteEditing : public roadtest::RoadScene {
 protected:
  // The context must be started before MakeRoad, which takes the road's parent from the system
  // instance. A constructor cannot use ASSERT, so a failed start is recorded with EXPECT.
  RouteEditing() { EXPECT_TRUE(PavioSystem::StartContext(false)); }

  PavioRoad& MakeRoad() {
    PavioRoad& road =
        engine::SceneObject::Create("R", PavioSystem::Instance()->GetRoadsParent()).AddComponent<PavioRoad>();
    road.InitRoute();
    road.TotalRoadWidth = 10.0f;
    return road;
  }
  // The node knows its route but is not yet part of the chain: the caller links it with AddNode or
  // hands it to InsertNode. Its name stays "New" until a renumbering with renaming.
  PavioNodeN& NewNode(PavioRoute& route, const Vector3& p) {
    PavioNodeN& node = engine::SceneObject::Create("New", route.GetNodesGroup()).AddComponent<PavioNodeN>();
    node.target_route = &route;
    node.InitNode(p, engine::Quaternion::kIdentity, "New");
    return node;
  }
  /// A straight open chain with one section per piece, numbered as an editor leaves it.
  std::vector<PavioNode*> Chain(PavioRoute& route, const std::vector<Vector3>& points) {
    std::vector<PavioNode*> made;
    for (const Vector3& p : points) {
      PavioNodeN& node = NewNode(route, p);
      // Links run both ways, and each node stores the distance to its successor, so it can only be
      // filled in once that successor exists. The last node's distance is left alone.
      if (!made.empty()) {
        made.back()->next_node = &node;
        node.prev_node = made.back();
        made.back()->next_node_dis = Vector3::Distance(made.back()->pos, p);
      }
      route.AddNode(node, true);
      made.push_back(&node);
    }
    // Sections come after all nodes, one for each neighbouring pair: n nodes give n - 1 sections.
    // Writing i + 1 < size keeps an empty chain from wrapping the unsigned count.
    for (std::size_t i = 0; i + 1 < made.size(); ++i) route.CreateSection(*made[i], *made[i + 1], true, true);
    route.RenumberNodes(NodeChangeKind::ResetOneByOne, true);
    return made;
  }

  /// Ids 1-based in list order, names "Node<i>", every piece of the chain in exactly one
  /// section, straight sections one step long, curve pieces from a curve start to the first
  /// curve end after it.
  static void ExpectInvariants(const PavioRoute& route) {
    const auto nodes = route.GetCachedNodes();
    // Ids run one ahead of the names: the first node has Id 1 and is called "Node0". This holds
    // only after a renumbering that also renames, so a test that keeps old names can't use this
    // check.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_EQ(nodes[i]->Id, static_cast<int>(i) + 1);
      EXPECT_EQ(nodes[i]->Owner().Name(), "Node" + std::to_string(i));
    }
    std::size_t pieces = 0;
    for (const PavioSection* s : route.GetSections()) {
      ASSERT_NE(s->start_node, nullptr);
      ASSERT_NE(s->end_node, nullptr);
      if (s->isCurve()) {
        // Only the nodes strictly between the ends are walked. The end node is left out because it
        // starts the next section, and the null check stops the walk if the chain runs out before
        // reaching it.
        for (PavioNode* inner = s->start_node->NextNode(); inner != s->end_node.Get();
             inner = inner->NextNode()) {
          ASSERT_NE(inner, nullptr) << "a curve piece runs along the chain";
          EXPECT_FALSE(inner->bCurveEnd) << "a curve piece ends at the first curve end";
          EXPECT_EQ(route.GetSectionByNode(inner), s);
        }
      } else {
        EXPECT_EQ(s->end_node.Get(), s->start_node->NextNode()) << "a straight piece is one step";
      }
      EXPECT_EQ(route.GetSectionByNode(s->start_node.Get()), s);
      ++pieces;
    }
    // The last node is skipped, since no piece starts there.
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
      EXPECT_NE(route.GetSectionByNode(nodes[i]), nullptr) << "node " << i + 1 << " lies in a section";
    EXPECT_EQ(static_cast<int>(pieces), route.GetSectionCount());
  }

  engine::LogCapture log;
};

TEST_F(RouteEditing, HeadNodeInCurveModeStartsACurveToTheOldFirstNode) {
  PavioRoad& road = MakeRoad();
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  EditorState::bAddCurveMode = true;
  PavioNode* head = &NewNode(road, {-10, 0, 0});
  // Without a section and with index 0, the node goes in front of the old first node. The
  // renumbering that follows gives it its id and name, which the invariants need.
  road.InsertNode(nullptr, head, 0, true);
  road.RenumberNodes(NodeChangeKind::InsertNew, true);

  ASSERT_EQ(road.GetNodesCount(), 4);
  EXPECT_EQ(road.GetFirstNode(), head);
  EXPECT_EQ(head->NextNode(), n[0]);
  EXPECT_TRUE(head->bCurveStart);
  EXPECT_TRUE(n[0]->bCurveEnd);
  // Four nodes make three pieces: the new curve from head to n[0] and the two old straight ones.
  ASSERT_EQ(road.GetSectionCount(), 3);
  EXPECT_TRUE(road.GetSectionByNode(head)->isCurve());
  EXPECT_NE(road.GetSectionByNode(head)->curve_spline, nullptr);
  ExpectInvariants(road);

  engine::Object::DestroyImmediate(&road.Owner());
  EXPECT_EQ(LiveSplines(), 0) << "the curve's spline goes with its route";
}

TEST_F(RouteEditing, InsertIntoAStraightSectionByCurveMode) {
  for (const bool curve_mode : {false, true}) {
    SCOPED_TRACE(curve_mode ? "curve mode" : "straight mode");
    PavioRoad& road = MakeRoad();
    const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // The section is fetched before the insertion, because InsertNode has to be told which piece
    // the new node falls into.
    PavioSection* first = road.GetSectionByNode(n[0]);
    EditorState::bAddCurveMode = curve_mode;
    PavioNode* mid = &NewNode(road, {5, 0, 2});
    road.InsertNode(first, mid, 1, false);
    road.RenumberNodes(NodeChangeKind::InsertNew, true);

    ASSERT_EQ(road.GetNodesCount(), 4);
    EXPECT_EQ(road.GetNodeByIndex(1), mid);
    EXPECT_EQ(n[0]->NextNode(), mid);
    EXPECT_EQ(mid->NextNode(), n[1]);
    // With four nodes, curve mode leaves n[0]-mid-n[1] as one piece beside n[1]-n[2], so two
    // sections; straight mode gives every step its own, so three.
    if (curve_mode) {
      // No section is made: the piece becomes a curve through the new node.
      EXPECT_EQ(road.GetSectionCount(), 2);
      EXPECT_TRUE(road.GetSectionByNode(mid)->isCurve());
      EXPECT_EQ(road.GetSectionByNode(mid)->start_node, n[0]);
      EXPECT_EQ(road.GetSectionByNode(mid)->end_node, n[1]);
    } else {
      // A new section right after the split one, each piece straight.
      EXPECT_EQ(road.GetSectionCount(), 3);
      EXPECT_EQ(road.GetSectionByNode(n[0])->end_node, mid);
      EXPECT_EQ(road.GetSectionByNode(mid)->end_node, n[1]);
      EXPECT_FALSE(road.GetSectionByNode(mid)->isCurve());
    }
    ExpectInvariants(road);
    engine::Object::DestroyImmediate(&road.Owner());
  }
  EXPECT_EQ(LiveSplines(), 0);
}

TEST_F(RouteEditing, RemoveNodeRenumbersIdsAndKeepsNames) {
  PavioRoad& road = MakeRoad();
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
  // The node about to be removed is made the active one, to show that the editor does not keep
  // pointing at it.
  EditorState::last_active_node = n[2];
  int events = 0;
  PavioCommand::NodeChangeEvent.Add([&events] { ++events; });
  road.RemoveNode(*n[2], false);
  std::vector<int> ids;
  std::vector<std::string> names;
  for (const PavioNode* node : road.GetCachedNodes()) {
    ids.push_back(node->Id);
    names.push_back(node->Owner().Name());
  }
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
  // Ids close the gap but names do not: the old fourth node now has Id 3, as its name "Node3"
  // stays. After a removal, neither can be worked out from the other.
  EXPECT_EQ(names, (std::vector<std::string>{"Node0", "Node1", "Node3", "Node4"}));
  EXPECT_EQ(EditorState::last_active_node.Get(), nullptr);
  EXPECT_EQ(events, 1);
  // The removed node is still read here, so RemoveNode must not free it at once.
  EXPECT_EQ(n[2]->Page(), nullptr) << "out of the page index";
}

TEST_F(RouteEditing, ToggleSegmentCurveOpensGrowsAndClosesCurvePieces) {
  PavioRoad& road = MakeRoad();
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 5}, {30, 0, 0}, {40, 0, 0}});
  // These values differ from what the toggle could leave behind by chance: the first two must come
  // back unchanged, while the hovered section must be cleared.
  EditorState::bPreviewEditing = true;
  EditorState::last_active_node = n[4];
  EditorState::mouse_hover_seg.section = road.GetFirstSection();

  // With the nodes called A to E, the pieces stay A-B, B-C, C-D and D-E; only the kind of B-C
  // changes, so the count remains 4.
  road.ToggleSegmentCurve(*n[1]);  // B-C becomes a curve piece
  EXPECT_TRUE(n[1]->bCurveStart);
  EXPECT_TRUE(n[2]->bCurveEnd);
  EXPECT_EQ(road.GetSectionCount(), 4);
  EXPECT_TRUE(road.GetSectionByNode(n[1])->isCurve());
  ExpectInvariants(road);
  EXPECT_TRUE(EditorState::bPreviewEditing) << "restored";
  EXPECT_EQ(EditorState::last_active_node.Get(), n[4]) << "restored";
  EXPECT_EQ(EditorState::mouse_hover_seg.section.Get(), nullptr);

  // The end flag moves from C to D, and the pieces are now A-B, B-C-D and D-E.
  road.ToggleSegmentCurve(*n[2]);  // the curve grows over C-D: one section less
  EXPECT_FALSE(n[2]->bCurveEnd);
  EXPECT_TRUE(n[3]->bCurveEnd);
  EXPECT_EQ(road.GetSectionCount(), 3);
  EXPECT_EQ(road.GetSectionByNode(n[2]), road.GetSectionByNode(n[1]));
  ExpectInvariants(road);

  // B-C is cut off the front of the curve as a straight piece, so the curve start moves to C and
  // the count returns to 4.
  road.ToggleSegmentCurve(*n[1]);  // the run's first piece back to straight: the curve moves on
  EXPECT_FALSE(n[1]->bCurveStart);
  EXPECT_TRUE(n[2]->bCurveStart);
  EXPECT_EQ(road.GetSectionCount(), 4);
  ExpectInvariants(road);

  // C-D was a curve of one step, so turning it back clears both of its flags without changing the
  // count.
  road.ToggleSegmentCurve(*n[2]);  // and the last curve piece back to straight
  for (const PavioNode* node : road.GetCachedNodes()) EXPECT_FALSE(node->HasCurveFlag());
  EXPECT_EQ(road.GetSectionCount(), 4);
  ExpectInvariants(road);

  engine::Object::DestroyImmediate(&road.Owner());
  EXPECT_EQ(LiveSplines(), 0);
}

TEST_F(RouteEditing, RenumberWithoutRenameOnlyReassignsSections) {
  PavioRoad& road = MakeRoad();
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  // Name, id and section end are all put out of step by hand. Without renaming, the first two must
  // survive even a ResetOneByOne, while the section's ends are set again from the chain.
  n[1]->Owner().SetName("Moved");
  n[1]->Id = 7;
  road.GetFirstSection()->end_node = n[2];  // a section object out of step with the chain
  road.RenumberNodes(NodeChangeKind::ResetOneByOne, false);
  EXPECT_EQ(n[1]->Owner().Name(), "Moved");
  EXPECT_EQ(n[1]->Id, 7);
  EXPECT_EQ(road.GetFirstSection()->end_node, n[1]);
  EXPECT_EQ(road.GetLastSection()->start_node, n[1]);
}

TEST_F(RouteEditing, PickSegmentNodeFindsTheSegmentBesideAPoint) {
  PavioRoad& road = MakeRoad();
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  struct Case {
    Vector3 point;
    float max_distance;
    bool split_editing;
    int expected;  // node index, -1 for none
  };
  // The chain lies on the x axis from 0 to 20, so a point's |z| is its distance from the line: 1
  // and 2 pass the limit of 5, 8 does not. The point at x = 25 is about 5.1 from the chain's end
  // and lies past it.
  const Case cases[] = {
      {{5, 3, 1}, 5, false, 0},       // height is ignored
      {{15, 0, -2}, 5, false, 1},     //
      {{5, 0, 8}, 5, false, -1},      // farther than asked
      {{0.01f, 0, 1}, 5, false, -1},  // within 0.02 of an end, close by
      {{0.01f, 0, 1}, 5, true, 0},    // split editing skips the end test
      {{25, 0, 1}, 5, false, -1},     // beyond the chain
  };
  for (const Case& c : cases) {
    // The editor state is shared, so the flag is set for each case and put back after the loop;
    // otherwise the next pick would skip the end test too.
    EditorState::split_editing = c.split_editing;
    PavioNode* picked = road.PickSegmentNode(nullptr, c.point, c.max_distance);
    EXPECT_EQ(picked, c.expected < 0 ? nullptr : n[static_cast<std::size_t>(c.expected)])
        << c.point.x << "," << c.point.z;
  }
  EditorState::split_editing = false;
  EXPECT_EQ(road.PickSegmentNode(road.GetLastSection(), {5, 0, 1}, 5), nullptr)
      << "only that section's segments";
}

TEST_F(RouteEditing, TangentUpkeepFollowsTheChain) {
  PavioRoad& road = MakeRoad();
  const auto n = Chain(road, {{0, 0, 0}, {10, 0, 0}, {20, 0, 10}});
  const Vector3 before = n[1]->inTangent;

  road.OnNodeChanged(n[2], NodeChangeKind::ResetOneByOne);
  road.OnNodeChanged(n[2], NodeChangeKind::FowardNew);  // preview editing off
  EXPECT_EQ(n[1]->inTangent, before);

  EditorState::bPreviewEditing = true;
  road.OnNodeChanged(n[2], NodeChangeKind::FowardNew);
  // The middle node's tangent is the direction from its previous to its next node: (20, 0, 10)
  // normalized, about (0.894, 0, 0.447). Its outgoing strength is the distance to n[2], about
  // 14.14.
  const Vector3 chord = (n[2]->pos - n[0]->pos).Normalized();
  EXPECT_LT(Vector3::Distance(n[1]->inTangent, chord), 1e-5f);
  EXPECT_LT(Vector3::Distance(n[1]->outTangent, chord), 1e-5f);
  EXPECT_FLOAT_EQ(n[1]->out_strenth, n[1]->next_node_dis);

  EditorState::held_node = n[0];  // a node held on the route blocks the upkeep
  // Zero serves as a marker: had the upkeep run, the chord would have replaced it.
  n[1]->outTangent = Vector3::kZero;
  road.OnNodeChanged(n[2], NodeChangeKind::FowardNew);
  EXPECT_EQ(n[1]->outTangent, Vector3::kZero);
  EditorState::held_node = nullptr;
  EditorState::bPreviewEditing = false;

  // The call names n[1], but the node that changes is the last one after it: no incoming direction
  // and a strength of only 0.01.
  road.SegCurvyDirty(*n[1]);  // second-to-last, outside a curve
  EXPECT_EQ(n[2]->inTangent, Vector3::kZero);
  EXPECT_FLOAT_EQ(n[2]->inn_strenth, 0.01f);

  n[1]->bCurveStart = true;
  n[2]->bCurveEnd = true;
  // Setting the flags by hand does not touch the sections, so they are assigned again before the
  // curve call relies on them.
  road.RenumberNodes(NodeChangeKind::ResetOneByOne, false);
  road.NodeCurvyDirty(*n[1]);  // at the end of a one-piece curve
  EXPECT_FLOAT_EQ(n[2]->inn_strenth, 0.001f);

  // The axis turns so that its forward follows the incoming tangent while its up stays the world's
  // up.
  PavioNode& lone = *n[0];
  lone.inTangent = {1, 0, 0};
  PavioRoute::ApplyNodeAxis(lone);
  EXPECT_LT(Vector3::Distance(lone.axisPivot * Vector3::kUp, {0, 1, 0}), 1e-5f);
  EXPECT_LT(Vector3::Distance(lone.axisPivot * Vector3::kForward, {1, 0, 0}), 1e-5f);
}

TEST_F(RouteEditing, ResetNodesTensionRecomputesDistancesAndTangents) {
  PavioRoad& two = MakeRoad();
  const auto a = Chain(two, {{0, 0, 0}, {3, 0, 4}});
  // The stored distance is wiped, so 5 (from the offset 3, 0, 4) can only come from a fresh
  // calculation. The tangent is a marker that must survive.
  a[0]->next_node_dis = 0;
  a[1]->inTangent = {0, 0, 1};
  two.ResetNodesTension();
  EXPECT_FLOAT_EQ(a[0]->next_node_dis, 5.0f);
  EXPECT_EQ(a[1]->inTangent, Vector3(0, 0, 1)) << "two nodes: only the distance";
  // The tangent upkeep works only with preview editing on, so the reset must not leave the flag
  // switched on.
  EXPECT_FALSE(EditorState::bPreviewEditing);

  PavioRoad& three = MakeRoad();
  const auto b = Chain(three, {{0, 0, 0}, {10, 0, 0}, {20, 0, 10}});
  three.ResetNodesTension();
  EXPECT_LT(Vector3::Distance(b[1]->outTangent, (b[2]->pos - b[0]->pos).Normalized()), 1e-5f);
  // The incoming strength is the distance back to the previous node, 10, not the 14.14 to the next
  // one.
  EXPECT_FLOAT_EQ(b[1]->inn_strenth, 10.0f);
}

TEST_F(RouteEditing, WeldedStrengthsByTheTable) {
  PavioRoad& r1 = MakeRoad();
  PavioRoad& r2 = MakeRoad();
  const auto p = Chain(r1, {{0, 0, 0}, {10, 0, 0}});
  // The second road starts where the first ends, at (10, 0, 0), and turns off at a right angle, so
  // the directions before and after the weld can be told apart.
  const auto q = Chain(r2, {{10, 0, 0}, {10, 0, 10}});
  PavioNode& end = *p[1];
  PavioNode& start = *q[0];
  const Vector3 untouched = end.inTangent;
  NodeTangentSolver::UpdateStrength(&end);
  EXPECT_EQ(end.inTangent, untouched) << "no partner, no change";
  NodeTangentSolver::UpdateStrength(nullptr);

  // A weld is recorded on both sides: each node names its partner, and the flags say which end of
  // its own route is bound.
  end.bind_node = &start;
  start.bind_node = &end;
  end.end_binding = true;
  start.start_binding = true;
  end.bCurveEnd = true;  // the partner carries no curve flag
  NodeTangentSolver::UpdateStrength(&end);
  EXPECT_LT(Vector3::Distance(end.inTangent, {0, 0, 1}), 1e-5f) << "toward the node after the weld";
  EXPECT_FLOAT_EQ(end.inn_strenth, 10.0f);
  EXPECT_FLOAT_EQ(end.out_strenth, 0.0f);

  // With curve flags on both sides, the weld is treated like an inner node: from (0, 0, 0) before
  // it to (10, 0, 10) after it, a direction of about (0.707, 0, 0.707).
  start.bCurveStart = true;  // now both carry curve flags
  start.next_node_dis = 10.0f;
  NodeTangentSolver::UpdateStrength(&end);
  EXPECT_LT(Vector3::Distance(end.outTangent, Vector3(1, 0, 1).Normalized()), 1e-5f) << "previous to next";
  EXPECT_FLOAT_EQ(end.out_strenth, 10.0f) << "the partner's distance";
}

}  // namespace

namespace {

TEST_F(RouteEditing, ToggleEndCurveAtAWeldAndCrossingApproach) {
  PavioRoad& r1 = MakeRoad();
  PavioRoad& r2 = MakeRoad();
  const auto p = Chain(r1, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  const auto q = Chain(r2, {{20, 0, 0}, {30, 0, 0}});
  // The weld joins the end of the first road to the start of the second, both at (20, 0, 0).
  p[2]->bind_node = q[0];
  q[0]->bind_node = p[2];
  p[2]->end_binding = true;
  q[0]->start_binding = true;

  r1.ToggleEndCurve(*p[2]);  // the last piece becomes a curve ending at the weld
  EXPECT_TRUE(p[2]->bCurveEnd);
  EXPECT_TRUE(p[1]->bCurveStart);
  // The last piece only changes its kind, so there are still two sections.
  EXPECT_EQ(r1.GetSections().size(), 2u);
  r1.ToggleEndCurve(*p[2]);  // and back
  EXPECT_FALSE(p[2]->bCurveEnd);
  EXPECT_FALSE(p[1]->bCurveStart);

  // Here p[1] has no start flag, so the toggle moves the curve's end one step back to p[1] instead
  // of clearing a whole one-step curve.
  p[2]->bCurveEnd = true;  // a curve ending here that does not start one step before
  r1.ToggleEndCurve(*p[2]);
  EXPECT_FALSE(p[2]->bCurveEnd);
  EXPECT_TRUE(p[1]->bCurveEnd);
  EXPECT_EQ(r1.GetSections().size(), 3u) << "an empty section object for the next re-assignment";

  // Toward a node inside a chain: away from the chain's side, no crossing.
  float distance = 0.0f;
  Vector3 direction;
  bool found = false;
  PavioNodeN& from = NewNode(r2, {10, 0, 5});
  // The return value tells whether the target is a crossing, while found tells whether an approach
  // exists. From (10, 0, 5) to p[1] at (10, 0, 0) the distance is 5, straight along -z.
  EXPECT_FALSE(PavioRoute::CrossingApproach(from, *p[1], distance, direction, found));
  EXPECT_TRUE(found);
  EXPECT_FLOAT_EQ(distance, 5.0f);
  EXPECT_LT(Vector3::Distance(direction.Normalized(), {0, 0, -1}), 1e-4f);

  // Toward a crossing: from the crossing to its road end, the distance to its centre.
  auto& crossing = engine::SceneObject::Create("Cross0").AddComponent<PavioNodeO>();
  crossing.InitNode({20, 0, 20}, engine::Quaternion::kIdentity, "Cross0");
  // The link is made on both sides, the crossing's list and the node's cross_node. The cast is
  // valid because Chain makes every node as a PavioNodeN.
  crossing.connected_nodes.emplace_back(q[1]);
  static_cast<PavioNodeN*>(q[1])->cross_node = &crossing;
  EXPECT_TRUE(PavioRoute::CrossingApproach(from, *q[1], distance, direction, found));
  // The distance runs from the approaching node to the crossing's centre, sqrt(10² + 15²) or about
  // 18.03, but the direction runs from that centre to the road end at (30, 0, 0), so the two do
  // not describe the same line.
  EXPECT_FLOAT_EQ(distance, Vector3::Distance({20, 0, 20}, {10, 0, 5}));
  EXPECT_LT(Vector3::Distance(direction, Vector3(10, 0, -20).Normalized()), 1e-5f);
}

}  // namespace
