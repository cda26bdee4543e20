#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderTexture.h"

namespace engine {

/// A view into the scene from its object's placement, looking along the object's +Z.
///
/// The view matrix maps world space to a camera space that looks down -Z (the usual
/// convention of projection matrices); the projection maps camera space to clip space with
/// depth in -1..1. Either can be replaced by a custom matrix until reset.
///
/// Points: viewport coordinates run 0..1 over the camera's rectangle (origin bottom left);
/// screen coordinates are pixels of the target (the target texture, else the screen, whose
/// size is the settings "ui.screen_width" and "ui.screen_height", default 1920 x 1080, the
/// same the UI lays out on). In every point conversion z is the distance in metres in front
/// of the camera, along its forward.
class Camera : public Behaviour {
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";
  static constexpr const char* kScreenWidthSetting = "ui.screen_width";
  static constexpr const char* kScreenHeightSetting = "ui.screen_height";
  static constexpr int kDefaultScreenWidth = 1920;
  static constexpr int kDefaultScreenHeight = 1080;

  Camera() = default;
  Camera(const Camera&) = default;

  /// The first enabled camera on an active scene object tagged "MainCamera", in the order
  /// objects are found by tag; null when there is none.
  [[nodiscard]] static Camera* Main();

  /// Vertical field of view, degrees (default 60; clamped to 1e-5..179).
  [[nodiscard]] float FieldOfView() const { return field_of_view_deg_; }
  void SetFieldOfView(float degrees);
  /// Width / height: the value set, else the pixel rectangle's (1 for an empty one).
  [[nodiscard]] float Aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  /// Back to following the pixel rectangle.
  void ResetAspect() { aspect_.reset(); }
  /// Clip plane distances, metres (defaults 0.3 and 1000).
  [[nodiscard]] float NearClipPlane() const { return near_clip_; }
  void SetNearClipPlane(float distance) { near_clip_ = distance; }
  [[nodiscard]] float FarClipPlane() const { return far_clip_; }
  void SetFarClipPlane(float distance) { far_clip_ = distance; }
  /// Draw order among cameras: lower depths draw first (default 0).
  [[nodiscard]] float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  [[nodiscard]] bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  /// Half the view's height in metres when orthographic (default 5).
  [[nodiscard]] float OrthographicSize() const { return orthographic_size_; }
  void SetOrthographicSize(float half_height) { orthographic_size_ = half_height; }
  /// Bit i set: objects on layer i are drawn (default every layer).
  [[nodiscard]] std::int32_t CullingMask() const { return culling_mask_; }
  void SetCullingMask(std::int32_t mask) { culling_mask_ = mask; }
  [[nodiscard]] const Color& BackgroundColor() const { return background_color_; }
  void SetBackgroundColor(const Color& color) { background_color_ = color; }

  /// The texture drawn into instead of the screen; null for the screen. A texture set here
  /// is shared with its other holders, copies of the camera included.
  [[nodiscard]] const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_.texture; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { target_ = {std::move(texture), false}; }
  /// Gives the camera a texture of its own (a mirror's picture): a copy of the camera
  /// (Instantiate) draws into a new texture of the same size instead of sharing this one.
  void SetOwnTargetTexture(int width, int height, int depth = 24);
  [[nodiscard]] bool OwnsTargetTexture() const { return target_.owned; }

  /// Part of the target drawn into, in viewport units (default 0, 0, 1, 1).
  [[nodiscard]] const Rect& ViewportRect() const { return viewport_rect_; }
  void SetViewportRect(const Rect& rect) { viewport_rect_ = rect; }
  /// ViewportRect() in pixels of the target.
  [[nodiscard]] Rect PixelRect() const;
  [[nodiscard]] int PixelWidth() const;
  [[nodiscard]] int PixelHeight() const;

  /// World to camera space: the custom matrix when set, else the inverse of the object's
  /// position and rotation (scale ignored) with z negated.
  [[nodiscard]] Matrix4x4 WorldToCameraMatrix() const;
  void SetWorldToCameraMatrix(const Matrix4x4& matrix) { custom_view_ = matrix; }
  void ResetWorldToCameraMatrix() { custom_view_.reset(); }
  /// Camera to clip space: the custom matrix when set, else the perspective or orthographic
  /// projection of the settings above.
  [[nodiscard]] Matrix4x4 ProjectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& matrix) { custom_projection_ = matrix; }
  void ResetProjectionMatrix() { custom_projection_.reset(); }
  /// The projection the settings give, ignoring any custom matrix.
  [[nodiscard]] Matrix4x4 CalculatedProjectionMatrix() const;
  /// The camera's own placement as a camera-to-world matrix (no custom view involved).
  [[nodiscard]] Matrix4x4 CameraToWorldMatrix() const;

  [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& world) const;
  [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
  [[nodiscard]] Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  [[nodiscard]] Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  [[nodiscard]] Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  /// The ray from the near clip plane through the point (z ignored), toward the far plane.
  [[nodiscard]] Ray ViewportPointToRay(const Vector3& viewport) const;
  [[nodiscard]] Ray ScreenPointToRay(const Vector3& screen) const;

  /// One rendering: the OnPreCull, OnPreRender and OnPostRender hooks of the object's
  /// active CameraRenderHook behaviours, with draw (a back end; none headless) between the
  /// last two. Nothing happens while the camera is not active and enabled.
  void Render(const std::function<void(const Camera&)>& draw = nullptr);

 private:
  /// The point at view depth (metres in front) on the line through normalised device
  /// coordinates (x, y).
  [[nodiscard]] Vector3 UnprojectAtDepth(float ndc_x, float ndc_y, float depth) const;
  [[nodiscard]] std::pair<int, int> TargetSize() const;

  float field_of_view_deg_ = 60.0f;
  std::optional<float> aspect_;
  float near_clip_ = 0.3f;
  float far_clip_ = 1000.0f;
  float depth_ = 0.0f;
  bool orthographic_ = false;
  float orthographic_size_ = 5.0f;
  std::int32_t culling_mask_ = -1;
  Color background_color_{0.19f, 0.3f, 0.47f, 0.0f};
  /// Copies share a texture set from outside and make their own of an owned one.
  struct Target {
    Target() = default;
    Target(std::shared_ptr<RenderTexture> target, bool own) : texture(std::move(target)), owned(own) {}
    Target(const Target& other);
    Target& operator=(const Target& other);
    ~Target() = default;

    std::shared_ptr<RenderTexture> texture;
    bool owned = false;
  };

  Target target_;
  Rect viewport_rect_{0.0f, 0.0f, 1.0f, 1.0f};
  std::optional<Matrix4x4> custom_view_;
  std::optional<Matrix4x4> custom_projection_;
};

}  // namespace engine
