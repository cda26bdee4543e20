/*
 * Builds a small UI world for tests and drives it frame by frame. A test adds widgets through
 * UiScene, injects pointer input through its InputInjector and steps the World to have it handled.
 * EventRecorder turns the events its object receives into strings in a log, whose order shows the
 * order of delivery. The screen size settings are cleared on construction and destruction, so one
 * test's resolution does not reach the next.
 */
#pragma once

// Test support for the UI tests: a headless World with one overlay canvas on a
// 1920 x 1080 screen, helpers to build widgets, and a recorder of delivered events.

#include <string>
#include <vector>

#include "platform/base/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputInjector.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace engine::testing {

/// Writes "<object>:<event>" for every event its object receives.
class EventRecorder final : public Behaviour,
                            public IPointerEnterHandler,
                            public IPointerExitHandler,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler {
 public:
  // The log is not owned and must outlive the recorder; with null, events are accepted and
  // dropped.
  explicit EventRecorder(std::vector<std::string>* log = nullptr) : log_(log) {}

  void OnPointerEnter(PointerEventData&) override { Write("enter"); }
  void OnPointerExit(PointerEventData&) override { Write("exit"); }
  void OnPointerDown(PointerEventData&) override { Write("down"); }
  void OnPointerUp(PointerEventData&) override { Write("up"); }
  void OnPointerClick(PointerEventData&) override { Write("click"); }
  void OnBeginDrag(PointerEventData&) override { Write("begin"); }
  void OnDrag(PointerEventData&) override { Write("drag"); }
  void OnEndDrag(PointerEventData&) override { Write("end"); }

 private:
  void Write(const char* what) {
    // An object named A logs a press as "A:down". Recorders sharing one log keep a single order
    // across objects.
    if (log_ != nullptr) log_->push_back(Name() + ":" + what);
  }
  std::vector<std::string>* log_;
};

class UiScene {
 public:
  UiScene() : canvas_object_(SceneObject::Create("Canvas")), canvas_(canvas_object_.AddComponent<Canvas>()) {
    Settings::Unset(Screen::kWidthSetting);
    Settings::Unset(Screen::kHeightSetting);
    // Comes after the settings are cleared, so the canvas does not keep a layout made for an
    // earlier size.
    canvas_.RefreshLayout();
  }
  ~UiScene() {
    Settings::Unset(Screen::kWidthSetting);
    Settings::Unset(Screen::kHeightSetting);
  }

  World& GetWorld() { return world_; }
  Canvas& GetCanvas() { return canvas_; }
  RectTransform& CanvasRect() { return RectTransform::Ensure(canvas_object_); }
  InputInjector& Input() { return input_; }

  /// A point-anchored rectangle centred on the parent's centre plus `center`.
  RectTransform& AddRect(const std::string& name, const Vector2& center, const Vector2& size,
                         RectTransform* parent = nullptr) {
    // Without a parent the rectangle hangs directly under the canvas.
    SceneObject& object = SceneObject::Create(name, parent != nullptr ? *parent : CanvasRect());
    RectTransform& rect = RectTransform::Ensure(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(center);
    return rect;
  }
  /// AddRect with an Image that catches pointers.
  Image& AddImage(const std::string& name, const Vector2& center, const Vector2& size,
                  RectTransform* parent = nullptr) {
    return AddRect(name, center, size, parent).Owner().AddComponent<Image>();
  }
  /// Screen point of a canvas-centre-relative position (the canvas has scale 1).
  static Vector2 OnScreen(const Vector2& from_center) { return Vector2(960.0f, 540.0f) + from_center; }

  // Press and release are stepped separately, so widgets see them in different frames; both use
  // the same point, so no drag starts.
  void Tap(int pointer, const Vector2& at) {
    input_.PointerDown(pointer, at);
    world_.Step();
    input_.PointerUp(pointer, at);
    world_.Step();
  }

 private:
  // Declaration order matters: world_ must exist before input_ takes it and before the canvas
  // object is created, and canvas_ is a component added to canvas_object_.
  World world_;
  InputInjector input_{world_};
  SceneObject& canvas_object_;
  Canvas& canvas_;
};

}  // namespace engine::testing
