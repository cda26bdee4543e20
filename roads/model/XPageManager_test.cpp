// The page index: tree shape, point and rectangle lookups at edges and centre lines, and
// filing nodes and sections with the logged failures.
#include "roads/model/XPageManager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/testing/RoadTestScene.h"

namespace {

using engine::Rect;

// The fixture gives each test an empty index, a log capture that is already running and factories
// for scene objects. No tree exists until Standard is called, so a test can pick its depth first
// or build an index of its own.
class Pages : public roadtest::RoadScene {
 protected:
  /// The index the road system builds for the default region: 18432 square at (-9216, -9216).
  void Standard(int depth = 4) {
    // The same square serves as region and as root, so no page is left out for lack of overlap.
    // Halving it gives page sides of 9216, 4608, 2304 and 1152 at depths 1 to 4, which the
    // expected depths below rest on.
    const Rect area(-9216, -9216, 18432, 18432);
    index.Init(1, depth, area, area);
  }
  // The position is set before the component is added and the route is left null by default, which
  // is the case that makes the index log a failed route type. The running count keeps names
  // distinct, so a log check for one object's name cannot match another's message.
  PavioNode& Node(float x, float z, PavioRoute* route = nullptr) {
    engine::SceneObject& object = engine::SceneObject::Create("Node" + std::to_string(count_++));
    object.GetTransform().SetPosition({x, 0, z});
    PavioNode& node = object.AddComponent<PavioNode>();
    node.target_route = route;
    return node;
  }
  // Bounds are assigned by hand, since the index files a section by its bounds and not by the
  // transform of its object.
  PavioSection& Section(const Rect& bounds, PavioRoute* route) {
    PavioSection& section =
        engine::SceneObject::Create("Section" + std::to_string(count_++)).AddComponent<PavioSection>();
    section.bounds = bounds;
    section.route = route;
    return section;
  }
  // Counts the parent links up to the root, so the root gives 0. A null page gives 0 as well,
  // which is why the point test asserts that a page was found before it compares depths. The tree
  // must still be alive, as the walk goes through plain parent pointers.
  static int Depth(const std::shared_ptr<XPage>& page) {
    int depth = 0;
    for (const XPage* p = page.get(); p != nullptr && p->parent != nullptr; p = p->parent) ++depth;
    return depth;
  }

