/*
 * Drives the listener with injected pointer input on a UiScene and records which callbacks run.
 * The tests cover the lookup through Get, the order of events in a press, drag and release, and
 * the state of an instantiated copy. In the drag test a World step follows each pointer change, so
 * that it is handled before the next.
 */
#include "app/framework/EventTriggerListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Input.h"
#include "platform/ui/UiTestScene.h"

namespace {

using engine::testing::UiScene;

TEST(EventTriggerListenerTest, GetAddsOneListenerPerObject) {
  UiScene scene;
  engine::SceneObject& object = scene.AddImage("Pad", {0, 0}, {100, 100}).Owner();
  EventTriggerListener& first = EventTriggerListener::Get(object);
  EXPECT_EQ(&EventTriggerListener::Get(object), &first);
  EXPECT_EQ(object.GetComponents<EventTriggerListener>().size(), 1u);
}

TEST(EventTriggerListenerTest, InjectedPointersReachTheCallbacksWithTheListenersObject) {
  UiScene scene;
  engine::SceneObject& pad = scene.AddImage("Pad", {0, 0}, {200, 200}).Owner();
  // A child hit still reports the listener's own object.
  scene.AddImage("Face", {0, 0}, {50, 50}, &engine::RectTransform::Ensure(pad));
  EventTriggerListener& listener = EventTriggerListener::Get(pad);
  std::vector<std::string> calls;
  auto record = [&calls](const char* what) {
    // The text is captured as a pointer to a string literal, so it stays valid after record
    // returns.
    return [&calls, what](engine::SceneObject& object, engine::PointerEventData&) {
      calls.push_back(std::string(what) + ":" + object.Name());
    };
  };
  listener.onEnter = record("enter");
  listener.onDown = record("down");
  listener.onDrag = record("drag");
  listener.onUp = record("up");
  listener.onEndDrag = record("end");
  listener.onClick = record("click");
  listener.onExit = record("exit");
  listener.onSelect = [&calls](engine::SceneObject& object, engine::BaseEventData&) {
    calls.push_back("select:" + object.Name());
  };

  const auto at = UiScene::OnScreen({0, 0});
  scene.Input().PointerDown(engine::Input::kMousePointerId, at);
  scene.GetWorld().Step();
  scene.Input().PointerMove(engine::Input::kMousePointerId, at + engine::Vector2(40, 0));
  scene.GetWorld().Step();
  scene.Input().PointerUp(engine::Input::kMousePointerId, at + engine::Vector2(40, 0));
  scene.GetWorld().Step();
  // This point lies outside the pad, which reaches 100 from its centre, so the exit comes here and
  // not during the drag.
  scene.Input().PointerMove(engine::Input::kMousePointerId, UiScene::OnScreen({600, 0}));
  scene.GetWorld().Step();

  // A release on the pad after a drag still clicks, and the click comes before the end of the
  // drag.
  const std::vector<std::string> expected = {"enter:Pad", "down:Pad", "drag:Pad", "up:Pad",
                                             "click:Pad", "end:Pad",  "exit:Pad"};
  std::vector<std::string> pointer_calls;
  for (const std::string& call : calls) {
    // Selection calls are left out, so the test does not fix when selection happens among the
    // pointer events.
    if (call.rfind("select:", 0) != 0) pointer_calls.push_back(call);
  }
  EXPECT_EQ(pointer_calls, expected);
}

TEST(EventTriggerListenerTest, CopyStartsWithoutCallbacks) {
  UiScene scene;
  engine::SceneObject& pad = scene.AddImage("Pad", {0, 0}, {100, 100}).Owner();
  int clicks = 0;
  EventTriggerListener::Get(pad).onClick = [&clicks](engine::SceneObject&, engine::PointerEventData&) {
    ++clicks;
  };
  engine::SceneObject& copy = engine::SceneObject::Instantiate(pad, &scene.CanvasRect());
  // At x 400 the copy, 100 wide, does not overlap the original at 0, so each tap hits one of them.
  engine::RectTransform::Ensure(copy).SetAnchoredPosition({400, 0});
  scene.Tap(0, UiScene::OnScreen({400, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(copy.GetComponent<EventTriggerListener>()->onClick);
  scene.Tap(0, UiScene::OnScreen({0, 0}));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
