#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"

namespace engine {

class RectTransform;

/// The root of a UI tree drawn over the screen (screen-space overlay). A root canvas lays
/// its rectangle over the whole screen: positioned at the screen's centre, sized to the
/// screen divided by the scale factor and scaled by it, so its descendants lay out in
/// reference units while their world coordinates are screen pixels. A CanvasScaler on the
/// same object supplies the scale factor. Canvases with a higher sorting order lie on top;
/// a nested canvas keeps its root's order unless it overrides sorting.
class Canvas final : public Behaviour {
 public:
  [[nodiscard]] float ScaleFactor() const { return scale_factor_; }
  /// Scale factor without a CanvasScaler; values <= 0 are refused (kept as they were).
  void SetScaleFactor(float scale_factor);
  [[nodiscard]] int SortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }
  [[nodiscard]] bool OverrideSorting() const { return override_sorting_; }
  void SetOverrideSorting(bool override_sorting) { override_sorting_ = override_sorting; }

  /// No enabled canvas above this one.
  [[nodiscard]] bool IsRootCanvas() const;
  /// The top-most enabled canvas of this tree (this one for a root).
  [[nodiscard]] const Canvas& RootCanvas() const;
  /// The order that decides what lies on top: this canvas's own when it is a root or
  /// overrides sorting, else the nearest such ancestor's.
  [[nodiscard]] int EffectiveSortingOrder() const;

  /// Lays a root canvas over the current screen size and scale; nested canvases are left
  /// alone. Cheap when nothing changed. Runs on enable, every frame and before pointer
  /// routing.
  void RefreshLayout();

  /// The nearest enabled canvas on object or above it; null when none.
  [[nodiscard]] static Canvas* Find(const SceneObject& object);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float scale_factor_ = 1.0f;
  int sorting_order_ = 0;
  bool override_sorting_ = false;
  Vector2 applied_screen_{-1.0f, -1.0f};
  float applied_scale_ = -1.0f;
};

}  // namespace engine
