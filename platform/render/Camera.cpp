/*
 * Turns a camera's settings into view and projection matrices and uses them to convert points
 * between world, viewport and screen space. The target's size feeds the pixel rectangle, which
 * feeds the aspect and then the projection. These values are worked out again on each call, so a
 * moved object or a changed setting shows at once unless a custom matrix or aspect overrides it.
 * Rendering runs the hooks of the object's behaviours around a draw function supplied by the
 * caller.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Settings.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/CameraRenderHook.h"

namespace engine {
namespace {

// At 0 or 180 degrees the tangent behind a perspective projection gives no usable matrix, so both
// limits stay inside that range.
constexpr float kMinFieldOfView = 1e-5f;
constexpr float kMaxFieldOfView = 179.0f;

// Stretches x and y from 0..1 to -1..1, so 0.25 becomes -0.5. z passes through as it came and is
// not an NDC depth.
Vector3 ViewportToNdc(const Vector3& viewport) {
  return {viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, viewport.z};
}

}  // namespace

Camera* Camera::Main() {
  // One object may carry several cameras, so a disabled one does not rule out the next on the same
  // object.
  for (SceneObject* object : SceneObject::FindObjectsWithTag(kMainCameraTag)) {
    for (Camera* camera : object->GetComponents<Camera>()) {
      if (camera->IsActiveAndEnabled()) return camera;
    }
  }
  return nullptr;
}

Camera::Target::Target(const Target& other) : owned(other.owned) {
  texture =
      owned && other.texture != nullptr ? std::make_shared<RenderTexture>(*other.texture) : other.texture;
}

Camera::Target& Camera::Target::operator=(const Target& other) {
  // Without this check, assigning an owned target to itself would replace its texture with a new
  // one.
  if (this == &other) return *this;
  // The copy constructor decides between sharing and duplicating. Doing that first leaves this
  // target unchanged if creating the texture throws.
  Target copy(other);
  texture = std::move(copy.texture);
  owned = copy.owned;
  return *this;
}

void Camera::SetOwnTargetTexture(int width, int height, int depth) {
  target_ = {std::make_shared<RenderTexture>(width, height, depth), true};
}

void Camera::SetFieldOfView(float degrees) {
  // NaN compares false with both limits and would pass straight through std::clamp, so it becomes
  // the default angle instead.
  field_of_view_deg_ = std::isnan(degrees) ? 60.0f : std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

std::pair<int, int> Camera::TargetSize() const {
  if (target_.texture != nullptr) return {target_.texture->Width(), target_.texture->Height()};
  constexpr int kMaxSide = 16384;
  return {Settings::GetInt(kScreenWidthSetting, kDefaultScreenWidth, 1, kMaxSide),
          Settings::GetInt(kScreenHeightSetting, kDefaultScreenHeight, 1, kMaxSide)};
}

Rect Camera::PixelRect() const {
  const auto [width, height] = TargetSize();
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  // Fractions of a pixel are kept here for the point conversions; only PixelWidth and PixelHeight
  // round.
  return {viewport_rect_.x * w, viewport_rect_.y * h, viewport_rect_.width * w, viewport_rect_.height * h};
}

int Camera::PixelWidth() const {
  return Mathf::RoundToInt(PixelRect().width);
}
int Camera::PixelHeight() const {
  return Mathf::RoundToInt(PixelRect().height);
}

float Camera::Aspect() const {
  if (aspect_) return *aspect_;
  const Rect pixels = PixelRect();
  return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  if (custom_view_) return *custom_view_;
  const Transform& transform = GetTransform();
  // Unit scale keeps a scaled object from stretching the view, so view distances stay in world
  // units.
  const Matrix4x4 placement = Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::kOne);
  // Camera space looks down -Z while the object looks along +Z: flip z after inverting.
  return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * placement.Inverse();
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
  return WorldToCameraMatrix().Inverse();
}

Matrix4x4 Camera::CalculatedProjectionMatrix() const {
  const float aspect = Aspect();
  if (orthographic_) {
    const float half_height = orthographic_size_;
    // With size 5 and aspect 2 the view spans -10..10 across and -5..5 up.
    const float half_width = half_height * aspect;
    return Matrix4x4::Ortho(-half_width, half_width, -half_height, half_height, near_clip_, far_clip_);
  }
  return Matrix4x4::Perspective(field_of_view_deg_, aspect, near_clip_, far_clip_);
}

Matrix4x4 Camera::ProjectionMatrix() const {
  return custom_projection_ ? *custom_projection_ : CalculatedProjectionMatrix();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = ProjectionMatrix() * view;
  const float depth = -view.z;
  // A point in the camera's own plane has no projection; report the view centre.
  if (std::fabs(clip.w) < 1e-12f) return {0.5f, 0.5f, depth};
  // The division by w makes distant things smaller. With a 90 degree view and aspect 1, world
  // point (-3, 0, 3) seen from the origin has clip x -3 and w 3, so x is -1 in NDC and 0 in the
  // viewport.
  return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, depth};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  const Rect pixels = PixelRect();
  return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const Rect pixels = PixelRect();
  // An empty rectangle has no inverse mapping, so that axis reads 0 rather than dividing by zero.
  const float x = pixels.width != 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f;
  const float y = pixels.height != 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f;
  return {x, y, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Finds where the line through the NDC point meets the near and far planes in camera space, then
// slides along it to the wanted depth. Working from the inverted projection lets the same steps
// serve perspective, orthographic and custom matrices.
Vector3 Camera::UnprojectAtDepth(float ndc_x, float ndc_y, float depth) const {
  const Matrix4x4 inverse_projection = ProjectionMatrix().Inverse();
  const Vector3 near_view = inverse_projection.MultiplyPoint({ndc_x, ndc_y, -1.0f});
  const Vector3 far_view = inverse_projection.MultiplyPoint({ndc_x, ndc_y, 1.0f});
  Vector3 view = near_view;
  const float span = far_view.z - near_view.z;
  // Camera space looks down -Z, so the target z is -depth. With planes at 0.3 and 1000, depth 10
  // gives -9.7 / -999.7, about 0.0097 of the way. Unclamped, since the depth may lie outside the
  // clip planes. If both ends share one z, the near point stands.
  if (span != 0.0f) view = Vector3::LerpUnclamped(near_view, far_view, (-depth - near_view.z) / span);
  return WorldToCameraMatrix().Inverse().MultiplyPoint(view);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Vector3 ndc = ViewportToNdc(viewport);
  return UnprojectAtDepth(ndc.x, ndc.y, viewport.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const Vector3 ndc = ViewportToNdc(viewport);
  // Inverting the combined matrix takes NDC to world space in one step; z -1 is the near plane and
  // 1 the far plane.
  const Matrix4x4 clip_to_world = (ProjectionMatrix() * WorldToCameraMatrix()).Inverse();
  const Vector3 near_point = clip_to_world.MultiplyPoint({ndc.x, ndc.y, -1.0f});
  const Vector3 far_point = clip_to_world.MultiplyPoint({ndc.x, ndc.y, 1.0f});
  return {near_point, far_point - near_point};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render(const std::function<void(const Camera&)>& draw) {
  if (!IsActiveAndEnabled()) return;
  struct Hook {
    Ref<Component> component;
    CameraRenderHook* hook;
  };
  std::vector<Hook> hooks;
  // Hooks are collected before the first call, so a hook that adds or removes components does not
  // disturb this loop. Whether a behaviour is enabled is checked only here: one disabled during
  // OnPreCull still gets the later stages.
  for (const auto& component : Owner().Components()) {
    Behaviour* behaviour = component->AsBehaviour();
    if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
    // CameraRenderHook is not a component type itself, so this casts sideways and gives null for
    // behaviours that do not implement it.
    if (auto* hook = dynamic_cast<CameraRenderHook*>(component.get()))
      hooks.push_back({Ref<Component>(component.get()), hook});
  }
  // A hook may destroy a component (or the camera); the handles keep the later calls safe.
  const auto call_each = [&hooks](void (CameraRenderHook::*stage)(Camera&), Camera& camera) {
    for (const Hook& entry : hooks) {
      if (entry.component) (entry.hook->*stage)(camera);
    }
  };
  call_each(&CameraRenderHook::OnPreCull, *this);
  call_each(&CameraRenderHook::OnPreRender, *this);
  // The draw is skipped when none is given or when an earlier hook destroyed the camera;
  // OnPostRender still goes to the surviving hooks.
  if (draw && IsAlive()) draw(*this);
  call_each(&CameraRenderHook::OnPostRender, *this);
}

}  // namespace engine
