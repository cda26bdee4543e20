#include "app/framework/ExtendManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace {

using engine::SceneObject;

TEST(ExtendManagerTest, DirectChildWinsOverAnEarlierDeeperMatch) {
  engine::World world;
  SceneObject& root = SceneObject::Create("Root");
  SceneObject& first = SceneObject::Create("First", root.GetTransform());
  SceneObject& deep = SceneObject::Create("Target", first.GetTransform());
  SceneObject& direct = SceneObject::Create("Target", root.GetTransform());
  SceneObject& deeper = SceneObject::Create("Only", deep.GetTransform());

  EXPECT_EQ(ExtendManager::FindChindTransformByName(root.GetTransform(), "Target"), &direct.GetTransform());
  EXPECT_EQ(ExtendManager::FindChindTransformByName(root.GetTransform(), "Only"), &deeper.GetTransform());
  EXPECT_EQ(ExtendManager::FindChindTransformByName(root.GetTransform(), "Root"), nullptr);  // never the root
  EXPECT_EQ(ExtendManager::FindChindTransformByName(root.GetTransform(), "target"), nullptr);  // exact names
}

TEST(ExtendManagerTest, ComponentLookupLogsWhatIsMissing) {
  engine::World world;
  engine::LogCapture capture;
  SceneObject& root = SceneObject::Create("Panel");
  SceneObject& plain = SceneObject::Create("Plain", root.GetTransform());
  SceneObject& icon = SceneObject::Create("Icon", plain.GetTransform());
  engine::Image& image = icon.AddComponent<engine::Image>();

  EXPECT_EQ(ExtendManager::FindChindComponentByName<engine::Image>(root.GetTransform(), "Icon"), &image);
  EXPECT_FALSE(capture.Contains("没找到组件"));
  EXPECT_EQ(ExtendManager::FindChindComponentByName<engine::Image>(root.GetTransform(), "Plain"), nullptr);
  EXPECT_EQ(ExtendManager::FindChindComponentByName<engine::Image>(root.GetTransform(), "Missing"), nullptr);
  EXPECT_EQ(capture.Count("在Panel没找到组件Image"), 2);
}

TEST(ExtendManagerTest, RandomListNeverAppendsSoTheFirstEndsLast) {
  std::vector<std::string> two = {"a", "b"};
  ExtendManager::RandomList(two);
  EXPECT_EQ(two, (std::vector<std::string>{"b", "a"}));

  for (int run = 0; run < 50; ++run) {
    std::vector<std::string> three = {"a", "b", "c"};
    ExtendManager::RandomList(three);
    EXPECT_EQ(three.back(), "a");
    std::vector<std::string> sorted = three;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "c"}));  // a permutation
  }
  std::vector<int> none;
  ExtendManager::RandomList(none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
