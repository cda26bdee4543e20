#pragma once

#include <cstdint>

#include "app/framework/UIPanelBaseView.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class CloneMap;
class SceneObject;
class Text;
class Toggle;
class Transform;
}  // namespace engine

/// The learner's driving preferences: gearbox (automatic, or one of two manual layouts),
/// ruler steering, automatic steering and the automatic turn signal, with an about tab
/// (version, user agreement, privacy policy). The preferences are read on the first start
/// only; the only way back saves them. A default-layer panel. Main thread only.
class SettingPanel : public UIPanelBaseView {
 public:
  /// Seconds of the ruler-steering popup's slide.
  static constexpr float kSlideSeconds = 0.2f;
  /// Seconds of a tab's fill animation.
  static constexpr float kFillSeconds = 0.3f;

  SettingPanel() = default;
  SettingPanel(const SettingPanel& other) = default;

  engine::Ref<engine::Toggle> autoSteering;
  engine::Ref<engine::Toggle> autoTurnSignal;
  engine::Ref<engine::Toggle> rulerSteering;
  /// Manual, gear type 1.
  engine::Ref<engine::Toggle> mTx;
  /// Automatic, gear type 0.
  engine::Ref<engine::Toggle> aT;
  /// Manual, gear type 2.
  engine::Ref<engine::Toggle> mTw;
  engine::Ref<engine::Toggle> control;
  engine::Ref<engine::Toggle> about;
  engine::Ref<engine::Button> defaultAllButton;
  engine::Ref<engine::Button> backButton;
  /// The ruler-steering explanation; its parent is shown and hidden with it.
  engine::Ref<engine::Transform> hintPopup;
  /// x of the popup at rest and shown.
  engine::Ref<engine::Transform> rootPos;
  engine::Ref<engine::Transform> viewPos;
  engine::Ref<engine::Transform> controlView;
  engine::Ref<engine::Transform> aboutView;
  engine::Ref<engine::Text> ver;
  engine::Ref<engine::Button> userAgreement;
  engine::Ref<engine::Button> privacyPolicy;
  /// The layout's close control of the popup, bound to CallbackInfoView.
  engine::Ref<engine::Button> hintClose;

  std::uint8_t _gearsType = 1;
  bool _isAutoSteering = true;
  bool _isAutoTurnSignal = false;
  bool _isRulerSteering = true;

  /// Reads the preferences into the toggles and fields without running any handler.
  void LoadPreferenceSetting();
  /// The gearbox toggles' handler.
  void SetGearsType();
  /// The tab handler (the value is not used).
  void SetViewPanel(bool value);
  void SetAutoSteering(bool on);
  void SetAutoTurnSignal(bool on);
  /// Ruler steering; switching it on slides the explanation in.
  void SetSteeringInfoView(bool isView);
  /// Slides the explanation out, then hides it and its parent.
  void CallbackInfoView();
  /// Switches automatic steering on; nothing else changes.
  void RestoreDefault();
  /// Saves the edited values and shows the home panel.
  void SaveAndBack();

  /// Registers the template "UIPrefab/SettingPanel".
  static void RegisterTemplate();
  static void BuildTemplate(engine::SceneObject& root);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Started() override;

 private:
  static void AnimateFill(engine::Toggle& toggle);
};
