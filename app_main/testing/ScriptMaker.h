#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "app_main/testing/Recorders.h"
#include "app_main/testing/SessionPlayer.h"
#include "tests/support/TestTree.h"

namespace scripttest {

/// The recorder: writes the shipped scripts into $DF_RECORD_SCRIPTS (content/scripts/ to
/// refresh them) by driving the application against its visible widgets and the car's state.
class ScriptMaker : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DF_RECORD_SCRIPTS") == nullptr || !SessionPlayer::SchoolBuilt(testtree::SchoolOut()))
      GTEST_SKIP() << "set DF_RECORD_SCRIPTS";
  }
};

}  // namespace scripttest
