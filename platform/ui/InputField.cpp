/*
 * Edits a line of text from the frame's Input state while the field is the selected object. Update
 * applies Backspace and typed text to text_, then Show copies the result, or its masked form, to
 * the Text component. SetText passes through the same Append, so the character filter and limit
 * hold for it too.
 */
#include "platform/ui/InputField.h"

#include "platform/core/CloneMap.h"
#include "platform/core/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace engine {
namespace {

std::size_t CountCharacters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < text.size(); ++count) Utf8::Next(text, offset);
  return count;
}

}  // namespace

void InputField::SetText(std::string text) {
  text_.clear();
  Append(text);
  Show();
}

void InputField::SetTextComponent(Text* text) {
  text_component_ = Ref<Text>(text);
  Show();
}

void InputField::SetPassword(bool password) {
  password_ = password;
  Show();
}

bool InputField::IsFocused() const {
  return IsActiveAndEnabled() && Interactable() && EventSystem::Current().CurrentSelectedObject() == &Owner();
}

void InputField::OnSelect(BaseEventData& event) {
  Selectable::OnSelect(event);
  focus_frame_ = Time::FrameCount();
}

void InputField::Update() {
  if (!IsFocused() || focus_frame_ == Time::FrameCount()) return;
  const Input& input = Input::Current();
  if (input.GetKeyDown(KeyCode::Backspace)) RemoveLastCharacter();
  if (!input.InputString().empty()) Append(input.InputString());
  Show();
  // Submitting comes last, so listeners read the text with this frame's typing in it.
  if (input.GetKeyDown(KeyCode::Return)) on_submit_.Invoke();
}

void InputField::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(text_component_);
}

void InputField::Append(std::string_view typed) {
  std::size_t count = CountCharacters(text_);
  // The limit counts code points, not bytes, and text beyond it is cut off, keeping what fitted.
  for (std::size_t offset = 0; offset < typed.size() && count < max_characters_;) {
    const char32_t code_point = Utf8::Next(typed, offset);
    if (code_point < 0x20 || code_point == 0x7F || code_point == Utf8::kReplacement) continue;
    Utf8::Append(text_, code_point);
    ++count;
  }
}

void InputField::RemoveLastCharacter() {
  // Back over continuation bytes to the lead byte of the last character.
  std::size_t end = text_.size();
  while (end > 0 && (static_cast<unsigned char>(text_[end - 1]) & 0xC0) == 0x80) --end;
  // Drops the lead byte too: for the bytes 61 C3 A9, end goes from 3 to 2 and the resize to 1
  // leaves 61. Empty text stays empty.
  text_.resize(end > 0 ? end - 1 : 0);
}

void InputField::Show() {
  Text* text = text_component_.Get();
  if (text == nullptr) return;
  text->SetText(password_ ? std::string(CountCharacters(text_), '*') : text_);
}

}  // namespace engine
