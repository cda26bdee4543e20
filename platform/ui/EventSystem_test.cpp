/*
 * Drives the event system with injected pointer input and checks which objects hear which events,
 * and in what order. Tests queue input and call Step, or use Tap for a whole press and release.
 * Recorders write "Name:event" lines into one shared log, which TakeLog empties between checks, so
 * each expectation covers only what happened since the last one. The cases cover hit order, hover,
 * clicks, drags, several pointers, bubbling and destruction inside a handler.
 */
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/ICanvasRaycastFilter.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiTestScene.h"

namespace engine {
namespace {

using testing::EventRecorder;
using testing::UiScene;

/// Accepts hits only on the left half of the screen.
class LeftHalfOnly final : public Behaviour, public ICanvasRaycastFilter {
 public:
  // The limit assumes a screen 1920 pixels wide. A point at exactly 960 is refused.
  bool IsRaycastLocationValid(const Vector2& screen_point) const override { return screen_point.x < 960.0f; }
};

class EventSystemTest : public ::testing::Test {
 protected:
  // Every recorder gets the same log, so the order of events across different objects is checked
  // too.
  EventRecorder& Record(Image& image) { return image.Owner().AddComponent<EventRecorder>(&log); }
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  UiScene scene;
  std::vector<std::string> log;
};

TEST_F(EventSystemTest, RoutesToTheTopMostGraphicThatAcceptsTheHit) {
  Image& bottom = scene.AddImage("Bottom", {0, 0}, {400, 400});
  Image& top = scene.AddImage("Top", {0, 0}, {400, 400});  // later sibling: drawn over Bottom
  Record(bottom);
  Record(top);
  const Vector2 left = UiScene::OnScreen({-100, 0});
  const Vector2 right = UiScene::OnScreen({100, 0});

  struct Case {
    const char* name;
    std::function<void()> arrange;
    Vector2 at;
    const char* receiver;
  };
  // Kept outside the table because one case creates the group and a later one switches it back.
  CanvasGroup* group = nullptr;
  // The cases share one scene and run in order, each building on the changes before it. The filter
  // added to Top in the second case stays, which is why the later cases tap on the left.
  const std::vector<Case> cases = {
      {"top wins", [] {}, left, "Top"},
      {"filter refuses the right half", [&] { top.Owner().AddComponent<LeftHalfOnly>(); }, right, "Bottom"},
      {"filter accepts the left half", [] {}, left, "Top"},
      {"group lets pointers through",
       [&] {
         group = &top.Owner().AddComponent<CanvasGroup>();
         group->SetBlocksRaycasts(false);
       },
       left, "Bottom"},
      {"group blocks again", [&] { group->SetBlocksRaycasts(true); }, left, "Top"},
      {"not a raycast target", [&] { top.SetRaycastTarget(false); }, left, "Bottom"},
      {"sorting order beats drawing order",
       [&] {
         // Top accepts hits again, so drawing order alone would pick it; only the sorting order of
         // Bottom's own canvas can make Bottom win.
         top.SetRaycastTarget(true);
         auto& canvas = bottom.Owner().AddComponent<Canvas>();
         canvas.SetOverrideSorting(true);
         canvas.SetSortingOrder(5);
       },
       left, "Bottom"},
  };
  for (const Case& c : cases) {
    c.arrange();
    scene.Tap(0, c.at);
    const std::string who = c.receiver;
    // Pointer 0 is a finger, so lifting it ends the hover and exit comes last, after the click.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{who + ":enter", who + ":down", who + ":up", who + ":click",
                                                   who + ":exit"}))
        << c.name;
  }
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHoveredChain) {
  Image& panel = scene.AddImage("Panel", {0, 0}, {600, 200});
  Image& a = scene.AddImage("A", {-150, 0}, {100, 100}, &panel.GetRectTransform());
  Image& b = scene.AddImage("B", {150, 0}, {100, 100}, &panel.GetRectTransform());
  Record(panel);
  Record(a);
  Record(b);
  InputInjector& input = scene.Input();

  input.PointerMove(Input::kMousePointerId, UiScene::OnScreen({-150, 0}));
  scene.GetWorld().Step();
  // The chain is entered from the hit object upward, so the child comes before its parent.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:enter", "Panel:enter"}));
  // This point lies in the gap between A, which ends at -100, and B, which starts at 100, but
  // still on the panel.
  input.PointerMove(Input::kMousePointerId, UiScene::OnScreen({0, 0}));
  scene.GetWorld().Step();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:exit"}));
  input.PointerMove(Input::kMousePointerId, UiScene::OnScreen({150, 0}));
  scene.GetWorld().Step();
  // Panel is the common ancestor and was never left, so it gets no second enter.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B:enter"}));

  // The UI moving under a still pointer counts too.
  b.Owner().SetActive(false);
  scene.GetWorld().Step();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{}));  // B is inactive: it hears nothing
  // The re-check in that step moved the hover from B to Panel, which was already in the hovered
  // chain and so logged nothing.
  EXPECT_TRUE(scene.GetWorld().Service<EventSystem>().IsPointerOverObject());
  // Plain screen pixels near a corner, not passed through OnScreen, and well outside the 600 by
  // 200 panel.
  input.PointerMove(Input::kMousePointerId, {5, 5});
  scene.GetWorld().Step();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Panel:exit"}));
  EXPECT_FALSE(scene.GetWorld().Service<EventSystem>().IsPointerOverObject());
}

TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverThePressedObject) {
  Image& a = scene.AddImage("A", {-100, 0}, {100, 100});
  Image& b = scene.AddImage("B", {100, 0}, {100, 100});
  auto& button = a.Owner().AddComponent<Button>();
  int clicks = 0;
  button.OnClick().AddListener([&] { ++clicks; });
  Record(b);

  InputInjector& input = scene.Input();
  input.PointerDown(0, UiScene::OnScreen({-100, 0}));
  input.PointerMove(0, UiScene::OnScreen({100, 0}));
  input.PointerUp(0, UiScene::OnScreen({100, 0}));
  // All three events are routed in this one step, in the order they were queued.
  scene.GetWorld().Step();
  EXPECT_EQ(clicks, 0);
  // The exit comes from the finger being lifted over B. The up belongs to A, which took the press.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B:enter", "B:exit"}));  // B never took the press

  scene.Tap(0, UiScene::OnScreen({-100, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scene.GetWorld().Service<EventSystem>().CurrentSelectedObject(), &a.Owner());

  // Pressing where nothing selectable is clears the selection.
  scene.Tap(0, UiScene::OnScreen({100, 0}));
  EXPECT_EQ(scene.GetWorld().Service<EventSystem>().CurrentSelectedObject(), nullptr);

  button.SetInteractable(false);
  scene.Tap(0, UiScene::OnScreen({-100, 0}));
  // Still the one click from the earlier tap: a button that is not interactable adds none.
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsOnRelease) {
  Image& handle = scene.AddImage("Handle", {0, 0}, {100, 100});
  Record(handle);
  InputInjector& input = scene.Input();
  World& world = scene.GetWorld();

  input.PointerDown(3, UiScene::OnScreen({0, 0}));
  world.Step();
  input.PointerMove(3, UiScene::OnScreen({5, 0}));  // under the 10 px threshold
  world.Step();
  // An offset of 5 gives 25, below the squared threshold of 100, so neither begin nor drag is
  // logged.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Handle:enter", "Handle:down"}));
  input.PointerMove(3, UiScene::OnScreen({30, 0}));
  world.Step();
  input.PointerMove(3, UiScene::OnScreen({300, 0}));  // off the handle: the drag goes on
  world.Step();
  world.Step();  // no movement: no drag event
  // The move to 30 starts the drag and also delivers its first drag event. At 300 the pointer is
  // off the handle, which ends at 50, and the exit precedes the drag because hover is updated
  // first.
  EXPECT_EQ(TakeLog(),
            (std::vector<std::string>{"Handle:begin", "Handle:drag", "Handle:exit", "Handle:drag"}));
  const PointerEventData* pointer = world.Service<EventSystem>().FindPointer(3);
  ASSERT_NE(pointer, nullptr);
  EXPECT_TRUE(pointer->dragging);
  EXPECT_EQ(pointer->press_position, UiScene::OnScreen({0, 0}));
  // The handle is both press and drag target, so the drag did not take the press away.
  EXPECT_EQ(pointer->pointer_press.Get(), &handle.Owner());

  input.PointerUp(3, UiScene::OnScreen({300, 0}));
  world.Step();
  // The release is over empty space, so there is neither click nor drop, and the exit was already
  // sent when the pointer left the handle.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Handle:up", "Handle:end"}));
  EXPECT_EQ(world.Service<EventSystem>().FindPointer(3), nullptr);
}

TEST_F(EventSystemTest, TwoPointersWorkOnTwoWidgetsAtOnce) {
  Image& a = scene.AddImage("A", {-300, 0}, {100, 100});
  Image& b = scene.AddImage("B", {300, 0}, {100, 100});
  Record(a);
  Record(b);
  InputInjector& input = scene.Input();
  World& world = scene.GetWorld();

  input.PointerDown(0, UiScene::OnScreen({-300, 0}));
  input.PointerDown(1, UiScene::OnScreen({300, 0}));
  world.Step();
  // Events of different pointers are routed in queue order, so A gets its whole sequence before B.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:enter", "A:down", "B:enter", "B:down"}));
  input.PointerUp(1, UiScene::OnScreen({300, 0}));
  world.Step();
  // Lifting finger 1 touches only its own record; A, still held by finger 0, hears nothing.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B:up", "B:click", "B:exit"}));
  input.PointerMove(0, UiScene::OnScreen({-295, 0}));  // within the drag threshold
  input.PointerUp(0, UiScene::OnScreen({-295, 0}));
  world.Step();
  // The 5 pixel move started no drag and stayed on A, so the release still counts as a click.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:up", "A:click", "A:exit"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerAbove) {
  Image& row = scene.AddImage("Row", {0, 0}, {400, 100});
  Image& icon = scene.AddImage("Icon", {0, 0}, {50, 50}, &row.GetRectTransform());
  auto& button = row.Owner().AddComponent<Button>();
  int clicks = 0;
  button.OnClick().AddListener([&] { ++clicks; });
  // The icon is drawn after its parent and takes the hit, then the search for a handler climbs to
  // the button on the row.
  scene.Tap(0, UiScene::OnScreen({0, 0}));  // hits the icon, which handles nothing
  EXPECT_EQ(clicks, 1);

  // An event trigger on the icon takes every event, so they stop there.
  auto& trigger = icon.Owner().AddComponent<EventTrigger>();
  std::vector<std::string> seen;
  trigger.AddListener(EventTriggerType::PointerDown, [&](BaseEventData&) { seen.push_back("down"); });
  trigger.AddListener(EventTriggerType::PointerClick, [&](BaseEventData&) { seen.push_back("click"); });
  scene.Tap(0, UiScene::OnScreen({0, 0}));
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "click"}));
  // The count stays at 1 because the row's button never saw the second tap.
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AHandlerMayDestroyWhatItIsOn) {
  Image& a = scene.AddImage("A", {0, 0}, {100, 100});
  auto& trigger = a.Owner().AddComponent<EventTrigger>();
  Record(a);
  trigger.AddListener(EventTriggerType::PointerDown,
                      [&](BaseEventData&) { Object::DestroyImmediate(a.Owner()); });
  scene.Tap(0, UiScene::OnScreen({0, 0}));
  // The recorder on the destroyed object hears nothing after the down.
  for (const std::string& line : TakeLog()) EXPECT_TRUE(line == "A:enter" || line == "A:down") << line;
  // The object is gone, so this tap finds nothing to hit. The reference a must not be used from
  // here on.
  scene.Tap(0, UiScene::OnScreen({0, 0}));
  EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
}  // namespace engine
