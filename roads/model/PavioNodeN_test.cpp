// Route nodes: taking over a stored node, and the chain a preview edit grows.
#include "roads/model/PavioNodeN.h"

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/model/EditorState.h"
#include "roads/records/NodeData.h"
#include "roads/testing/RoadTestScene.h"

namespace {

class RouteNodes : public roadtest::RoadScene {
 protected:
  // Awake runs inside AddComponent, so any EditorState flag a test relies on must be set before
  // this is called.
  PavioNodeN& Make(const char* name) { return engine::SceneObject::Create(name).AddComponent<PavioNodeN>(); }
};

TEST_F(RouteNodes, StoredNodeIsTakenOverWithoutPositionLinksOrIntersection) {
  PavioNodeN& node = Make("Node0");
  node.GetTransform().SetPosition({1, 2, 3});
  PavioNodeN& other = Make("Node1");
  // Linked by hand so that the check on prev_node can tell a kept link from one that Deserialize
  // cleared or replaced.
  node.prev_node = &other;
  NodeData record;
  record.pos = {9, 9, 9};
  record.bIntersection = true;
  record.ignore_paged = true;
  record.inTangent = {-1, 0, 0};
  record.outTangent = {0, 0, 1};
  record.nodeId = 4;
  record.innLength = 2.5f;
  record.outLength = 3.5f;
  record.bCurveStart = true;
  record.line_angle = 30;
  record.line_indent = 0.5f;
  record.curve_tesion = 0.7f;
  record.start_binding = true;
  // The ids name neighbours that must not be looked up here: next_node and bind_node are expected
  // to stay empty.
  record.prev_node_id = 1;
  record.bind_node_id = 2;
  node.Deserialize(record);
  EXPECT_FALSE(node.bIntersection);
  EXPECT_TRUE(node.mesh_dirty);
  EXPECT_TRUE(node.ignore_paged);
  EXPECT_EQ(node.outTangent, engine::Vector3(0, 0, 1));
  EXPECT_EQ(node.Id, 4);
  EXPECT_EQ(node.out_strenth, 3.5f);
  EXPECT_TRUE(node.bCurveStart);
  EXPECT_EQ(node.line_angle, 30.0f);
  EXPECT_EQ(node.curve_tesion, 0.7f);
  EXPECT_TRUE(node.start_binding);
  EXPECT_EQ(node.Position(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(node.prev_node.Get(), &other);
  EXPECT_FALSE(node.next_node);
  EXPECT_FALSE(node.bind_node);
  // Making a node updates last_created_node, loading one does not, so the second node made still
  // holds the place.
  EXPECT_EQ(EditorState::last_created_node.Get(), &other);
}

// The flag is set before the first node because Awake reads it. A finds no active node and starts
// the chain; B and C are then linked both ways, and the last one made stays active.
TEST_F(RouteNodes, PreviewEditingAppendsEachNewNodeAfterTheActiveOne) {
  EditorState::bPreviewEditing = true;
  PavioNodeN& a = Make("A");
  PavioNodeN& b = Make("B");
  PavioNodeN& c = Make("C");
  EXPECT_FALSE(a.prev_node);
  EXPECT_EQ(a.next_node.Get(), &b);
  EXPECT_EQ(b.prev_node.Get(), &a);
  EXPECT_EQ(b.next_node.Get(), &c);
  EXPECT_EQ(EditorState::last_active_node.Get(), &c);
  EXPECT_EQ(EditorState::last_created_node.Get(), &c);
}

}  // namespace
