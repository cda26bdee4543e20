/*
 * Checks that a template is built lazily, once per World and registration, and that it stays apart
 * from the scene. The builders count their runs in builds, while Marker components write their
 * Awake calls to log, so each test can tell a build from a cached result and a template from an
 * instantiated copy. Both tests use the same key, which the fixture removes at the end.
 */
#include "platform/resources/Templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace engine {
namespace {

class Marker final : public Behaviour {
 public:
  explicit Marker(std::vector<std::string>* log = nullptr) : log_(log) {}
  int value = 0;

 protected:
  void Awake() override {
    if (log_ != nullptr) log_->push_back(Name() + ":awake");
  }

 private:
  std::vector<std::string>* log_;
};

class TemplatesTest : public ::testing::Test {
 protected:
  // The registry outlives the fixture and the builders capture this, so a builder left behind
  // would point to a destroyed test.
  ~TemplatesTest() override { Templates::Unregister("UIPrefab/TestPanel"); }

  World world;
  std::vector<std::string> log;
  int builds = 0;
};

TEST_F(TemplatesTest, BuildsOnceAndInstantiatesCopies) {
  Templates::Register("UIPrefab/TestPanel", [this](SceneObject& root) {
    ++builds;
    root.AddComponent<Marker>(&log).value = 7;
    SceneObject& title = SceneObject::Create("Title", root.GetTransform());
    title.GetTransform().SetLocalPosition({0, 40, 0});
    title.AddComponent<Marker>(&log);
  });
  EXPECT_FALSE(Resources::Load<SceneObject>("UIPrefab/Missing"));

  const Ref<SceneObject> panel = Resources::Load<SceneObject>("UIPrefab/TestPanel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Name(), "TestPanel");
  EXPECT_TRUE(panel->IsTemplate());
  // The second load yields the same root, and builds stays at 1.
  EXPECT_EQ(Resources::Load<SceneObject>("UIPrefab/TestPanel"), panel);
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(log.empty());                        // templates get no hooks
  EXPECT_EQ(SceneObject::Find("Title"), nullptr);  // nor are they found in the scene

  SceneObject& parent = SceneObject::Create("Canvas");
  parent.GetTransform().SetLocalPosition({100, 0, 0});
  SceneObject& copy = SceneObject::Instantiate(*panel, &parent.GetTransform());
  EXPECT_EQ(copy.Name(), "TestPanel(Clone)");
  EXPECT_FALSE(copy.IsTemplate());
  ASSERT_NE(copy.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(copy.GetComponent<Marker>()->value, 7);
  Transform* title = copy.GetTransform().Find("Title");
  ASSERT_NE(title, nullptr);
  // The parent's (100, 0, 0) plus the title's local (0, 40, 0).
  EXPECT_EQ(title->Position(), Vector3(100, 40, 0));
  // Only the copy's two markers wake, the root before its child.
  EXPECT_EQ(log, (std::vector<std::string>{"TestPanel(Clone):awake", "Title:awake"}));

  // A scene change destroys the copy, not the template.
  world.Scenes().RegisterScene("Next", [] {});
  ASSERT_TRUE(world.Scenes().LoadScene("Next"));
  EXPECT_TRUE(panel);
  EXPECT_EQ(builds, 1);
}

TEST_F(TemplatesTest, ReplacingTheBuilderRebuildsAndEachWorldBuildsItsOwn) {
  Templates::Register("UIPrefab/TestPanel", [this](SceneObject&) { ++builds; });
  const Ref<SceneObject> first = Templates::Get("UIPrefab/TestPanel");
  Templates::Register("UIPrefab/TestPanel", [this](SceneObject& root) {
    ++builds;
    root.AddComponent<Marker>();
  });
  const Ref<SceneObject> second = Templates::Get("UIPrefab/TestPanel");
  // The second Get found an older version and destroyed the first root, which empties this Ref.
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(second->GetComponent<Marker>(), nullptr);
  {
    World other;
    EXPECT_TRUE(Templates::Get("UIPrefab/TestPanel"));
    // Two builds came from the replaced builder in the first World, the third from the new World's
    // empty store.
    EXPECT_EQ(builds, 3);
  }
  EXPECT_TRUE(second);
}

}  // namespace
}  // namespace engine
