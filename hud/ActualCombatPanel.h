#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/framework/UIPanelBaseView.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "vehicle/controls/DrivingPanelLink.h"

class CountDownTimerManager;
class GearsControl;
class LightHandle;
class PedalControl;
class SafetyButton;
class SliderControl;
class SteerControl;
class StudyHelpPanel;
class ToggleControl;

namespace engine {
class Button;
class CloneMap;
class Image;
class RectTransform;
class RenderTexture;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

/// The screen over the 3D view for the whole of a driving session: the on-screen controls,
/// belt button, engine key, running score, handbrake warning, engine indicator, mirror and
/// top views, school name, and the pause, camera and lesson-video buttons. It owns no
/// driving logic; it shows the controls of the gearbox layout, resets the cockpit for a
/// restart and carries the guided tutorial's hooks. Main thread only.
class ActualCombatPanel : public UIPanelBaseView, public DrivingPanelLink {
 public:
  static constexpr const char* kScorePrefix = "计分：";
  /// Seconds of the score group's slide.
  static constexpr float kScoreSlideSeconds = 0.2f;
  /// The tutorial's text at the engine key: the key starts a stopped engine after 0.8 s and
  /// stops a running one after 1 s held, so a longer hold would stop what it just started.
  static constexpr const char* kEngineKeyHint = "按住1秒后松开";

  ActualCombatPanel() = default;
  ActualCombatPanel(const ActualCombatPanel& other);

  /// The live panel: set when created, never cleared (a destroyed one reads as none).
  static inline engine::Ref<ActualCombatPanel> Instance;

  /// Steering-wheel settings from the current preferences.
  void LoadPreferenceSetting();
  /// Gearbox layout: 0 automatic lever, 1 manual stick x, 2 manual stick w (each manual
  /// with the clutch slider); other values change no visibility.
  void SetGearType(std::uint8_t type);
  /// Shows the engine indicator exactly while isOn.
  void IsEngine(bool isOn);
  /// Shows or hides the handbrake warning.
  void WarningHandbrake(bool isOn) override;
  /// "计分：" and the score; a negative score shows 0.
  void SetDynamicScoreView(int score);
  /// Slides the score group in 0.2 s to the conceal point (isOn) or back to where it was
  /// laid out (not isOn); complete, when given, runs at the end of the slide.
  void SetDynamicScoreViewState(bool isOn, std::function<void()> complete);
  /// Engages the first forward position from neutral (N to D, neutral to first gear).
  void SetAdvanceGear() override;
  /// Hides the school name, video and camera buttons; the pause button shows when isSet or
  /// when the tutorial is off.
  void SetButton(bool isSet);
  /// Sets the count-down.
  void SetTime(int minute, int second, std::function<void()> callback);
  /// Puts the cockpit back to its start state for a restart: engine off, belt off, car
  /// stopped, clutch default, prompts hidden, error list emptied, indicators off, handbrake
  /// on, gear neutral, video and camera buttons shown.
  void ResetControl();

  /// The camera button: orbit view and driver view in turn.
  void OnCameraMode();
  /// The lesson-video button: the video list in turn shown and hidden.
  void OnVideoView();

  // Tutorial hooks: each does nothing while the tutorial flag is off.
  void Study1();
  void Study2();
  /// gt: -1 reverse, 0 neutral, 1 first gear or D; gtV names the gear in the text.
  void Study3(int gt, const std::string& gtV);
  void Study4();
  void Study5(bool isOn);
  void Study6();
  void Study7(bool isOn);
  /// 'l' left indicator, 'r' right indicator, 'q' indicator reset.
  void Study8(char tab);
  void StudyOff(const std::string& txt);
  void StubyEf();

  // The panel as its controls see it.
  [[nodiscard]] SliderControl* ClutchSlider() override;
  [[nodiscard]] ToggleControl* HandbrakeToggle() override;
  [[nodiscard]] GearsControl* AutoLever() override;
  [[nodiscard]] LightHandle* TurnLightHandle() override;

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::SceneObject> mirrorL;
  engine::Ref<engine::SceneObject> mirrorR;
  engine::Ref<engine::SceneObject> godLook;
  engine::Ref<GearsControl> AT;
  engine::Ref<GearsControl> MTx;
  engine::Ref<GearsControl> MTw;
  engine::Ref<SliderControl> clutch;
  engine::Ref<ToggleControl> handbrake;
  engine::Ref<SteerControl> steerControl;
  engine::Ref<LightHandle> lightHandle;
  engine::Ref<SafetyButton> safetyButton;
  std::shared_ptr<engine::RenderTexture> godLookRT;
  engine::Ref<engine::SceneObject> videoCenterPanel;
  engine::Ref<engine::Image> engineOff;
  engine::Ref<engine::RectTransform> engineTran0;
  engine::Ref<engine::RectTransform> dynamicScoreConceal;
  engine::Ref<engine::Text> dynamicScore;
  engine::Ref<engine::Text> schoolName;
  engine::Ref<CountDownTimerManager> timeNed;
  engine::Ref<engine::Button> PauseButton;
  engine::Ref<engine::Button> CameraModeButton;
  engine::Ref<engine::Button> VideoButton;
  engine::Ref<engine::SceneObject> warningHint;
  std::uint8_t myGgearType = 0;
  engine::Ref<PedalControl> brake;
  engine::Ref<engine::RectTransform> s1;
  engine::Ref<engine::RectTransform> s2;
  engine::Ref<engine::RectTransform> s3;
  engine::Ref<engine::RectTransform> s4;
  engine::Ref<engine::RectTransform> s5;
  engine::Ref<engine::RectTransform> S6;
  engine::Ref<engine::RectTransform> S7;
  bool isCameraMode = false;
  bool isVideoView = false;
  /// The groups of the named input table on this panel (steering side, pedals and gears).
  engine::Ref<engine::Transform> directionGroup;
  engine::Ref<engine::Transform> powerGroup;

 protected:
  void Awake() override;
  void Started() override;

 private:
  /// The tutorial overlay, opened, while the tutorial flag is on; null otherwise.
  [[nodiscard]] StudyHelpPanel* OpenTutorial() const;
  void Spotlight(engine::RectTransform* target, engine::SceneObject* even, engine::RectTransform* frame,
                 const std::string& text) const;
  void ConnectVehicle();

  /// Where the score group was laid out, in its parent's space.
  engine::Vector3 score_home_;
};
