#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CloneMap;
class Text;
}  // namespace engine

/// The scene's message line: one short text shown for a number of game seconds or until
/// hidden. The first live line is the one used; a later copy destroys its own object.
/// Timing follows the scene's time scale. Main thread only.
class RuntimeMessage : public engine::Behaviour {
 public:
  /// Name of the delayed call that hides the line.
  static constexpr const char* kHideCall = "HideMessage";

  RuntimeMessage() = default;
  RuntimeMessage(const RuntimeMessage& other) = default;

  /// The live line; none before one is created or once it is destroyed.
  static inline engine::Ref<RuntimeMessage> Instance;

  /// Shows the text (markup reduced) and hides it duration_s seconds later; a pending hide
  /// is replaced.
  void Show(std::string text, float duration_s);
  /// Shows the text; unless keep, as Show(text, duration_s). With keep nothing is scheduled
  /// or cancelled: an earlier pending hide still falls due.
  void Show(std::string text, bool keep, float duration_s);
  /// Empties the text and hides the line.
  void HideMessage();
  /// Reduces the first bracketed "[shown:spoken]" pair of the text, in place, to its shown
  /// part wherever that same pair occurs.
  static void ProcessText(std::string& text);

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Text> message;

 protected:
  void Awake() override;

 private:
  void ShowText(const std::string& text);
};
