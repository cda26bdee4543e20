#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace engine {
class CloneMap;
class Graphic;
class Sprite;
}  // namespace engine

/// Holds the settings of a button skin in the panel templates: how it shows its states, the
/// tints and pictures per state and the graphic they apply to. It starts interactable. No
/// behaviour of its own; the widget on the same object does the pressing.
class CustomButton final : public engine::Behaviour {
 public:
  bool interactable = true;
  engine::Selectable::Transition transition = engine::Selectable::Transition::ColorTint;
  engine::Selectable::ColorBlock colors;
  /// Pictures per state; none keeps the graphic's own picture.
  std::shared_ptr<engine::Sprite> normalSprite;
  std::shared_ptr<engine::Sprite> highlightedSprite;
  std::shared_ptr<engine::Sprite> pressedSprite;
  std::shared_ptr<engine::Sprite> disabledSprite;
  /// The graphic the skin applies to; none for the object's own graphic.
  engine::Ref<engine::Graphic> targetGraphic;

 protected:
  void RemapReferences(const engine::CloneMap& map) override;
};
