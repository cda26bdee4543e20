/*
 * Both Show overloads reduce the markup, activate the object and set the text; a delayed
 * HideMessage undoes this unless the caller keeps the text.
 */
#include "scene/RuntimeMessage.h"

#include "hud/DisplayMarkup.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

void RuntimeMessage::RemapReferences(const engine::CloneMap& map) {
  map.Remap(message);
}

void RuntimeMessage::Awake() {
  if (Instance && Instance.Get() != this) {
    engine::Object::Destroy(&Owner());
    return;
  }
  Instance = this;
  Owner().SetActive(false);
}

void RuntimeMessage::ProcessText(std::string& text) {
  DisplayMarkup::Reduce(text);
}

void RuntimeMessage::ShowText(const std::string& text) {
  Owner().SetActive(true);
  if (message) message->SetText(text);
}

void RuntimeMessage::Show(std::string text, float duration_s) {
  Show(std::move(text), false, duration_s);
}

void RuntimeMessage::Show(std::string text, bool keep, float duration_s) {
  ProcessText(text);
  ShowText(text);
  if (keep) return;
  // Drops the earlier hide first: with 3 s texts shown at 0 s and 1 s, the second must last until
  // 4 s, not 3 s.
  CancelInvoke();
  Invoke(kHideCall, duration_s, [this] { HideMessage(); });
}

void RuntimeMessage::HideMessage() {
  if (message) message->SetText("");
  Owner().SetActive(false);
}