  XPageManager index;
  // Captures from the start of the test, so a test that provokes the same message twice has to
  // clear it in between.
  engine::LogCapture log;
  int count_ = 0;
};

// Pins the shape of the tree, since dividing every page to depth 4 would give 256 pages on the
// last level instead of 16.
TEST_F(Pages, TreeDividesEveryPageOfTheFirstLevelAndThenOnlyLowerLeft) {
  Standard(4);
  // The root has 4 children and each of these has 4, making 16. From there only the lower-left
  // page of each group of four is divided, so 4 pages get 4 children each, 16 again, and the same
  // happens once more: 53 in all.
  EXPECT_EQ(index.PageCount(), 1 + 4 + 16 + 16 + 16);
  XPageManager flat;
  // Depth 0 still makes the root; only an enable value of 0 or less leaves the index without one.
  flat.Init(1, 0, Rect(0, 0, 1024, 1024), Rect(0, 0, 1024, 1024));
  EXPECT_EQ(flat.PageCount(), 1);
  XPageManager off;
  off.Init(0, 3, Rect(0, 0, 1024, 1024), Rect(0, 0, 1024, 1024));
  EXPECT_EQ(off.root, nullptr);
  // Pages outside the region are not made: a region in the lower-left quarter only.
  XPageManager partial;
  // The quarters of the root are 1024 wide and the region ends at 100, so one child overlaps it:
  // the root plus that child.
  partial.Init(1, 1, Rect(0, 0, 100, 100), Rect(0, 0, 2048, 2048));
  EXPECT_EQ(partial.PageCount(), 2);
}

// Covers the half-open outer edges and the band of 1.25 around centre lines, where a point stays
// in the larger page.
TEST_F(Pages, PointLookupsAtEdgesAndCentreLines) {
  Standard(4);
  struct Case {
    float x, z;
    int depth;  // -1: outside
  };
  // The lower-left corner belongs to the root while x or z of 9216 is already outside. 0.5 and -1
  // lie within 1.25 of the root's centre lines, so they stay at depth 0. 5000 passes the centre at
  // 4608 into an upper-right page that is not divided further, hence 2. -8000 passes -4608, -6912
  // and -8064 at distances above the band and reaches 4. -4608.5 is half a unit from the centre of
  // its first-level page and stops at 1.
  for (const Case c :
       {Case{-9216, -9216, 4}, Case{9216, 0, -1}, Case{0, 9216, -1}, Case{0.5f, 5000, 0},
        Case{5000, -1.0f, 0}, Case{5000, 5000, 2}, Case{-8000, -8000, 4}, Case{-4608.5f, 3000, 1}}) {
    const auto page = index.FindPageAt({c.x, c.z});
    if (c.depth < 0) {
      EXPECT_EQ(page, nullptr) << c.x << "," << c.z;
    } else {
      ASSERT_NE(page, nullptr) << c.x << "," << c.z;
      EXPECT_EQ(Depth(page), c.depth) << c.x << "," << c.z;
      EXPECT_TRUE(page->bounds.Contains({c.x, c.z}));
    }
  }
}

// A rectangle goes down only while a single child can hold it, so the depth found tells where the
// descent stopped.
TEST_F(Pages, RectangleLookupsKeepThinAndStraddlingRectsHigh) {
  Standard(4);
  EXPECT_EQ(Depth(index.FindPageFor(Rect(-9000, -9000, 10, 10))), 4);
  // The width of 0.2 is below the thin limit of 0.5, so the height of 300 does not matter,
  // although the same corner with a 10 by 10 rectangle reaches depth 4.
  EXPECT_EQ(Depth(index.FindPageFor(Rect(-9000, -9000, 0.2f, 300))), 0) << "a line stops at the root";
  EXPECT_EQ(Depth(index.FindPageFor(Rect(-10, 100, 20, 20))), 0) << "across the centre line";
  // The left side sticks out of the root by 1 here and by 4 in the next case, which puts the two
  // on either side of the margin.
  EXPECT_EQ(Depth(index.FindPageFor(Rect(-9217, -9000, 10, 10))), 4) << "within the margin of 2";
  EXPECT_EQ(index.FindPageFor(Rect(-9220, -9000, 10, 10)), nullptr) << "beyond the margin";
}

// Walks a node through filing, a repeated add and removal, then through the adds that are refused
// or logged. Membership is checked on both sides, in the node's page and in the page's own lists.
TEST_F(Pages, NodesAreFiledOnceUnderTheirRouteTypeAndRemoved) {
  Standard(4);
  PavioRoad& road = engine::SceneObject::Create("Road0").AddComponent<PavioRoad>();
  PavioNode& node = Node(-8000, -8000, &road);
  const auto page = index.AddObject(node);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(node.Page(), page);
  EXPECT_TRUE(page->Holds(1, &node, PageObjectType::TYPE_FOR_NODE));
  EXPECT_EQ(index.AddObject(node), nullptr) << "already filed";
  // The repeated add is refused without a message, unlike an add that finds no page.
  EXPECT_EQ(log.Count("Add"), 0);
  index.RemoveObject(&node);
  EXPECT_EQ(node.Page(), nullptr);
  EXPECT_FALSE(page->Holds(1, &node, PageObjectType::TYPE_FOR_NODE));

  // x of 9216 is the first value past the right edge, so the lookup fails and the message carries
  // the name of the scene object.
  PavioNode& edge = Node(9216, 0, &road);
  EXPECT_EQ(index.AddObject(edge), nullptr);
  EXPECT_TRUE(log.Contains("Add!!! No Page Find For " + edge.Owner().Name()));
  PavioNode& loose = Node(10, 10);
  // A node without a route is still filed; the failed route type is only logged.
  ASSERT_NE(index.AddObject(loose), nullptr);
  EXPECT_TRUE(log.Contains("Get RouteType Failed For Node : " + loose.Owner().Name()));
  auto& crossing = engine::SceneObject::Create("Cross0").AddComponent<PavioNodeO>();
  // The loose node above has just logged the very text that must be absent for the crossing.
  log.Clear();
  ASSERT_NE(index.AddObject(crossing), nullptr);
  EXPECT_FALSE(log.Contains("Get RouteType Failed")) << "crossings go under key 1 silently";
  PavioNode& skipped = Node(10, 10);
  skipped.ignore_paged = true;
  EXPECT_EQ(index.AddObject(skipped), nullptr);
}

// Removal must also clear the node's own link when the page has no list left for its key.
TEST_F(Pages, RemovingFromAPageWithoutTheKeySucceeds) {
  Standard(0);
  PavioNode& node = Node(5, 5);
  auto page = index.AddObject(node);
  ASSERT_NE(page, nullptr);
  // Takes the lists away behind the index's back, while the node still remembers the page.
  page->paged_objs.clear();
  index.RemoveObject(&node);
  EXPECT_EQ(node.Page(), nullptr);
  EXPECT_FALSE(log.Contains("Remove Node Failed"));
}

// A section takes its key from its route as a node does, but it is stored under the mesh kind and
// looked up by rectangle.
TEST_F(Pages, SectionsAreFiledByBoundsAndTheirRouteAndComeOutWithTheObject) {
  Standard(4);
  PavioRoad& road = engine::SceneObject::Create("Road0").AddComponent<PavioRoad>();
  PavioSection& section = Section(Rect(-9000, -9000, 20, 30), &road);
  const auto page = index.AddObject(&section);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Depth(page), 4);
  EXPECT_TRUE(page->Holds(1, &section, PageObjectType::TYPE_FOR_MESH));
  EXPECT_EQ(index.AddObject(&section), nullptr);
  // Starts 84 past the right edge at 9216, far beyond the margin.
  PavioSection& outside = Section(Rect(9300, 0, 10, 10), &road);
  EXPECT_EQ(index.AddObject(&outside), nullptr);
  EXPECT_TRUE(log.Contains("Add!!! No Page Find For " + outside.Owner().Name()));
}

// An object must not keep its page alive: once the index is gone its page reads as null, and that
// also lets the object be filed again.
TEST_F(Pages, ObjectsOfADroppedIndexReadAsNotFiled) {
  PavioNode& node = Node(5, 5);
  {
    XPageManager dropped;
    dropped.Init(1, 0, Rect(0, 0, 1024, 1024), Rect(0, 0, 1024, 1024));
    // The returned pointer is dropped at the end of the statement; keeping it in a variable would
    // hold the page alive past the scope and defeat the check.
    ASSERT_NE(dropped.AddObject(node), nullptr);
  }
  EXPECT_EQ(node.Page(), nullptr) << "no page is left dangling";
  Standard(0);
  EXPECT_NE(index.AddObject(node), nullptr) << "a later add files it again";
}

}  // namespace
