#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace engine {
class CloneMap;
class Text;
}  // namespace engine

/// The notice box: one text shown for a number of game seconds, then hidden. The first
/// live box is the one used; a later copy destroys its own object. Main thread only.
class MessageNotify : public engine::Behaviour {
 public:
  /// Presentation styles of the label.
  enum class Scenario { LoginAuth = 0, Setting = 1, TeachEdit = 2, GameMode = 3 };

  /// Name of the delayed call that hides the box.
  static constexpr const char* kHideCall = "HideMessage";

  MessageNotify() = default;
  MessageNotify(const MessageNotify& other) = default;

  /// The live box; none before one is created.
  static inline engine::Ref<MessageNotify> Instance;

  /// Shows the text (markup reduced) and hides the box duration_s game seconds after the
  /// last such call. An empty text counts as missing and is ignored.
  void Show(std::string text, float duration_s);
  /// Shows the text; with keep false the box hides duration_s seconds later, with keep
  /// true it stays and any pending hide is left as it is.
  void Show(std::string text, bool keep, float duration_s);
  /// Empties the text and hides the box.
  void HideMessage();
  /// Restyles the label (no change when scenario is already the current one).
  void SetScenario(Scenario scenario);
  /// Back to the scenario before the last change.
  void RestoreScenario();
  /// Reduces the display markup in place.
  static void ProcessText(std::string& text);

  [[nodiscard]] Scenario CurrentScenario() const { return scenario; }

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Text> message;
  engine::Color yellow{0.9f, 0.9f, 0.0f, 0.9f};
  Scenario scenario = Scenario::LoginAuth;
  Scenario last_scenario = Scenario::LoginAuth;

 protected:
  void Awake() override;

 private:
  void ShowText(const std::string& text);
  void ScheduleHide(float duration_s);
};
