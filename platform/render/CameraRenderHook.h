#pragma once

namespace engine {

class Camera;

/// Implemented by a behaviour that must act around each rendering of the camera on its
/// own object (mirror flips, temporary poses). Camera::Render calls the hooks of every
/// active and enabled behaviour of that object, in component order.
class CameraRenderHook {
 public:
  /// Before the camera works out what it sees.
  virtual void OnPreCull(Camera& camera) { (void)camera; }
  /// Just before the camera draws.
  virtual void OnPreRender(Camera& camera) { (void)camera; }
  /// Just after the camera drew.
  virtual void OnPostRender(Camera& camera) { (void)camera; }

 protected:
  CameraRenderHook() = default;
  CameraRenderHook(const CameraRenderHook&) = default;
  CameraRenderHook& operator=(const CameraRenderHook&) = default;
  ~CameraRenderHook() = default;
};

}  // namespace engine
