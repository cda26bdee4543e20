#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/ICanvasRaycastFilter.h"

namespace engine {

/// Clips its descendants to its rectangle: a scroll view's viewport. Pointers outside the
/// rectangle do not reach the clipped content.
class Mask final : public Behaviour, public ICanvasRaycastFilter {
 public:
  [[nodiscard]] bool ShowMaskGraphic() const { return show_mask_graphic_; }
  void SetShowMaskGraphic(bool show) { show_mask_graphic_ = show; }

  [[nodiscard]] bool IsRaycastLocationValid(const Vector2& screen_point) const override;

 private:
  bool show_mask_graphic_ = true;
};

}  // namespace engine
