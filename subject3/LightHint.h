#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CloneMap;
class Image;
class Sprite;
class Text;
class SceneObject;
}  // namespace engine

/// The light exam's hint line: a coloured text with a right/wrong picture and a countdown box.
class LightHint : public engine::Behaviour {
 public:
  static constexpr int kWrong = 0;
  static constexpr int kRight = 1;
  static constexpr int kWarning = 2;

  LightHint() = default;
  LightHint(const LightHint&) = default;

  engine::Ref<engine::Text> hintTxt;
  engine::Ref<engine::Image> stateView;
  std::shared_ptr<engine::Sprite> rightTexture2D;
  std::shared_ptr<engine::Sprite> faultTexture2D;
  engine::Ref<engine::Text> countdownText;
  engine::Ref<engine::SceneObject> countdown;

  /// Plain white text; hides the state picture.
  void Show(const std::string& txt);
  /// isCorrect 0 wrong, 1 right, 2 warning; another value shows picture and text unchanged.
  void Show(const std::string& txt, int isCorrect);
  /// Shows the countdown box with txt.
  void Countdown(const std::string& txt);
  /// Hides the countdown box and the state picture and empties both texts.
  void ClearHint();

  /// The hint text without its colour tags (what the learner reads).
  [[nodiscard]] std::string PlainText() const;

  void RemapReferences(const engine::CloneMap& map) override;
};
