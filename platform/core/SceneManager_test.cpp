/*
 * Tests scene loading through the order of lines in one Journal. The fixture registers two scenes,
 * "Home" with two probes and "Drive" with one, plus a listener that notes each load. Tests load
 * "Home" between frames, where it takes effect at once, then request "Drive" in a frame or
 * asynchronously and step the World to see when it replaces the old scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/CoreTestProbe.h"
#include "platform/core/World.h"

namespace engine {
namespace {
using coretest::Journal;
using coretest::Probe;
using ::testing::ElementsAre;

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    scenes_.RegisterScene("Home", [this] {
      // Setting on_awake after AddComponent works only because a load defers activation; on an
      // active object outside such a scope, Awake would already have run inside AddComponent.
      auto& first = SceneObject::Create("first").AddComponent<Probe>(journal_, "first");
      // Awake of the first object already sees the second.
      first.on_awake = [this](Probe&) {
        journal_.Add(SceneObject::Find("second") != nullptr ? "second exists" : "second missing");
      };
      SceneObject::Create("second").AddComponent<Probe>(journal_, "second");
    });
    scenes_.RegisterScene("Drive",
                          [this] { SceneObject::Create("car").AddComponent<Probe>(journal_, "car"); });
    (void)scenes_.AddSceneLoadedListener([this](const std::string& name) { journal_.Add("loaded " + name); });
  }

  Journal journal_;
  World world_;
  // Bound to world_, so it must stay declared after it.
  SceneManager& scenes_ = world_.Scenes();
};

TEST_F(SceneManagerTest, LoadBuildsWholeSceneBeforeHooksAndListenersBeforeStart) {
  ASSERT_TRUE(scenes_.LoadScene("Home"));
  EXPECT_EQ(scenes_.ActiveSceneName(), "Home");
  world_.Step();
  EXPECT_THAT(std::vector<std::string>(journal_.lines.begin(), journal_.lines.begin() + 7),
              ElementsAre("first.Awake", "second exists", "first.OnEnable", "second.Awake", "second.OnEnable",
                          "loaded Home", "first.Start"));
}

// The old scene finishes its frame: after the request its LateUpdate still runs, then its objects
// are destroyed, and only then is the new one built.
TEST_F(SceneManagerTest, LoadInsideAFrameHappensAtItsEnd) {
  ASSERT_TRUE(scenes_.LoadScene("Home"));
  const Ref<SceneObject> first(SceneObject::Find("first"));
  first->GetComponent<Probe>()->on_update = [this](Probe&) {
    ASSERT_TRUE(scenes_.LoadScene("Drive"));
    journal_.Add("requested");
  };
  journal_.Clear();
  world_.Step();
  EXPECT_FALSE(first);
  EXPECT_EQ(scenes_.ActiveSceneName(), "Drive");
  const std::vector<std::string>& lines = journal_.lines;
  const auto requested = std::find(lines.begin(), lines.end(), "requested");
  const auto destroyed = std::find(lines.begin(), lines.end(), "first.OnDestroy");
  const auto built = std::find(lines.begin(), lines.end(), "car.Awake");
  EXPECT_LT(requested, destroyed);
  EXPECT_LT(destroyed, built);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "second.LateUpdate"), lines.end());
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndHoldsActivationBack) {
  ASSERT_TRUE(scenes_.LoadScene("Home"));
  const Ref<SceneObject> first(SceneObject::Find("first"));
  const auto load = scenes_.LoadSceneAsync("Drive");
  ASSERT_NE(load, nullptr);
  load->SetAllowSceneActivation(false);
  std::vector<float> progress;
  for (int i = 0; i < 5; ++i) {
    world_.Step();
    progress.push_back(load->Progress());
  }
  // Three loading frames give 0.9 * 1/3 and 0.9 * 2/3, compared with a tolerance, then 0.9f, which
  // is assigned exactly. The last two steps show the load being held there.
  EXPECT_THAT(progress, ElementsAre(::testing::FloatNear(0.3f, 1e-5f), ::testing::FloatNear(0.6f, 1e-5f),
                                    0.9f, 0.9f, 0.9f));
  EXPECT_FALSE(load->IsDone());
  EXPECT_TRUE(first);
  load->SetAllowSceneActivation(true);
  // Loading is already complete, so one frame is enough to activate.
  world_.Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(load->Progress(), 1.0f);
  EXPECT_FALSE(first);
  EXPECT_EQ(scenes_.ActiveSceneName(), "Drive");
}

TEST_F(SceneManagerTest, LaterRequestSupersedesAndUnknownScenesAreRefused) {
  LogCapture capture;
  EXPECT_FALSE(scenes_.LoadScene("Nowhere"));
  EXPECT_EQ(scenes_.LoadSceneAsync("Nowhere"), nullptr);
  // One error from each of the two calls.
  EXPECT_EQ(capture.Count("no scene named 'Nowhere'"), 2);

  const auto first = scenes_.LoadSceneAsync("Home");
  const auto second = scenes_.LoadSceneAsync("Drive");
  EXPECT_TRUE(first->IsDone());
  EXPECT_TRUE(first->Superseded());
  // Three steps match the default loading time; the third both reaches 0.9 and activates at its
  // end.
  world_.Step(3);
  EXPECT_TRUE(second->IsDone());
  EXPECT_FALSE(second->Superseded());
  EXPECT_EQ(scenes_.ActiveSceneName(), "Drive");
  // "Home" was superseded before activation, so its builder never ran.
  EXPECT_EQ(SceneObject::Find("first"), nullptr);
}

}  // namespace
}  // namespace engine
