/*
 * Drives the menu, dropdown, button and showcase camera through injected pointer input and checks
 * their public state afterwards. The control tests place a widget with ControlsRig and tap it at
 * screen points, while the camera tests build a small scene of their own and step its world by
 * hand. Expected values depend on the number of frames stepped, so adding or removing a step
 * changes them.
 */
#include <gtest/gtest.h>

#include "platform/ui/Input.h"
#include "platform/ui/InputInjector.h"
#include "vehicle/controls/ControlsTestRig.h"
#include "vehicle/controls/EffectsButton.h"
#include "vehicle/controls/MenuToggle.h"
#include "vehicle/controls/QiCheAround.h"
#include "vehicle/controls/UIDropdown.h"
#include "vehicle/controls/UISimpleMenu.h"

using controls_testing::ControlsRig;
using engine::Vector2;

namespace {

const Vector2 kMenuAt{0, 300};

/// Screen point of entry index of a list opened below a 40 units high widget at kMenuAt.
Vector2 Entry(int index) {
  // The 20 is half the widget's height and the 0.5 aims at the middle of an entry: Entry(2) lies
  // 20 units plus 2.5 item heights below the widget's centre.
  return ControlsRig::OnScreen(kMenuAt) -
         Vector2(0.0f, 20.0f + DropdownBase::kItemHeight * (static_cast<float>(index) + 0.5f));
}

// The click callback captures this rig's address, so a MenuRig must stay where it was built.
struct MenuRig {
  MenuRig() {
    menu = &rig.AddControl<UISimpleMenu>("Menu", kMenuAt, {200, 40},
                                         [](UISimpleMenu& m, engine::RectTransform&) {
                                           m.options = {"one", "two", "three"};
                                         });
    menu->onMenuItemClick = [this](int index) { clicks.push_back(index); };
  }
  ControlsRig rig;
  UISimpleMenu* menu = nullptr;
  std::vector<int> clicks;
};

TEST(UISimpleMenu, ReportsTheTappedEntryOnceWhenTheListCloses) {
  MenuRig rig;
  rig.rig.Tap(ControlsRig::OnScreen(kMenuAt));
  ASSERT_TRUE(rig.menu->IsExpanded());
  EXPECT_TRUE(rig.menu->wait_show);
  EXPECT_EQ(rig.menu->menu_items.size(), 3u);
  // Opening alone selects nothing, although value is 0.
  EXPECT_EQ(rig.menu->select_index, -1);
  rig.rig.Tap(Entry(2));
  EXPECT_FALSE(rig.menu->IsExpanded());
  EXPECT_EQ(rig.clicks, std::vector<int>{2});
  EXPECT_FALSE(rig.menu->wait_show);
  // Already reset by the closing that reported entry 2.
  EXPECT_EQ(rig.menu->select_index, -1);
  // Further frames must not report the same tap again.
  rig.rig.Frames(2);
  EXPECT_EQ(rig.clicks, std::vector<int>{2});

  rig.rig.Tap(ControlsRig::OnScreen(kMenuAt));  // the next opening starts without a selection
  EXPECT_EQ(rig.menu->select_index, -1);
  EXPECT_EQ(rig.menu->value, 0);
}

// Covers the ways a tap can miss the entries: the mouse on the blocker leaves the list open, a
// touch there closes it silently. The last tap proves that closing lowered the flags which make
// the menu ignore taps.
TEST(UISimpleMenu, ATapOutsideClosesWithoutACallbackAndTapsOnTheOpenMenuAreIgnored) {
  MenuRig rig;
  rig.rig.Tap(ControlsRig::OnScreen(kMenuAt));
  // The blocker lies over the menu; the mouse's primary button does not close the list.
  rig.rig.Tap(ControlsRig::OnScreen(kMenuAt), engine::Input::kMousePointerId);
  EXPECT_TRUE(rig.menu->IsExpanded());
  EXPECT_TRUE(rig.menu->wait_show);
  rig.rig.Tap(ControlsRig::OnScreen({600, -300}));  // a touch on the blocker
  EXPECT_FALSE(rig.menu->IsExpanded());
  EXPECT_TRUE(rig.clicks.empty());
  // The blocker is checked a frame after the list has closed.
  rig.rig.Frames(1);
  EXPECT_FALSE(rig.menu->Blocker());
  rig.rig.Tap(ControlsRig::OnScreen(kMenuAt));
  EXPECT_TRUE(rig.menu->IsExpanded());
}

// Unlike UISimpleMenu, this control keeps the tapped entry in value, and a second tap on it closes
// the list. The shared current_dropdown refers to the open dropdown and is empty again after the
// choice.
TEST(UIDropdown, ATapOnItselfOpensAndClosesTheList) {
  ControlsRig rig;
  auto& dropdown =
      rig.AddControl<UIDropdown>("Dropdown", kMenuAt, {200, 40}, [](UIDropdown& d, engine::RectTransform&) {
        d.options = {"a", "b"};
      });
  rig.Tap(ControlsRig::OnScreen(kMenuAt));
  EXPECT_TRUE(dropdown.isVisible);
  EXPECT_EQ(UIDropdown::current_dropdown.Get(), &dropdown);
  ASSERT_TRUE(dropdown.IsExpanded());
  rig.Tap(Entry(1));
  EXPECT_EQ(dropdown.value, 1);
  EXPECT_FALSE(dropdown.isVisible);
  EXPECT_FALSE(UIDropdown::current_dropdown);
  rig.Tap(ControlsRig::OnScreen(kMenuAt));
  rig.Tap(ControlsRig::OnScreen(kMenuAt));
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_FALSE(dropdown.isVisible);
}

TEST(EffectsButton, ShrinksWhileHeldAndGrowsBackFromWhereItIs) {
  ControlsRig rig;
  const Vector2 at{300, 0};
  auto& button =
      rig.AddControl<EffectsButton>("Button", at, {100, 100}, [](EffectsButton& b, engine::RectTransform&) {
        b.useScaleAnimationOnClick = true;
        b.scaleOnClick = {-0.1f, -0.1f};
        b.scaleDurationOnClick = 0.1f;
      });
  const auto scale = [&button] { return button.GetTransform().LocalScale().x; };
  rig.Down(ControlsRig::OnScreen(at));
  rig.Frames(2);
  // The held scale runs from 1 to 0.9, and 0.96 is 0.4 of that way: 1 - 0.4 * 0.1.
  EXPECT_NEAR(scale(), 0.96f, 1e-4f);
  rig.Up(ControlsRig::OnScreen(at));  // the growth starts from the scale reached
  EXPECT_NEAR(scale(), 0.96f, 1e-4f);
  rig.Frames(6);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().z, 0.0f);

