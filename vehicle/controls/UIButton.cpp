/*
 * Holds a button's on/off state as value and triggered, set either by its own click listener or by
 * an owner calling StateToSprite. Press and release only reach the optional callbacks and leave
 * that state alone.
 */
#include "vehicle/controls/UIButton.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

// Callbacks are bound to the original's owner; the copy gets its own from whoever wires it.
UIButton::UIButton(const UIButton& other)
    : InputControl(other), m_DontRelease(other.m_DontRelease), image_component(other.image_component) {}

void UIButton::Awake() {
  InputControl::Awake();
  image_component = GetComponent<engine::Image>();
  m_SmoothValue = false;
  OnClick().AddListener([this] { OnClicked(); });
}

void UIButton::RemapReferences(const engine::CloneMap& map) {
  InputControl::RemapReferences(map);
  map.Remap(image_component);
}

void UIButton::StateToSprite(std::shared_ptr<engine::Sprite> picture, bool on) {
  // Without an image the picture is dropped, but value and triggered are still set.
  if (engine::Image* image = image_component.Get()) image->SetSprite(std::move(picture));
  value = on ? 1.0f : 0.0f;
  triggered = on;
}

void UIButton::OnClicked() {
  value = 1.0f;
  triggered = true;
}

void UIButton::OnPointerDown(engine::PointerEventData& event) {
  (void)event;
  Select();
  if (PointerDown) PointerDown();
}

void UIButton::OnPointerUp(engine::PointerEventData& event) {
  (void)event;
  // Calling an empty std::function throws, so an unset callback is skipped.
  if (PointerUp) PointerUp();
}
