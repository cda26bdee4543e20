// Node creation for the editor: placement under the grade limit and the height floor, linking
// after the active node, and the curve pieces that grow or split as nodes are drawn.
#include "roads/model/RoadNodeFactory.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/testing/RoadTestScene.h"

namespace {

using engine::Vector3;

// Gives each test a fresh road context with zero height offsets, so a test that cares about the
// floor sets it itself.
class NodeCreation : public roadtest::RoadScene {
 protected:
  NodeCreation() {
    EXPECT_TRUE(PavioSystem::StartContext(false));
    PavioConfig::road_defaults.HeightOffset = 0.0f;
    PavioConfig::line_sessions.height_off = 0.0f;
    // The editor draws in preview editing: a new node links itself after the active one.
    EditorState::bPreviewEditing = true;
  }

  // The new route becomes the active one and the active node is cleared, so the next Draw starts
  // this route instead of linking to a node of an earlier one.
  template <typename T>
  T& MakeRoute(const char* name) {
    PavioSystem& root = *PavioSystem::Instance();
    engine::Transform& group = std::is_same_v<T, PavioLine> ? root.GetLinesParent() : root.GetRoadsParent();
    T& route = engine::SceneObject::Create(name, group).AddComponent<T>();
    route.InitRoute();
    // At 45 degrees the tangent is 1, so the largest rise equals the horizontal distance and
    // expected heights can be read off the pick.
    route.MaxRoadGrade = 45.0f;
    EditorState::last_active_route = &route;
    EditorState::last_active_node = nullptr;
    return route;
  }
  /// Draws nodes as an editor does: each new node becomes the active one.
  PavioNode* Draw(const Vector3& p, bool no_split = false) {
    PavioNode* node = RoadNodeFactory::CreateNode(p, false, false, false, no_split);
    if (node != nullptr) EditorState::last_active_node = node;
    return node;
  }

  // Collects log output so that a test can check the warning behind a refusal.
  engine::LogCapture log;
};

// Heights are checked both in the pos field and on the transform, as the factory writes the two
// separately.
TEST_F(NodeCreation, GradeLimitAndHeightFloor) {
  PavioRoad& road = MakeRoute<PavioRoad>("R");
  EditorState::bAddCurveMode = false;
  struct Case {
    Vector3 pick;
    float expected_y;
  };
  const Case cases[] = {
      {{10, 15, 0}, 10.0f},    // steeper than 45 degrees up: held at the grade
      {{10, -15, 0}, -10.0f},  // and down
      {{10, 8, 0}, 8.0f},      // within the grade
      {{0.5f, 9, 0}, 9.0f},    // under a metre away: no limit
  };
  for (const Case& c : cases) {
    // Empties the road between cases, so the node at the origin is counted as the first again and
    // the pick is measured from it alone.
    EditorState::last_active_node = nullptr;
    for (PavioSection* s : road.GetSections()) engine::Object::DestroyImmediate(&s->Owner());
    for (PavioNode* n : road.GetCachedNodes()) engine::Object::DestroyImmediate(&n->Owner());
    road.nodes.clear();
    // Far below the picks, so the floor cannot lift the -10 result and hide the grade limit.
    PavioConfig::road_defaults.HeightOffset = -100.0f;
    ASSERT_NE(Draw({0, 0, 0}), nullptr);
    PavioNode* node = Draw(c.pick);
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->pos.y, c.expected_y, 1e-3f) << c.pick.y;
    EXPECT_NEAR(node->Position().y, c.expected_y, 1e-3f);
  }

  // The floor: a road's nodes stay above the height offset, a line's above its own.
  PavioConfig::road_defaults.HeightOffset = 0.1f;
  // Without an active node the pick is not linked to the nodes left from the last case, and the
  // floor alone decides the height.
  EditorState::last_active_node = nullptr;
  EXPECT_NEAR(Draw({50, -3, 0})->pos.y, 0.1f, 1e-6f);
  PavioLine& line = MakeRoute<PavioLine>("L");
  line.line_options.height_off = 0.05f;
  line.SourceRoad = &road;
  EXPECT_NEAR(Draw({0, 0, 0})->pos.y, 0.15f, 1e-6f) << "offset plus the line's own";
  EXPECT_NEAR(Draw({10, 30, 0})->pos.y, 30.0f, 1e-6f) << "no grade limit on a line";
  line.SourceRoad = nullptr;
  EXPECT_NEAR(Draw({20, 0, 0})->pos.y, 0.05f, 1e-6f) << "a line of its own: only its offset";
}

