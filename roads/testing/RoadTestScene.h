#pragma once

// Test support for the road library: a headless world with every road static put back to
// its start before and after, and the native road library bound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "roads/RoadsModule.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioRoute.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/RoadMaterials.h"
#include "roads/model/RoadSpline.h"
#include "roads/native/PavioLibrary.h"

namespace roadtest {

/// An open chain of route nodes through the points, linked in order and numbered from 1.
inline std::vector<PavioNodeN*> LinkNodes(PavioRoute& route, const std::vector<engine::Vector3>& points) {
  std::vector<PavioNodeN*> made;
  for (const engine::Vector3& p : points) {
    const std::string name = "Node" + std::to_string(made.size());
    auto& node = engine::SceneObject::Create(name, route.GetNodesGroup()).AddComponent<PavioNodeN>();
    node.target_route = &route;
    node.InitNode(p, engine::Quaternion::kIdentity, name);
    node.Id = static_cast<int>(made.size()) + 1;
    if (!made.empty()) {
      made.back()->next_node = &node;
      node.prev_node = made.back();
    }
    route.AddNode(node, true);
    made.push_back(&node);
  }
  return made;
}

class RoadScene : public ::testing::Test {
 protected:
  RoadScene() {
    RoadsModule::ResetForTests();
    RoadSpline::BindNativeLibrary(PavioLibrary::Invoker().get());
    live_before_ = RoadSpline::LiveCount();
  }
  ~RoadScene() override { RoadsModule::ResetForTests(); }

  /// Splines alive now beyond those alive when the test began.
  [[nodiscard]] int LiveSplines() const { return RoadSpline::LiveCount() - live_before_; }

  engine::World world;
  int live_before_ = 0;
};

}  // namespace roadtest
