/*
 * Combines the settings of the groups on an object and its ancestors. Both static queries pass a
 * visitor to one upward walk, which decides which groups count and where to stop.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace engine {
namespace {

/// Visits the enabled groups from object upward, stopping after one that ignores its
/// parents or when visit returns false.
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit&& visit) {
  for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
    bool stop = false;
    for (const auto& component : at->Owner().Components()) {
      auto* group = dynamic_cast<CanvasGroup*>(component.get());
      if (group == nullptr || !group->IsAlive() || !group->Enabled()) continue;
      // Only sets a flag, so other groups on the same object are still visited before the walk
      // ends.
      if (!visit(*group) || group->IgnoreParentGroups()) stop = true;
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

bool CanvasGroup::IsRaycastLocationValid(const Vector2& screen_point) const {
  (void)screen_point;
  // The point plays no part: a group blocks or passes pointers as a whole.
  return blocks_raycasts_;
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    // A group at 0.5 inside another at 0.5 gives 0.25.
    alpha *= group.Alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    allowed = allowed && group.Interactable();
    // One refusal settles the answer, so the walk need not go higher.
    return allowed;
  });
  return allowed;
}

}  // namespace engine
