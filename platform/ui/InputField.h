#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Text;

/// A one-line text field: a press gives it the focus (it becomes the selected object) and,
/// while it has it, the text typed each frame (Input::InputString) is appended and
/// Backspace removes the last character. Control characters are never taken. The text
/// shows in the Text component given; a password field shows one "*" per character.
/// Return while focused invokes OnSubmit's listeners. Keys and text of the frame the focus
/// arrives in belong to its previous holder and are not taken.
class InputField : public Selectable {
 public:
  /// Longest text kept, in characters; further typing is ignored.
  static constexpr std::size_t kDefaultMaxCharacters = 64;

  InputField() = default;
  InputField(const InputField& other) = default;

  [[nodiscard]] const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  void SetTextComponent(Text* text);
  void SetPassword(bool password);
  void SetMaxCharacters(std::size_t characters) { max_characters_ = characters; }
  [[nodiscard]] bool IsFocused() const;
  [[nodiscard]] UiEvent<>& OnSubmit() { return on_submit_; }

 protected:
  void Update() override;
  void OnSelect(BaseEventData& event) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Append(std::string_view typed);
  void RemoveLastCharacter();
  void Show();

  std::string text_;
  Ref<Text> text_component_;
  UiEvent<> on_submit_;
  bool password_ = false;
  /// The frame the focus last arrived in; -1 before.
  std::int64_t focus_frame_ = -1;
  std::size_t max_characters_ = kDefaultMaxCharacters;
};

}  // namespace engine