  button.scaleDurationOnClick = 0.0f;  // a zero duration jumps at once
  // The animation player has a duration field of its own, so both are set before the press.
  button._core->scaleAnimationPlayer.scaleDurationOnClick = 0.0f;
  rig.Down(ControlsRig::OnScreen(at));
  EXPECT_FLOAT_EQ(scale(), 0.9f);
}

// A pivot with a camera child 500 units away, plus the two decorations that the rig turns or
// hides.
struct ShowcaseRig {
  ShowcaseRig() {
    engine::SceneObject& pivot = engine::SceneObject::Create("Pivot");
    engine::SceneObject& camera = engine::SceneObject::Create("Camera", pivot.GetTransform());
    camera.GetTransform().SetLocalPosition({0, 0, 500});
    circle = &engine::SceneObject::Create("Circle");
    lamp = &engine::SceneObject::Create("Lamp");
    // The pivot is inactive while the component is added and wired, so that its start-up code
    // finds both references when the pivot is activated.
    pivot.SetActive(false);
    rig = &pivot.AddComponent<QiCheAround>();
    rig->Circle = &circle->GetTransform();
    rig->lamplight = lamp;
    pivot.SetActive(true);
    world.Step();
  }
  // Moves one finger, or two in opposite directions, with one world step per move. The fingers
  // start 100 apart, so a dx of -10 widens the gap by 20 per step and a positive dx narrows it.
  void Drag(int fingers, float dx, float dy, int steps) {
    Vector2 a{500, 500};
    Vector2 b{600, 500};
    input.PointerDown(0, a);
    if (fingers == 2) input.PointerDown(1, b);
    world.Step();
    for (int i = 0; i < steps; ++i) {
      a += Vector2(dx, dy);
      b -= Vector2(dx, dy);
      input.PointerMove(0, a);
      if (fingers == 2) input.PointerMove(1, b);
      world.Step();
    }
    input.PointerUp(0, a);
    if (fingers == 2) input.PointerUp(1, b);
    world.Step();
  }