// Three nodes in straight mode must give two sections, since the first node has nothing to connect
// to.
TEST_F(NodeCreation, StraightDrawingLinksNodesAndMakesSections) {
  PavioRoad& road = MakeRoute<PavioRoad>("R");
  EditorState::bAddCurveMode = false;
  PavioNode* a = Draw({0, 0, 0});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Owner().Name(), "Node0");
  EXPECT_EQ(a->Id, 1);
  EXPECT_EQ(road.GetSectionCount(), 0) << "the first node only joins the route";
  EXPECT_NE(a->Page(), nullptr);
  PavioNode* b = Draw({10, 0, 0});
  PavioNode* c = Draw({10, 0, 10});
  EXPECT_EQ(b->Owner().Name(), "Node1");
  EXPECT_EQ(a->next_node, b);
  EXPECT_EQ(c->prev_node, b);
  EXPECT_EQ(road.GetNodesCount(), 3);
  ASSERT_EQ(road.GetSectionCount(), 2);
  EXPECT_EQ(road.GetSectionByNode(b)->end_node, c);
  // Set when c was drawn: the direction from (10, 0, 0) to (10, 0, 10) is +z and the distance is
  // 10.
  EXPECT_EQ(b->outTangent, Vector3(0, 0, 1));
  EXPECT_FLOAT_EQ(b->next_node_dis, 10.0f);

  // The active node is still set here; the missing route alone causes the refusal.
  EditorState::last_active_route = nullptr;
  EXPECT_EQ(Draw({0, 0, 30}), nullptr) << "no active route: refused";
  EXPECT_TRUE(log.Contains("CreateNode: no active route"));
}

// The fourth node decides: it either stretches the one curve or leaves it whole and starts a
// second piece.
TEST_F(NodeCreation, CurveDrawingGrowsTheCurveAndSplitsALongOne) {
  struct Case {
    float third_x;
    bool no_split;
    bool split;
  };
  // The 500 limit lies between the lengths. The chords over the middle node add up to about 491.6
  // for 490 and 511.6 for 510. The last case is long too, but no_split makes it grow.
  const Case cases[] = {{490.0f, false, false}, {510.0f, false, true}, {510.0f, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.third_x);
    PavioRoad& road = MakeRoute<PavioRoad>("R");
    EditorState::bAddCurveMode = true;
    PavioNode* a = Draw({0, 0, 0});
    // Set 20 to the side, so the three points do not lie on one line.
    PavioNode* b = Draw({c.third_x * 0.5f, 0, 20});
    PavioNode* k = Draw({c.third_x, 0, 0});
    ASSERT_EQ(road.GetSectionCount(), 1) << "one curve piece grown over three nodes";
    PavioSection& curve = *road.GetFirstSection();
    EXPECT_TRUE(curve.isCurve());
    EXPECT_EQ(curve.start_node, a);
    EXPECT_EQ(curve.end_node, k);
    EXPECT_FALSE(b->bCurveEnd);
    EXPECT_EQ(road.GetSectionByNode(b), &curve);

    PavioNode* d = Draw({c.third_x + 40.0f, 0, 0}, c.no_split);
    ASSERT_NE(d, nullptr);
    if (c.split) {
      // The long curve stays; a weld at its end starts the new piece.
      EXPECT_TRUE(k->end_binding);
      // The weld is two nodes at one point, bound to each other: k ends the old curve and its
      // partner starts the new one.
      ASSERT_NE(k->bind_node, nullptr);
      EXPECT_TRUE(k->bind_node->start_binding);
      EXPECT_EQ(k->bind_node->pos, k->pos);
      EXPECT_EQ(road.GetSectionCount(), 2);
      EXPECT_EQ(curve.end_node, k);
      EXPECT_EQ(road.GetLastSection()->end_node, d);
    } else {
      EXPECT_EQ(road.GetSectionCount(), 1);
      EXPECT_EQ(curve.end_node, d);
      EXPECT_FALSE(k->bCurveEnd);
      EXPECT_EQ(k->bind_node, nullptr);
    }
    // Each pass removes its road, so the count after the loop shows whether the splines went with
    // their sections.
    engine::Object::DestroyImmediate(&road.Owner());
  }
  EXPECT_EQ(LiveSplines(), 0);
}

// Needs no active route, just the road system that the fixture starts.
TEST_F(NodeCreation, CrossingsGoUnderTheCrossingGroup) {
  PavioNode* x = RoadNodeFactory::CreateNode({5, 0, 5}, true, false, false, false);
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(x->bIntersection);
  EXPECT_EQ(x->Owner().Name(), "Cross0");
  // The new crossing must also be found through the system's own list; both sides are compared as
  // base pointers.
  EXPECT_EQ(static_cast<PavioNode*>(PavioSystem::Instance()->GetCross(0)), x);
}

}  // namespace
