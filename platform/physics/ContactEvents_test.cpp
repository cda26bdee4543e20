#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/physics/PhysicsTestScene.h"

namespace engine {
namespace {
using physicstest::HookLog;
using physicstest::HookRecorder;
using physicstest::MakeBox;
using physicstest::MakeMovingSphere;
using physicstest::Matching;
using ::testing::ElementsAre;

class ContactEventsTest : public ::testing::Test {
 protected:
  HookLog log_;  // outlives the world, whose teardown may still report exits
  World world_;
  PhysicsWorld& physics_ = PhysicsWorld::Of(world_);
};

// A ball of radius 0.5 crossing a 2 m trigger box at 5 m/s (0.1 m per step): it starts
// touching at step 16 (centre at -1.45) and stops after step 45 (centre at 1.45). The
// first stay comes with the step after the enter.
struct Crossing {
  BoxCollider& region;
  Rigidbody& ball;
};

Crossing MakeCrossing(HookLog& log) {
  BoxCollider& region = MakeBox("region", {0, 0, 0}, {2, 2, 2}, true);
  region.Owner().AddComponent<HookRecorder>(log, "region");
  Rigidbody& ball = MakeMovingSphere("ball", {-3.05f, 0, 0}, {5, 0, 0});
  ball.Owner().AddComponent<HookRecorder>(log, "ball");
  return {region, ball};
}

std::vector<std::string> StayFrames(const HookLog& log, const std::string& who) {
  std::vector<std::string> frames;
  for (const std::string& line : Matching(log, who + " TriggerStay")) {
    frames.push_back(line.substr(line.find('@') + 1));
  }
  return frames;
}

TEST_F(ContactEventsTest, TriggerEnterStaysAndOneExitInTheRightSteps) {
  Crossing crossing = MakeCrossing(log_);
  // Hooks reach disabled behaviours too (they may enable themselves in response).
  crossing.region.Owner().AddComponent<HookRecorder>(log_, "sleeper").SetEnabled(false);
  world_.Step(60);
  EXPECT_THAT(Matching(log_, "sleeper"), ::testing::SizeIs(31));
  EXPECT_THAT(Matching(log_, "Enter"),
              ElementsAre("region TriggerEnter ball @16", "sleeper TriggerEnter ball @16",
                          "ball TriggerEnter region @16"));
  EXPECT_THAT(Matching(log_, "Exit"),
              ElementsAre("region TriggerExit ball @46", "sleeper TriggerExit ball @46",
                          "ball TriggerExit region @46"));
  const std::vector<std::string> stays = StayFrames(log_, "region");
  ASSERT_EQ(stays.size(), 29u);
  EXPECT_EQ(stays.front(), "17");
  EXPECT_EQ(stays.back(), "45");
  EXPECT_TRUE(Matching(log_, "Collision").empty());  // a trigger never collides
  EXPECT_EQ(physics_.TouchingPairCount(), 0u);
}

TEST_F(ContactEventsTest, TriggerDestroyedOrDisabledMidContactReportsOneExit) {
  struct Case {
    const char* name;
    bool from_fixed_update;  // else from Update
    std::function<void(BoxCollider&)> end;
    const char* exit_line;
  };
  const std::vector<Case> cases = {
      {"destroyed in FixedUpdate: exit with that step", true,
       [](BoxCollider& r) { Object::Destroy(r.Owner()); }, "ball TriggerExit region @30"},
      {"destroyed in Update: exit before it is released", false,
       [](BoxCollider& r) { Object::Destroy(r.Owner()); }, "ball TriggerExit region @30"},
      {"destroyed at once", false, [](BoxCollider& r) { Object::DestroyImmediate(r.Owner()); },
       "ball TriggerExit region @30"},
      {"collider disabled: exit with the next step", false, [](BoxCollider& r) { r.SetEnabled(false); },
       "ball TriggerExit region @31"},
      {"object deactivated: exit with the next step", false,
       [](BoxCollider& r) { r.Owner().SetActive(false); }, "ball TriggerExit region @31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_ = {};
    World world;  // frames count from 1 again
    Crossing crossing = MakeCrossing(log_);
    const Ref<SceneObject> trigger_object(crossing.region.Owner());
    auto& driver = SceneObject::Create("driver").AddComponent<HookRecorder>(log_, "driver");
    auto act = [&c, region = Ref<BoxCollider>(crossing.region)](HookRecorder&) {
      if (Time::FrameCount() == 30 && region) c.end(*region);
    };
    (c.from_fixed_update ? driver.on_fixed_update : driver.on_update) = act;
    world.Step(40);
    EXPECT_THAT(Matching(log_, "ball TriggerExit"), ElementsAre(c.exit_line));
    EXPECT_THAT(Matching(log_, "region TriggerExit"),
                ::testing::SizeIs(trigger_object && trigger_object->ActiveInHierarchy() ? 1 : 0));
    const std::vector<std::string> stays = StayFrames(log_, "ball");
    ASSERT_FALSE(stays.empty());
    EXPECT_EQ(stays.back(), c.from_fixed_update ? "29" : "30");
  }
}

TEST_F(ContactEventsTest, OneStepDeliversExitsThenEntersThenStaysAndAGonePartyHearsNothingMore) {
  // Made first, so pair order alone would put its stay first. The ball leaves "a" and enters
  // "b" with step 46 (centre 1.45 -> 1.55) while it stays inside "wide".
  MakeBox("wide", {0, 0, 0}, {20, 2, 2}, true).Owner().AddComponent<HookRecorder>(log_, "wide");
  MakeBox("b", {3, 0, 0}, {2, 2, 2}, true);
  MakeBox("a", {0, 0, 0}, {2, 2, 2}, true);
  Rigidbody& ball = MakeMovingSphere("ball", {-3.05f, 0, 0}, {5, 0, 0});
  ball.Owner().AddComponent<HookRecorder>(log_, "ball");
  world_.Step(46);
  std::vector<std::string> last_step;
  for (const std::string& line : Matching(log_, "ball Trigger")) {
    if (line.ends_with("@46")) last_step.push_back(line);
  }
  EXPECT_THAT(last_step,
              ElementsAre("ball TriggerExit a @46", "ball TriggerEnter b @46", "ball TriggerStay wide @46"));

  // Deactivated while touching: the other party hears the exit with the next step; the ball
  // hears nothing more.
  log_ = {};
  ball.Owner().SetActive(false);
  world_.Step(2);
  EXPECT_THAT(log_.lines, ElementsAre("wide TriggerExit ball @47"));
}

TEST_F(ContactEventsTest, CollisionHooksWithContactsAndImpactSpeed) {
  BoxCollider& ground = MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  ground.Owner().AddComponent<HookRecorder>(log_, "ground");
  SceneObject& falling = SceneObject::Create("box");
  falling.GetTransform().SetPosition({0, 1.5f, 0});
  falling.AddComponent<BoxCollider>();
  Rigidbody& body = falling.AddComponent<Rigidbody>();
  falling.AddComponent<HookRecorder>(log_, "box");
  world_.Step(30);

  const auto enters = Matching(log_, "CollisionEnter");
  ASSERT_EQ(enters.size(), 2u);
  EXPECT_EQ(enters[0].substr(0, 24), "ground CollisionEnter bo");
  // The box fell 1 m: about 4.4 m/s at impact. Seen by the box, the ground comes up.
  const Collision& seen_by_ground = log_.collisions[0];
  const Collision& seen_by_box = log_.collisions[1];
  EXPECT_EQ(seen_by_box.rigidbody, nullptr);
  EXPECT_EQ(seen_by_ground.rigidbody, &body);
  EXPECT_GT(seen_by_box.relative_velocity.y, 4.0f);
  EXPECT_NEAR(seen_by_ground.relative_velocity.y, -seen_by_box.relative_velocity.y, 1e-5f);
  ASSERT_FALSE(log_.contacts[1].empty());
  for (const ContactPoint& contact : log_.contacts[1]) {
    EXPECT_TRUE(Vector3::Approximately(contact.normal, Vector3::kUp, 1e-3f));
    EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
    EXPECT_EQ(contact.this_collider, falling.GetComponent<BoxCollider>());
  }
  for (const ContactPoint& contact : log_.contacts[0]) {
    EXPECT_TRUE(Vector3::Approximately(contact.normal, Vector3::kDown, 1e-3f));
  }
  EXPECT_FALSE(Matching(log_, "box CollisionStay ground").empty());

  // Lifted away by code: one exit each, without contacts.
  log_ = {};
  body.SetPosition({0, 10, 0});
  world_.Step();
  EXPECT_THAT(Matching(log_, "Exit"),
              ElementsAre("ground CollisionExit box @31", "box CollisionExit ground @31"));
  EXPECT_TRUE(log_.contacts[0].empty());
}

TEST_F(ContactEventsTest, ChildCollidersReportToTheirBodyAndLayersCanIgnoreEachOther) {
  BoxCollider& region = MakeBox("region", {0, 0, 0}, {2, 2, 2}, true);
  region.Owner().AddComponent<HookRecorder>(log_, "region");
  Rigidbody& car = MakeMovingSphere("car", {-3.05f, 0, 0}, {5, 0, 0});
  Object::DestroyImmediate(car.Owner().GetComponent<SphereCollider>());
  car.Owner().AddComponent<HookRecorder>(log_, "car");
  SceneObject& wheel = SceneObject::Create("wheel", car.GetTransform());
  wheel.SetLayer(LayerMask::NameToLayer("Wheel"));
  wheel.AddComponent<SphereCollider>().SetIsTrigger(true);
  wheel.AddComponent<HookRecorder>(log_, "wheel");
  world_.Step(20);
  EXPECT_THAT(Matching(log_, "Enter"),
              ElementsAre("region TriggerEnter wheel @16", "wheel TriggerEnter region @16",
                          "car TriggerEnter region @16"));

  // Ignoring the wheel layer against the default layer ends the pair.
  log_ = {};
  physics_.IgnoreLayerCollision(LayerMask::NameToLayer("Wheel"), 0);
  EXPECT_TRUE(physics_.GetIgnoreLayerCollision(0, LayerMask::NameToLayer("Wheel")));
  world_.Step();
  EXPECT_THAT(Matching(log_, "Exit"), ::testing::SizeIs(3));
  world_.Step(5);
  EXPECT_TRUE(Matching(log_, "Stay").empty());
}

TEST_F(ContactEventsTest, HooksThatDestroyEitherPartyStopTheDelivery) {
  // Two receivers on the region: the first destroys the ball at once, so the second hears
  // no enter, nor does the ball; the survivors then hear the pair end.
  Crossing crossing = MakeCrossing(log_);
  auto& first = crossing.region.Owner().AddComponent<HookRecorder>(log_, "first");
  crossing.region.Owner().AddComponent<HookRecorder>(log_, "second");
  first.on_hook = [](HookRecorder&, Collider& other) { Object::DestroyImmediate(other.Owner()); };
  world_.Step(20);
  EXPECT_THAT(log_.lines, ElementsAre("region TriggerEnter ball @16", "first TriggerEnter ball @16",
                                      "region TriggerExit ball @16", "first TriggerExit ball @16",
                                      "second TriggerExit ball @16"));
  EXPECT_EQ(physics_.TouchingPairCount(), 0u);

  // A solid whose collision hook destroys itself mid-contact.
  log_ = {};
  BoxCollider& ground = MakeBox("ground", {0, -10.5f, 0}, {10, 1, 10});
  auto& ground_hooks = ground.Owner().AddComponent<HookRecorder>(log_, "ground");
  ground_hooks.on_hook = [](HookRecorder& self, Collider&) { Object::DestroyImmediate(self.Owner()); };
  SceneObject& box = SceneObject::Create("box");
  box.GetTransform().SetPosition({0, -9.4f, 0});
  box.AddComponent<BoxCollider>();
  box.AddComponent<Rigidbody>();
  box.AddComponent<HookRecorder>(log_, "box");
  world_.Step(30);
  EXPECT_THAT(Matching(log_, "Enter"), ElementsAre("ground CollisionEnter box @27"));
  EXPECT_TRUE(Matching(log_, "Stay").empty());
}

TEST_F(ContactEventsTest, StaticPairsAndKinematicSolidsReportNothing) {
  MakeBox("region", {0, 0, 0}, {2, 2, 2}, true).Owner().AddComponent<HookRecorder>(log_, "r");
  MakeBox("wall", {0.5f, 0, 0}, {1, 1, 1}).Owner().AddComponent<HookRecorder>(log_, "w");
  SceneObject& mover = SceneObject::Create("mover");
  mover.GetTransform().SetPosition({0.5f, 0.5f, 0});
  mover.AddComponent<BoxCollider>();
  mover.AddComponent<Rigidbody>().SetIsKinematic(true);
  world_.Step(3);
  // The kinematic box overlaps the trigger (reported) and the wall (not: no simulated body).
  EXPECT_THAT(Matching(log_, "Enter"), ElementsAre("r TriggerEnter mover @1"));
}

// Overlapping kinematic triggers that leave in one frame: each pair with the one that stays
// ends once, and what stays keeps finding its new pairs.
TEST_F(ContactEventsTest, OverlappingTriggersLeavingTogetherEndEachPairOnce) {
  const auto make = [this](const std::string& name) -> SceneObject& {
    BoxCollider& box = MakeBox(name, {0, 0, 0}, {2, 2, 2}, true);
    box.Owner().AddComponent<Rigidbody>().SetIsKinematic(true);
    box.Owner().AddComponent<HookRecorder>(log_, name);
    return box.Owner();
  };
  make("keeper");
  std::vector<SceneObject*> leaving;
  for (const char* name : {"t1", "t2", "t3"}) leaving.push_back(&make(name));
  world_.Step();
  EXPECT_EQ(physics_.TouchingPairCount(), 6u);
  for (SceneObject* object : leaving) Object::Destroy(*object);
  world_.Step();
  EXPECT_THAT(
      Matching(log_, "keeper TriggerExit"),
      ElementsAre("keeper TriggerExit t1 @2", "keeper TriggerExit t2 @2", "keeper TriggerExit t3 @2"));
  EXPECT_THAT(Matching(log_, "TriggerExit"), ::testing::SizeIs(3));  // the leaving ones hear nothing
  EXPECT_EQ(physics_.TouchingPairCount(), 0u);
  make("late");
  world_.Step(2);
  EXPECT_THAT(Matching(log_, "keeper TriggerEnter late"), ::testing::SizeIs(1));
  EXPECT_EQ(physics_.TouchingPairCount(), 1u);
}

// A trigger pair that no behaviour hears is not tested at all; once one listens, the pair
// begins with the next step.
// A behaviour with frame hooks only hears no trigger.
class Ticker : public Behaviour {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

// Hears the ends of trigger contacts only.
class ExitCounter : public Behaviour {
 public:
  int exits = 0;
  void OnTriggerExit(Collider&) override { ++exits; }
};

SceneObject& MakeKinematicTrigger(const std::string& name, const Vector3& at) {
  BoxCollider& box = MakeBox(name, at, {2, 2, 2}, true);
  box.Owner().AddComponent<Rigidbody>().SetIsKinematic(true);
  return box.Owner();
}

TEST_F(ContactEventsTest, TriggerPairsNobodyHearsWaitForAListener) {
  SceneObject& quiet = MakeKinematicTrigger("quiet", {0, 0, 0});
  quiet.AddComponent<Ticker>();
  MakeKinematicTrigger("other", {0.5f, 0, 0});
  world_.Step(2);
  EXPECT_EQ(physics_.TouchingPairCount(), 0u);
  quiet.AddComponent<HookRecorder>(log_, "quiet");
  world_.Step(2);
  EXPECT_THAT(log_.lines, ElementsAre("quiet TriggerEnter other @3", "quiet TriggerStay other @4"));
  EXPECT_EQ(physics_.TouchingPairCount(), 1u);
}

TEST_F(ContactEventsTest, AListenerOfOneHookHearsItAlone) {
  static_assert(Behaviour::ContactHooksOf<ExitCounter>() == Behaviour::kTriggerExitHook);
  static_assert(Behaviour::ContactHooksOf<HookRecorder>() == Behaviour::kAllContactHooks);
  static_assert(Behaviour::ContactHooksOf<Ticker>() == 0);
  auto& counter = MakeKinematicTrigger("counting", {0, 0, 0}).AddComponent<ExitCounter>();
  SceneObject& other = MakeKinematicTrigger("other", {0.5f, 0, 0});
  world_.Step(2);
  EXPECT_EQ(physics_.TouchingPairCount(), 1u);
  Object::Destroy(other);
  world_.Step();
  EXPECT_EQ(counter.exits, 1);
  EXPECT_EQ(physics_.TouchingPairCount(), 0u);
}

// Overlapping triggers destroyed together leave the query world before it is next asked.
TEST_F(ContactEventsTest, ManyOverlappingTriggersLeaveBeforeTheNextQuery) {
  MakeBox("floor", {0, -2, 0}, {10, 1, 10});
  std::vector<SceneObject*> triggers;
  for (int i = 0; i < 20; ++i) {
    BoxCollider& box =
        MakeBox("t" + std::to_string(i), {0.05f * static_cast<float>(i), 0, 0}, {2, 2, 2}, true);
    box.Owner().AddComponent<Rigidbody>().SetIsKinematic(true);
    triggers.push_back(&box.Owner());
  }
  triggers.front()->AddComponent<HookRecorder>(log_, "first");
  world_.Step();
  EXPECT_EQ(physics_.TouchingPairCount(), 19u);
  for (SceneObject* trigger : triggers) Object::Destroy(*trigger);
  world_.Step();  // released at the end of the frame
  EXPECT_EQ(physics_.ColliderCount(), 1u);
  const auto hit = physics_.Raycast({0, 5, 0}, Vector3::kDown, 100.0f, PhysicsWorld::kAllLayers,
                                    QueryTriggerInteraction::Collide);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->Owner().Name(), "floor");
  EXPECT_EQ(physics_.TouchingPairCount(), 0u);
}

TEST_F(ContactEventsTest, ClonesJoinTheWorldAndDestroyedOnesLeave) {
  SceneObject& original = SceneObject::CreateTemplate("crate");
  original.AddComponent<BoxCollider>().SetSize({2, 2, 2});
  original.AddComponent<Rigidbody>().SetUseGravity(false);
  EXPECT_EQ(physics_.ColliderCount(), 0u);  // templates stay outside the world

  SceneObject& copy = SceneObject::Instantiate(original, Vector3{0, 0, 10}, Quaternion::kIdentity);
  EXPECT_EQ(physics_.ColliderCount(), 1u);
  EXPECT_EQ(physics_.BodyCount(), 1u);
  const auto hit = physics_.Raycast(Vector3::kZero, Vector3::kForward);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->Owner(), &copy);
  EXPECT_EQ(hit->rigidbody.Get(), copy.GetComponent<Rigidbody>());
  EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);

