/*
 * Fits a root canvas to the screen and answers which canvas governs an object and its sorting. The
 * queries walk up the transform parents and count only live, enabled canvases, so enabling or
 * disabling one changes the answers for everything below it. Layout runs on enable and on each
 * update, and remembers the last screen size and scale to skip repeated work.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRegistry.h"

namespace engine {

void Canvas::SetScaleFactor(float scale_factor) {
  // NaN fails the comparison as well and is refused.
  if (scale_factor > 0.0f) scale_factor_ = scale_factor;
}

namespace {

/// The first enabled, live canvas on object; null when none. Walks the component list
/// directly: raycasts call this for every graphic, so it must not allocate.
Canvas* EnabledCanvasOn(const SceneObject& object) {
  for (const auto& component : object.Components()) {
    auto* canvas = dynamic_cast<Canvas*>(component.get());
    if (canvas != nullptr && canvas->IsAlive() && canvas->Enabled()) return canvas;
  }
  return nullptr;
}

}  // namespace

Canvas* Canvas::Find(const SceneObject& object) {
  for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
    if (Canvas* canvas = EnabledCanvasOn(at->Owner())) return canvas;
  }
  return nullptr;
}

bool Canvas::IsRootCanvas() const {
  const Transform* parent = GetTransform().Parent();
  // The search starts at the parent, since starting here would find this canvas itself.
  return parent == nullptr || Find(parent->Owner()) == nullptr;
}

const Canvas& Canvas::RootCanvas() const {
  const Canvas* root = this;
  for (const Transform* at = GetTransform().Parent(); at != nullptr; at = at->Parent()) {
    // Keeps overwriting the result, so the last canvas found, the top-most, wins.
    if (const Canvas* canvas = EnabledCanvasOn(at->Owner())) root = canvas;
  }
  return *root;
}

int Canvas::EffectiveSortingOrder() const {
  for (const Transform* at = &GetTransform(); at != nullptr; at = at->Parent()) {
    const Canvas* canvas = EnabledCanvasOn(at->Owner());
    // A nested canvas of order 5 that does not override, under a root of order 2, yields 2.
    if (canvas != nullptr && (canvas->override_sorting_ || canvas->IsRootCanvas()))
      return canvas->sorting_order_;
  }
  // Reached when this canvas is disabled and no enabled canvas lies above it.
  return sorting_order_;
}

void Canvas::RefreshLayout() {
  if (!IsRootCanvas()) return;
  const Vector2 screen = Screen::Size();
  const auto* scaler = GetComponent<CanvasScaler>();
  float scale = scaler != nullptr ? scaler->ComputeScaleFactor(screen) : scale_factor_;
  // Written as a negation so that NaN also falls back to 1.
  if (!(scale > 0.0f)) scale = 1.0f;
  // Stored so that ScaleFactor() reports the scaler's result; this replaces a value set by hand.
  if (scaler != nullptr) scale_factor_ = scale;
  if (screen == applied_screen_ && scale == applied_scale_) return;
  applied_screen_ = screen;
  applied_scale_ = scale;
  RectTransform& rect = RectTransform::Ensure(Owner());
  rect.SetAnchors(Vector2::kZero, Vector2::kZero);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetLocalRotation(Quaternion::kIdentity);
  rect.SetLocalScale({scale, scale, scale});
  // A 1920 x 1080 screen at scale 2 gives a size of 960 x 540, which the local scale brings back
  // to full size around the centre (960, 540).
  rect.SetSizeDelta(screen / scale);
  rect.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
}

void Canvas::Awake() {
  RectTransform::Ensure(Owner());
  // Pointer routing exists as soon as there is something to route to.
  (void)Owner().GetWorld().Service<EventSystem>();
}

void Canvas::OnEnable() {
  Owner().GetWorld().Service<UiRegistry>().AddCanvas(*this);
  // No valid scale equals -1, so the next refresh of a root cannot take the early return.
  applied_scale_ = -1.0f;
  RefreshLayout();
}

void Canvas::OnDisable() {
  Owner().GetWorld().Service<UiRegistry>().RemoveCanvas(*this);
}

void Canvas::Update() {
  RefreshLayout();
}

}  // namespace engine
