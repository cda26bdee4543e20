/*
 * Registers enabled graphics with the world's UiRegistry, decides whether a pointer hits one, and
 * works out its final colour. Raycast runs its cheap tests first, then looks for a canvas, and
 * only then lets FiltersAccept walk up the hierarchy. The colour, tint and fade alpha are kept
 * apart and multiplied in DrawnColor, so changing one never overwrites another.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ICanvasRaycastFilter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiRegistry.h"

namespace engine {

RectTransform& Graphic::GetRectTransform() const {
  return RectTransform::Ensure(Owner());
}

Canvas* Graphic::GetCanvas() const {
  return Canvas::Find(Owner());
}

// Raycast refuses a graphic whose transform is not a RectTransform, so one is ensured at the
// start.
void Graphic::Awake() {
  (void)GetRectTransform();
}

void Graphic::OnEnable() {
  Owner().GetWorld().Service<UiRegistry>().AddGraphic(*this);
}

void Graphic::OnDisable() {
  Owner().GetWorld().Service<UiRegistry>().RemoveGraphic(*this);
}

bool Graphic::Raycast(const Vector2& screen_point) const {
  if (!IsActiveAndEnabled() || !raycast_target_) return false;
  // The rectangle first: it rejects most graphics without walking up the hierarchy.
  const RectTransform* rect = CachedRect();
  if (rect == nullptr || !RectTransformUtility::RectangleContainsScreenPoint(*rect, screen_point)) {
    return false;
  }
  return GetCanvas() != nullptr && FiltersAccept(screen_point);
}

const RectTransform* Graphic::CachedRect() const {
  const Transform* transform = &GetTransform();
  // The cast is repeated only when the object's transform is a different one; a null result is
  // cached as well.
  if (transform != cached_transform_) {
    cached_transform_ = transform;
    cached_rect_ = dynamic_cast<const RectTransform*>(transform);
  }
  return cached_rect_;
}

bool Graphic::FiltersAccept(const Vector2& screen_point) const {
  bool ignore_parent_groups = false;
  for (const Transform* at = &GetTransform(); at != nullptr;) {
    bool continue_up = true;
    for (const auto& component : at->Owner().Components()) {
      if (!component->IsAlive()) continue;
      if (const auto* canvas = dynamic_cast<const Canvas*>(component.get())) {
        // Only the step to the parent is cancelled: the remaining filters on this object are still
        // asked.
        if (canvas->Enabled() && canvas->OverrideSorting()) continue_up = false;
        continue;
      }
      const auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(component.get());
      if (filter == nullptr) continue;
      // A filter that is not a Behaviour has no enabled state and is always asked.
      if (const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
          behaviour != nullptr && !behaviour->Enabled()) {
        continue;
      }
      if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
        // Groups above one that ignores its parents no longer count.
        if (ignore_parent_groups) continue;
        // Set after the check above, so this group itself still counts; later groups on the same
        // object are skipped along with those higher up.
        if (group->IgnoreParentGroups()) ignore_parent_groups = true;
      }
      if (!filter->IsRaycastLocationValid(screen_point)) return false;
    }
    at = continue_up ? at->Parent() : nullptr;
  }
  return true;
}

void Graphic::CrossFadeColor(const Color& target, float duration_s) {
  (void)duration_s;
  tint_ = target;
}

void Graphic::CrossFadeAlpha(float alpha, float duration_s) {
  (void)duration_s;
  fade_alpha_ = alpha;
}

Color Graphic::DrawnColor() const {
  Color drawn = color_ * tint_;
  // Alphas multiply: an opaque colour with tint 0.5, fade 0.5 and groups at 0.8 is drawn at 0.2.
  drawn.a *= fade_alpha_ * CanvasGroup::EffectiveAlpha(Owner());
  return drawn;
}

}  // namespace engine
