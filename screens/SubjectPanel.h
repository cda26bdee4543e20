#pragma once

#include <cstdint>

#include "app/framework/UIPanelBaseView.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class CloneMap;
class SceneObject;
class Text;
}  // namespace engine
class Subject2;
class Subject3;
class SubjectL;

/// The menu of one subject type: the beginner lessons (types 1 and 4), the Subject 2 cards
/// (2) or the Subject 3 cards (3). A default-layer panel. Main thread only.
class SubjectPanel : public UIPanelBaseView {
 public:
  static constexpr const char* kBasicsTitle = "小车基础练习";
  static constexpr const char* kSubject2Title = "小车科目二";
  static constexpr const char* kSubject3Title = "小车科目三";
  static constexpr const char* kSafeDrivingTitle = "小车安全驾驶";

  SubjectPanel() = default;
  SubjectPanel(const SubjectPanel& other) = default;

  /// Shows the menu of subject type st (recorded as the state's subject type).
  void Show(std::uint8_t st);

  static void RegisterTemplate();
  static void BuildTemplate(engine::SceneObject& root);
  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Button> back;
  engine::Ref<engine::Button> noviceStud;
  engine::Ref<Subject2> subject2;
  engine::Ref<Subject3> subject3;
  engine::Ref<SubjectL> subjectL;
  engine::Ref<engine::SceneObject> auxiliaryMenu;

 protected:
  void Started() override;
};
