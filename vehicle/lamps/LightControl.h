#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioSource;
class LensFlare;
class Light;
class Material;
}  // namespace engine

/// A car model's lamp panel driven from outside: indicator flashing on the lamp clusters'
/// "_Light5", main beam, fog, clearance and caution lamps on the clusters, tell-tales,
/// headlamp light sources and their lens flares. The flash follows the unscaled clock.
class LightControl : public engine::Behaviour {
 public:
  static constexpr const char* kFlash = "_Light5";
  static constexpr const char* kClearance = "_Light7";
  static constexpr const char* kEmission = "_Emission";
  static constexpr const char* kColor = "_Color";
  /// Seconds a flash takes to rise (and to fall).
  static constexpr float kFlashEdge = 0.05f;
  /// Seconds before the ticking starts.
  static constexpr float kTickDelay = 0.03f;

  LightControl() = default;
  LightControl(const LightControl& other) = default;

  /// Which clusters flash; both false stops flashing and ticking.
  void setTurnLight(bool left, bool right);
  /// 0 off, 1 low beam, 2 high beam; other values change nothing.
  void setMainLight(int status);
  void setClearanceLight(bool on);
  /// On: low beam with the fog tell-tale colour; off: everything of the main lamps off.
  void setFogLight(bool on);
  /// on: high beam and the clusters' emission; near_on: low beam; faron: the high-beam
  /// tell-tale.
  void setCautionLight(bool on, bool near_on, bool faron);

  std::shared_ptr<engine::Material> turnLeftLight;
  std::shared_ptr<engine::Material> turnRightLight;
  std::shared_ptr<engine::Material> nearLightSign;
  std::shared_ptr<engine::Material> farLightSign;
  std::shared_ptr<engine::Material> outlineLightSign;
  engine::Ref<engine::LensFlare> leftNearLF;
  engine::Ref<engine::LensFlare> leftFarLF;
  engine::Ref<engine::LensFlare> rightNearLF;
  engine::Ref<engine::LensFlare> rightFarLF;
  engine::Ref<engine::Light> leftNearLight;
  engine::Ref<engine::Light> leftFarLight;
  engine::Ref<engine::Light> rightNearLight;
  engine::Ref<engine::Light> rightFarLight;
  bool isLeft = false;
  bool isRight = false;
  /// Seconds into the current flash.
  float flashTimer = 0.0f;
  /// Seconds of one flash.
  float flashRound = 0.65f;
  engine::Ref<engine::AudioSource> lightSource;

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetFlares(float near_brightness, float far_brightness);
  void SetSources(bool near_on, bool far_on);
  void SetEmission(float value);
  /// The flash value at t after a frame that began at previous; none: write nothing.
  [[nodiscard]] bool FlashValue(float previous, float t, float& value) const;
};