  SceneObject& second = SceneObject::Instantiate(copy);
  EXPECT_EQ(second.GetComponent<BoxCollider>()->Size(), Vector3(2, 2, 2));
  EXPECT_FALSE(second.GetComponent<Rigidbody>()->UseGravity());
  EXPECT_EQ(physics_.ColliderCount(), 2u);

  Object::Destroy(copy);
  world_.Step();
  EXPECT_EQ(physics_.ColliderCount(), 1u);
  EXPECT_EQ(physics_.BodyCount(), 1u);
}

// Colliders made in one frame join in one batch, their trees built at once; what the scene
// sees must be what it saw when each joined alone.
TEST(JoiningInBulkTest, ABatchMeetsABallAsOneByOneDoes) {
  const auto run = [](bool one_by_one) {
    HookLog log;
    World world;
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    for (int i = 0; i < 40; ++i) {
      const float x = 3.0f * static_cast<float>(i);
      MakeBox("region" + std::to_string(i), {x, 0, 0}, {2, 2, 2}, true);
      MakeBox("floor" + std::to_string(i), {x, -1.0f, 0}, {3, 1, 3});
      if (one_by_one) (void)physics.Raycast({x, 5, 0}, Vector3::kDown);  // joins what is made so far
    }
    MakeBox("wall", {121, 0, 0}, {1, 4, 4});
    Rigidbody& ball = MakeMovingSphere("ball", {-3, 0, 0}, {20, 0, 0});
    ball.Owner().AddComponent<HookRecorder>(log, "ball");
    world.Step(400);
    EXPECT_THAT(Matching(log, "TriggerEnter"), ::testing::SizeIs(40));
    EXPECT_THAT(Matching(log, "CollisionEnter wall"), ::testing::SizeIs(1));
    std::vector<std::string> seen = Matching(log, "Enter");
    const std::vector<std::string> exits = Matching(log, "Exit");
    seen.insert(seen.end(), exits.begin(), exits.end());
    const Vector3 at = ball.GetTransform().Position();
    seen.push_back(std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z));
    for (int i = 0; i < 40; i += 7) {
      const auto hit = physics.Raycast({3.0f * static_cast<float>(i), 5, 0.5f}, Vector3::kDown);
      seen.push_back(hit ? hit->collider->Owner().Name() : "nothing");
    }
    return seen;
  };
  EXPECT_EQ(run(false), run(true));
}

