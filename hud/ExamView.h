#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class CloneMap;
class RectTransform;
class Text;
}  // namespace engine

/// The Subject 3 result view: title, error document, remaining score, learner and school
/// names, and one row per test item with a tick or a cross.
class ExamView : public engine::Behaviour {
 public:
  static constexpr const char* kRowTemplate = "Element";
  static constexpr const char* kExamTitle = "科目三考试";
  static constexpr const char* kPracticeTitle = "科目三练习";

  ExamView() = default;
  ExamView(const ExamView& other);

  /// Fills the view for the run that just ended; the rows of the previous show go.
  void Show(const std::string& document);
  /// The restart button: the current subject's session starts again; the screen hides.
  void Restart();
  /// The back button: leaves the session for the subject menu.
  void BackToMenu();

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Button> res;
  engine::Ref<engine::Button> quit;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> scoreText;
  engine::Ref<engine::Text> userName;
  engine::Ref<engine::Text> schoolName;
  engine::Ref<engine::Text> viewport;
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::RectTransform> canvas;
  int score = 0;

 protected:
  void Awake() override;

 private:
  void ShowTitle();
};
