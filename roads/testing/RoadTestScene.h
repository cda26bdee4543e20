#pragma once

// Test support for the road library: a headless world with every road static put back to
// its start before and after, and the native road library bound.

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "roads/RoadsModule.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/RoadMaterials.h"
#include "roads/model/RoadSpline.h"
#include "roads/native/PavioLibrary.h"

namespace roadtest {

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