// Unheard triggers that join together are never paired with each other, yet whoever hears
// them (from before the batch, within it, or later) finds each pair as when they joined one
// by one.
TEST(JoiningInBulkTest, UnheardTriggersOfABatchAreFoundByWhoeverHearsThem) {
  const auto run = [](bool one_by_one) {
    HookLog log;
    World world;
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    MakeKinematicTrigger("old", {0, 0, 0}).AddComponent<HookRecorder>(log, "old");
    world.Step();
    std::vector<SceneObject*> moving;
    std::vector<SceneObject*> fixed;
    for (int i = 0; i < 12; ++i) {
      const float x = 0.1f * static_cast<float>(i);
      moving.push_back(&MakeKinematicTrigger("k" + std::to_string(i), {x, 0, 0}));
      if (i % 4 == 0)
        fixed.push_back(&MakeBox("s" + std::to_string(i), {x, 0, 0.5f}, {2, 2, 2}, true).Owner());
      if (one_by_one) (void)physics.Raycast({x, 5, 0}, Vector3::kDown);  // joins what is made so far
    }
    MakeKinematicTrigger("far", {50, 0, 0});
    moving[5]->AddComponent<HookRecorder>(log, "k5");
    world.Step();
    std::vector<std::string> seen = {std::to_string(physics.TouchingPairCount())};
    moving[9]->AddComponent<HookRecorder>(log, "k9");
    fixed[1]->AddComponent<HookRecorder>(log, "s4");
    world.Step();
    seen.push_back(std::to_string(physics.TouchingPairCount()));
    const std::vector<std::string> enters = Matching(log, "TriggerEnter");
    seen.insert(seen.end(), enters.begin(), enters.end());
    return seen;
  };
  const std::vector<std::string> batch = run(false);
  // Heard after the batch's step: old and k5, each with the 12 others and the 3 static ones
  // (their own pair once). A step later, also k9 with the 10 unheard kinematic ones and the
  // static ones, and s4 with the kinematic ones no one heard (static pairs never count).
  ASSERT_GE(batch.size(), 2u);
  EXPECT_EQ(batch[0], "29");
  EXPECT_EQ(batch[1], "52");
  EXPECT_EQ(batch, run(true));
}

}  // namespace
}  // namespace engine
