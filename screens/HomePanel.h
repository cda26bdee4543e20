#pragma once

#include <string>

#include "app/framework/UIPanelBaseView.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class CanvasGroup;
class CloneMap;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

/// The main menu: the school's name, five subject buttons, settings, the user centre and
/// the school binding by QR code. It reflects the sign-in state on the user button, pulses
/// the binding hints while only the built-in package is present, and on the first run lays
/// the tutorial overlay over the menu. The theory subjects, the QR scanner and the sign-in
/// belong to the host, reached by text messages. A default-layer panel. Main thread only.
class HomePanel : public UIPanelBaseView {
 public:
  static constexpr const char* kSignedInLabel = "个人";
  static constexpr const char* kSignedOutLabel = "登录";
  static constexpr float kPulseSeconds = 1.2f;

  HomePanel() = default;
  HomePanel(const HomePanel& other) = default;

  /// Re-reads the school's subject configuration, shows the school name and the sign-in
  /// state, then tells the learner what the start-up repaired (ShowLearnerNotices).
  void InstallSubjectInformation();
  /// The user button's label and the binding hints for the sign-in state.
  void SetIsUserState(bool isLogin);
  /// The tutorial overlay on (only while the tutorial is on) and off.
  void NoviceStudy();
  void NoviceStudyOff();

  void EnterSettingPanel();
  void EnterUserCenterPanel();
  void EnterQr();
  void EnterSubjectLocalize();
  void EnterSubject1Or4();
  void EnterSubject2() { EnterSubject(2); }
  void EnterSubject3() { EnterSubject(3); }
  void EnterSubjectSafeDriving();
  /// Sends "1," to the host; for binding in the layout.
  void EnterSubscribe();
  void BottomButtonAnimationOff() {}
  void BottomButtonAnimationOn() {}

  /// Registers the template "UIPrefab/HomePanel".
  static void RegisterTemplate();
  static void BuildTemplate(engine::SceneObject& root);

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Button> subjectBit1Or4;
  engine::Ref<engine::Button> subjectLocalize;
  engine::Ref<engine::Button> subjectBit2;
  engine::Ref<engine::Button> subjectBit3;
  engine::Ref<engine::Button> subjectSafeDriving;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Button> settingBit;
  /// Its descendant "Text" shows the sign-in state.
  engine::Ref<engine::Button> userBit;
  engine::Ref<engine::Button> qrBit;
  /// The tutorial overlay; its descendant "QuitStudy" is a button.
  engine::Ref<engine::RectTransform> noviceStudyMask;
  engine::Ref<engine::CanvasGroup> group1;
  engine::Ref<engine::CanvasGroup> group2;
  engine::Ref<engine::CanvasGroup> group3;
  engine::Ref<engine::CanvasGroup> group4;

 protected:
  void Started() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ComponentAddListener();
  void EnterSubject(int type);
  void SetTutorialParts(bool shown);
  void SetLockedButtonsInteractable(bool interactable);
  /// The notices kept by the start-up and the package checks (StateController), once, in the
  /// dialog; the preferences are read first so that their damage is found at start.
  static void ShowLearnerNotices();
};