  engine::World world;
  // Built from world, so it must stay declared after it.
  engine::InputInjector input{world};
  engine::SceneObject* circle = nullptr;
  engine::SceneObject* lamp = nullptr;
  QiCheAround* rig = nullptr;
};

TEST(QiCheAround, PitchAndZoomStayWithinTheirLimits) {
  ShowcaseRig showcase;
  QiCheAround& rig = *showcase.rig;
  EXPECT_FLOAT_EQ(rig.y, 10.0f);
  EXPECT_FLOAT_EQ(rig.chdDis, 500.0f);
  // A step of 100 pixels turns the pitch by 5 degrees, so 30 steps from 10 would reach 160 without
  // the limit of 75. The 40 steps back would likewise pass -5.
  showcase.Drag(1, 0.0f, -100.0f, 30);  // downward drags raise the pitch
  EXPECT_FLOAT_EQ(rig.y, 75.0f);
  showcase.Drag(1, 0.0f, 100.0f, 40);
  EXPECT_FLOAT_EQ(rig.y, -5.0f);

  showcase.Drag(2, -10.0f, 0.0f, 3);  // spreading: the first step compares with the (0, 0) pair
  EXPECT_FLOAT_EQ(rig.chdDis, 500.0f - 3 * 18.0f);
  showcase.Drag(2, -10.0f, 0.0f, 20);  // its first step compares with the last gesture's wider pair
  // The zoom stood at 446; twenty steps of about 18 would take it far below the lower limit of
  // 290.
  EXPECT_FLOAT_EQ(rig.chdDis, 290.0f);
  // Forty steps of 1 bring the fingers from 100 to 20 apart, so they never cross and the gap
  // shrinks throughout.
  showcase.Drag(2, 1.0f, 0.0f, 40);
  EXPECT_FLOAT_EQ(rig.chdDis, 700.0f);
  // The camera approaches chdDis over several frames, hence the extra steps and the tolerance.
  showcase.world.Step(60);
  EXPECT_NEAR(showcase.rig->GetTransform().GetChild(0)->LocalPosition().z, 700.0f, 0.5f);
  EXPECT_NEAR(showcase.circle->GetTransform().LocalEulerAngles().y, 45.0f, 0.5f);
}

TEST(QiCheAround, LockedTheRigKeepsItsPoseAndHidesItsDecorations) {
  ShowcaseRig showcase;
  QiCheAround& rig = *showcase.rig;
  // Passing true hides the decorations and locks the pose; false brings both back.
  rig.isShow(true);
  EXPECT_FALSE(showcase.lamp->ActiveSelf());
  EXPECT_FALSE(showcase.circle->ActiveSelf());
  showcase.Drag(1, 0.0f, -100.0f, 10);
  EXPECT_FLOAT_EQ(rig.y, 10.0f);
  rig.isShow(false);
  EXPECT_TRUE(showcase.circle->ActiveSelf());
  showcase.Drag(1, 0.0f, -100.0f, 1);
  // One step of 100 pixels adds 5 degrees to the unchanged 10, so the locked drag left nothing
  // behind to catch up on.
  EXPECT_FLOAT_EQ(rig.y, 15.0f);
}

}  // namespace
