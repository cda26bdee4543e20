#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/ICanvasRaycastFilter.h"

namespace engine {

/// Settings shared by a UI subtree: an alpha that multiplies the graphics' alpha, whether
/// its selectables are interactable, and whether its graphics catch pointers (false lets
/// pointers pass through to what lies below). Groups combine with the groups above
/// unless ignore_parent_groups is set.
class CanvasGroup final : public Behaviour, public ICanvasRaycastFilter {
 public:
  [[nodiscard]] float Alpha() const { return alpha_; }
  /// Clamped to [0, 1].
  void SetAlpha(float alpha);
  [[nodiscard]] bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  [[nodiscard]] bool BlocksRaycasts() const { return blocks_raycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocks_raycasts_ = blocks; }
  [[nodiscard]] bool IgnoreParentGroups() const { return ignore_parent_groups_; }
  void SetIgnoreParentGroups(bool ignore) { ignore_parent_groups_ = ignore; }

  [[nodiscard]] bool IsRaycastLocationValid(const Vector2& screen_point) const override;

  /// Product of the alphas of the enabled groups on object and above it (up to a group
  /// that ignores its parents); 1 without groups.
  [[nodiscard]] static float EffectiveAlpha(const SceneObject& object);
  /// False when an enabled group on object or above it (as for the alpha) is not
  /// interactable.
  [[nodiscard]] static bool AllowsInteraction(const SceneObject& object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocks_raycasts_ = true;
  bool ignore_parent_groups_ = false;
};

}  // namespace engine
