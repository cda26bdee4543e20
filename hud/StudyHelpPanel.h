#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/framework/UIPanelBaseView.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/ICanvasRaycastFilter.h"

class HintAnimation;

namespace engine {
class Button;
class Canvas;
class CloneMap;
class Image;
class Material;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

/// The guided tutorial's overlay: a spotlight on the control that the lesson waits for, a
/// short text beside it, and touches let through only on that control. The lessons drive it
/// through the driving panel's tutorial hooks. Main thread only.
class StudyHelpPanel : public UIPanelBaseView, public engine::ICanvasRaycastFilter {
 public:
  /// Seconds of the spotlight zoom.
  static constexpr float kZoomSeconds = 0.3f;

  StudyHelpPanel() { UILayer = UIPanelLayerRelevs::PopupLayer; }
  StudyHelpPanel(const StudyHelpPanel& other);

  /// Puts the spotlight on target, keeps even touchable, lays the text box out like mg and
  /// shows txt.
  void EventOrientation(engine::RectTransform& target, engine::SceneObject* even, engine::RectTransform* mg,
                        const std::string& txt);
  /// Shows hint animation tab (1 clutch, 2 steering) over target, pressing (isOn) or
  /// releasing; any other tab only hides both hints and the spotlight.
  void Test20220509(engine::RectTransform& target, int tab, bool isOn);
  /// Hides both hint animations and the spotlight.
  void OffEf();
  /// The closing page with txts; records the tutorial progress in the preferences.
  void FinishStudy(const std::string& txts);
  /// With no highlighted control every touch is taken; otherwise only touches outside the
  /// control's rectangle.
  [[nodiscard]] bool IsRaycastLocationValid(const engine::Vector2& screen_point) const override;
  /// A world point projected to the screen, as a local point of the canvas rectangle.
  [[nodiscard]] static engine::Vector2 WorldToScreenPoint(const engine::Canvas& canvas,
                                                          const engine::Vector3& world_point);
  /// (grid x + child x - grid width / 2, grid y + child y + grid height / 2).
  [[nodiscard]] static engine::Vector2 GetChildLocalPosition(const engine::RectTransform& grid,
                                                             const engine::RectTransform& child);
  /// The spotlight zoom routine (0.3 s from the full to the half size).
  engine::Routine AccordingToLocate();

  /// The leave button during the steps.
  void QuitTutorial();
  /// The leave button of the closing page.
  void FinishAndQuit();
  /// The drive-again button of the closing page.
  void DriveAgain();

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Button> quit;
  engine::Ref<engine::Image> _image;
  engine::Ref<engine::Text> myText;
  engine::Ref<engine::SceneObject> myEven;
  std::shared_ptr<engine::Material> myMaterial;
  std::array<engine::Vector3, 4> targetCorners{};
  float width = 0.0f;
  float height = 0.0f;
  float scaleW = 0.0f;
  float scaleH = 0.0f;
  float timer = 0.0f;
  float time = 0.0f;
  bool isScaling = false;
  engine::Ref<engine::RectTransform> pat;
  engine::Ref<engine::Text> fTxt;
  engine::Ref<engine::Button> res;
  engine::Ref<engine::Button> Tquit;
  engine::Ref<engine::Image> ViewImage;
  engine::Ref<engine::RectTransform> iVEf;
  engine::Ref<engine::RectTransform> ctc;
  engine::Ref<engine::RectTransform> ste;

 protected:
  void Started() override;

 private:
  void HideHintsAndSpotlight();
  /// Leaves the session for the subject menu (shared by both leave buttons).
  void ReturnToMenu();
};
