/*
 * Checks that Instantiate makes a full and independent copy of a scene object tree. The fixture
 * builds a template car with probes, an inactive part and a component that holds references, and
 * the tests copy it and compare the copy with the original. Probes write their hooks to a shared
 * journal, which shows that the template stays silent and that its copies awake in order.
 * Components take part through RemapReferences, by which they point their references at the new
 * tree.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/CoreTestProbe.h"
#include "platform/core/World.h"

namespace engine {
namespace {
using coretest::Journal;
using coretest::Probe;
using ::testing::ElementsAre;

// Points at a part of its own tree and at something outside it.
class Linker : public Behaviour {
 public:
  Ref<Transform> inside;
  Ref<SceneObject> outside;
  std::vector<int> numbers;
  // A copied Ref still points into the original tree, so it has to be remapped by hand. outside is
  // left alone because its target is not part of the copy.
  void RemapReferences(const CloneMap& map) override { map.Remap(inside); }
};

class NotCopyable : public Component {
 public:
  // A unique_ptr member removes the implicit copy constructor, which is what makes this component
  // impossible to copy.
  std::unique_ptr<int> owned = std::make_unique<int>(1);
};

// The template is Car with a Probe and a Linker; its children WheelFL, WheelFR and Body have a
// Probe each, and Body holds the inactive Mirror.
class InstantiateTest : public ::testing::Test {
 protected:
  InstantiateTest() {
    car_ = &SceneObject::CreateTemplate("Car");
    car_->SetTag("Player");
    car_->SetLayer(15);
    car_->GetTransform().SetLocalPosition({1, 2, 3});
    probe_ = &car_->AddComponent<Probe>(journal_, "car");
    probe_->value = 7;
    for (const char* name : {"WheelFL", "WheelFR", "Body"}) {
      SceneObject::Create(name, car_->GetTransform()).AddComponent<Probe>(journal_, name);
    }
    auto& mirror = SceneObject::Create("Mirror", car_->GetTransform().Find("Body")->Owner().GetTransform());
    mirror.SetActive(false);
    linker_ = &car_->AddComponent<Linker>();
    linker_->inside = &mirror.GetTransform();
    // Sky is an ordinary scene object without a probe, so it adds nothing to the journal.
    linker_->outside = &SceneObject::Create("Sky");
    linker_->numbers = {1, 2, 3};
  }

  // Has to come before world_ so that it is destroyed after it; probes may still write to it
  // during teardown.
  Journal journal_;
  World world_;
  SceneObject* car_ = nullptr;
  Probe* probe_ = nullptr;
  Linker* linker_ = nullptr;
};

// Takes direct children only, in sibling order, so Mirror does not show up for the car.
std::vector<std::string> ChildNames(const Transform& parent) {
  std::vector<std::string> names;
  for (const Transform* child : parent.Children()) names.push_back(child->Name());
  return names;
}

TEST_F(InstantiateTest, CopiesTheTreeAndOnlyTheCopyReceivesHooks) {
  EXPECT_TRUE(journal_.lines.empty());  // templates get no hooks
  // Find does not see templates, even by their exact name.
  EXPECT_EQ(SceneObject::Find("Car"), nullptr);

  auto& copy = SceneObject::Instantiate(*car_);
  EXPECT_EQ(copy.Name(), "Car(Clone)");
  EXPECT_FALSE(copy.IsTemplate());
  EXPECT_EQ(copy.Tag(), "Player");
  EXPECT_EQ(copy.Layer(), 15);
  EXPECT_EQ(copy.GetTransform().LocalPosition(), Vector3(1, 2, 3));
  EXPECT_THAT(ChildNames(copy.GetTransform()), ElementsAre("WheelFL", "WheelFR", "Body"));
  Transform* mirror = copy.GetTransform().Find("Body/Mirror");
  ASSERT_NE(mirror, nullptr);
  // The copy takes over the inactive flag of each part, not just that of the root.
  EXPECT_FALSE(mirror->Owner().ActiveSelf());
  EXPECT_EQ(copy.GetComponent<Probe>()->value, 7);
  // Every object of the copy exists before the first Awake; parents first.
  EXPECT_THAT(journal_.lines,
              ElementsAre("car.Awake", "car.OnEnable", "WheelFL.Awake", "WheelFL.OnEnable", "WheelFR.Awake",
                          "WheelFR.OnEnable", "Body.Awake", "Body.OnEnable"));
}

TEST_F(InstantiateTest, CopyIsIndependentAndInnerReferencesFollowTheCopy) {
  auto& copy = SceneObject::Instantiate(*car_);
  auto* copied_linker = copy.GetComponent<Linker>();
  ASSERT_NE(copied_linker, nullptr);
  // Compared with the Mirror inside the copy: without the remapping this would be the template's
  // Mirror.
  EXPECT_EQ(copied_linker->inside.Get(), copy.GetTransform().Find("Body/Mirror"));
  EXPECT_EQ(copied_linker->outside, linker_->outside);
  EXPECT_EQ(copied_linker->numbers, linker_->numbers);

  copy.GetComponent<Probe>()->value = 99;
  copied_linker->numbers.push_back(4);
  // Renaming the copied wheel must leave the template's wheel to be found under its old name.
  copy.GetTransform().Find("WheelFL")->Owner().SetName("Spare");
  EXPECT_EQ(probe_->value, 7);
  EXPECT_EQ(linker_->numbers.size(), 3u);
  EXPECT_NE(car_->GetTransform().Find("WheelFL"), nullptr);
  EXPECT_NE(copy.InstanceId(), car_->InstanceId());
}

TEST_F(InstantiateTest, PlacementUnderAParentAndAtAPose) {
  auto& parent = SceneObject::Create("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  auto& child_copy = SceneObject::Instantiate(*car_, &parent.GetTransform());
  EXPECT_EQ(child_copy.GetTransform().Parent(), &parent.GetTransform());
  // With only a parent given, the template's local position (1, 2, 3) is kept and the parent's x
  // of 10 is added.
  EXPECT_TRUE(Vector3::Approximately(child_copy.GetTransform().Position(), {11, 2, 3}));

  const Quaternion turn = Quaternion::Euler(0, 90, 0);
  // The pose is in world space even with a parent, so the result is (0, 0, 5) and is not shifted
  // by the parent's 10.
  auto& posed = SceneObject::Instantiate(*car_, Vector3(0, 0, 5), turn, &parent.GetTransform());
  EXPECT_TRUE(Vector3::Approximately(posed.GetTransform().Position(), {0, 0, 5}));
  EXPECT_TRUE(Quaternion::Approximately(posed.GetTransform().Rotation(), turn));

  // Under a part of the original itself: the copy holds exactly one copy of the tree.
  auto& scene_car = SceneObject::Instantiate(*car_);
  Transform& body = *scene_car.GetTransform().Find("Body");
  auto& nested = SceneObject::Instantiate(scene_car, &body);
  EXPECT_EQ(nested.GetTransform().Parent(), &body);
  // The copy is made from the tree as it was before nested was attached. Otherwise the inner Body
  // would hold a further car next to its Mirror and have more than one child.
  EXPECT_EQ(nested.GetTransform().ChildCount(), 3);
  EXPECT_EQ(nested.GetTransform().Find("Body")->ChildCount(), 1);

  // Given a component, Instantiate returns the matching component of the copy.
  Probe& copied_probe = SceneObject::Instantiate(*probe_);
  EXPECT_EQ(copied_probe.value, 7);
  EXPECT_NE(&copied_probe, probe_);
}

TEST_F(InstantiateTest, InactiveTemplateGivesAnInactiveCopyWithoutAwake) {
  car_->SetActive(false);
  auto& copy = SceneObject::Instantiate(*car_);
  EXPECT_FALSE(copy.ActiveInHierarchy());
  EXPECT_TRUE(journal_.lines.empty());
  // The first activation makes up for the Awake that was held back, again starting with the root.
  copy.SetActive(true);
  EXPECT_EQ(journal_.lines.front(), "car.Awake");
}

TEST_F(InstantiateTest, ComponentWithoutACopyIsSkippedWithAnError) {
  LogCapture capture;
  car_->AddComponent<NotCopyable>();
  auto& copy = SceneObject::Instantiate(*car_);
  EXPECT_EQ(copy.GetComponent<NotCopyable>(), nullptr);
  // Leaving out one component does not stop the copying of the others.
  EXPECT_NE(copy.GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(capture.Contains("cannot be copied"));
}

TEST_F(InstantiateTest, TemplatesSurviveSceneLoads) {
  world_.Scenes().RegisterScene("Next", [] {});
  const Ref<SceneObject> kept(car_);
  // The template was not marked persistent, yet a scene load leaves it alone.
  ASSERT_TRUE(world_.Scenes().LoadScene("Next"));
  EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace engine
