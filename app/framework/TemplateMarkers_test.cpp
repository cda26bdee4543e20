/*
 * Verifies that instantiating a template keeps its components and that references in the copy lead
 * to the right objects. One case puts a whole list of component types on a single template and
 * looks for each on the copy. The other builds a row with labels inside it and a graphic outside
 * it, then compares where the copy's references point.
 */
#include <gtest/gtest.h>

#include "app/framework/BlackMask.h"
#include "app/framework/ButtonControl.h"
#include "app/framework/ButtonGroup.h"
#include "app/framework/CorrectUI.h"
#include "app/framework/CustomButton.h"
#include "app/framework/CustomUIBase.h"
#include "app/framework/LoadingScene.h"
#include "app/framework/MissionComp.h"
#include "app/framework/MobileClient.h"
#include "app/framework/MoveInText.h"
#include "app/framework/NetworkManager.h"
#include "app/framework/RefreshFootboard.h"
#include "app/framework/TimerCounter.h"
#include "app/framework/UIClick.h"
#include "app/framework/UIDrag.h"
#include "app/framework/UIHover.h"
#include "app/framework/UIIgnore.h"
#include "app/framework/WrongControl.h"
#include "app/framework/WrongControlUI.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Takes the component types as a pack, so covering another type only means adding it to the list
// in the test below. All types are added before the single instantiation, and the checks run on
// that one copy.
template <class... Markers>
void ExpectEveryMarkerSurvivesInstantiate() {
  engine::SceneObject& original = engine::SceneObject::CreateTemplate("Panel");
  (original.AddComponent<Markers>(), ...);
  const engine::SceneObject& copy = engine::SceneObject::Instantiate(original);
  const auto expect_copied = [&copy]<class Marker>() {
    // A failure here does not stop the test, so one run reports every missing type, each by its
    // name.
    EXPECT_NE(copy.GetComponent<Marker>(), nullptr) << typeid(Marker).name();
  };
  (expect_copied.template operator()<Markers>(), ...);
}

// A template that loses a component on instantiation breaks every object built from it.
TEST(TemplateMarkersTest, EveryMarkerIsCopiedWithItsTemplate) {
  engine::World world;
  ExpectEveryMarkerSurvivesInstantiate<MissionComp, MoveInText, RefreshFootboard, UIClick, UIDrag, UIHover,
                                       UIIgnore, BlackMask, ButtonControl, ButtonGroup, CorrectUI,
                                       CustomButton, CustomUIBase, TimerCounter, WrongControl, WrongControlUI,
                                       MobileClient, NetworkManager, LoadingScene>();
}

TEST(TemplateMarkersTest, CopiesPointAtTheirOwnLabelsAndGraphic) {
  engine::World world;
  engine::SceneObject& row = engine::SceneObject::CreateTemplate("TimerRow");
  auto& counter = row.AddComponent<TimerCounter>();
  // Both labels are children of the template, so a copy has to refer to its own children instead
  // of these.
  counter.timer_name = &engine::SceneObject::Create("Name", row.GetTransform()).AddComponent<engine::Text>();
  counter.timer_count =
      &engine::SceneObject::Create("Count", row.GetTransform()).AddComponent<engine::Text>();
  auto& skin = row.AddComponent<CustomButton>();
  engine::Image& outside = engine::SceneObject::Create("Backdrop").AddComponent<engine::Image>();
  // Lies outside the row's hierarchy, so instantiating the row makes no counterpart for it.
  skin.targetGraphic = &outside;
  EXPECT_TRUE(skin.interactable);
  // Moved away from the default checked above, so that a copy reset to defaults would be noticed.
  skin.interactable = false;

  const engine::SceneObject& copy = engine::SceneObject::Instantiate(row);
  const auto* copied_counter = copy.GetComponent<TimerCounter>();
  ASSERT_NE(copied_counter, nullptr);
  // Stops the test on failure, because the next lines dereference both labels.
  ASSERT_TRUE(copied_counter->timer_name && copied_counter->timer_count);
  // The template's children carry the same names, so the comparison is by object identity: a
  // reference left on the template would fail it.
  EXPECT_EQ(&copied_counter->timer_name->Owner(), &copy.GetTransform().Find("Name")->Owner());
  EXPECT_EQ(&copied_counter->timer_count->Owner(), &copy.GetTransform().Find("Count")->Owner());
  // A graphic outside the template stays shared; the settings travel with the copy.
  const auto* copied_skin = copy.GetComponent<CustomButton>();
  ASSERT_NE(copied_skin, nullptr);
  EXPECT_EQ(copied_skin->targetGraphic.Get(), &outside);
  EXPECT_FALSE(copied_skin->interactable);
}

}  // namespace
