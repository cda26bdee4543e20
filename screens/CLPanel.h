#pragma once

#include <string>

#include "app/framework/UIPanelBaseView.h"
#include "platform/core/Ref.h"

namespace engine {
class CanvasGroup;
class CloneMap;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

/// The headline and the information popup of the beginner lessons, opened and closed by
/// the lesson steps. A headline disappears a fixed time after its countdown started; one
/// opened while the countdown runs does not restart it. A mask-layer panel. Main thread only.
class CLPanel : public UIPanelBaseView {
 public:
  /// Seconds of the popup text's fade-in.
  static constexpr float kFadeSeconds = 0.5f;

  CLPanel() { UILayer = UIPanelLayerRelevs::MaskLayer; }
  CLPanel(const CLPanel& other) = default;

  engine::Ref<engine::SceneObject> openSubject;
  engine::Ref<engine::CanvasGroup> headline;
  engine::Ref<engine::RectTransform> popupInfo;
  engine::Ref<engine::Text> headlineTxt;
  engine::Ref<engine::Text> popupInfoTxt;
  /// True while the headline's countdown runs.
  bool isStopTask = false;
  /// Seconds counted by the countdown.
  float timeInterval = 0.0f;
  /// Seconds a headline stays.
  float startInterval = 6.0f;

  /// Shows the headline with txt and starts its countdown (the seconds counted so far are
  /// kept); with speak, plays the session's recorded clip of exactly txt, if any.
  void OpenHeadlineu(const std::string& txt, bool speak);
  /// Shows the popup with txt fading in; with speak, plays its recorded clip as above.
  void OpenpopupInfo(const std::string& txt, bool speak);
  void OffpopupInfo();
  void OpenSubjectOnOu(bool is_on);

  /// Registers the template "UIPrefab/CLPanel".
  static void RegisterTemplate();
  static void BuildTemplate(engine::SceneObject& root);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Started() override {}
  void Update() override;

 private:
  static void SpeakRecorded(const std::string& txt);
};
