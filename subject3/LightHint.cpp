/*
 * Drives an exam hint made of a coloured text, a state picture and a countdown box, each reached
 * through a reference that is checked for null before use, so a partly wired hint still updates
 * what it has. Both Show overloads wrap the text in a single colour tag, PlainText strips the tags
 * again, and ClearHint undoes the effect of Show and Countdown alike.
 */
#include "subject3/LightHint.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kPlain = "<color=#FFFFFF>";
constexpr const char* kWrongColour = "<color=#FD7B93>";
constexpr const char* kRightColour = "<color=#A2FF99>";
constexpr const char* kWarningColour = "<color=#FFDF00>";
constexpr const char* kClose = "</color>";

}  // namespace

void LightHint::Show(const std::string& txt) {
  if (engine::Image* state = stateView.Get()) state->Owner().SetActive(false);
  if (engine::Text* text = hintTxt.Get()) text->SetText(kPlain + txt + kClose);
}

void LightHint::Show(const std::string& txt, int isCorrect) {
  engine::Image* state = stateView.Get();
  engine::Text* text = hintTxt.Get();
  // Activated before the switch, so an unknown value such as 7 still brings back the picture last
  // set, next to the old text.
  if (state != nullptr) state->Owner().SetActive(true);
  const char* colour = nullptr;
  std::shared_ptr<engine::Sprite> picture;
  switch (isCorrect) {
    case kWrong:
      colour = kWrongColour;
      picture = faultTexture2D;
      break;
    case kRight:
      colour = kRightColour;
      picture = rightTexture2D;
      break;
    case kWarning:
      colour = kWarningColour;
      // A warning shares the fault picture; only the text colour tells it from a wrong answer.
      picture = faultTexture2D;
      break;
    default:
      return;
  }
  if (state != nullptr) state->SetSprite(picture);
  if (text != nullptr) text->SetText(colour + txt + kClose);
}

void LightHint::Countdown(const std::string& txt) {
  if (engine::SceneObject* box = countdown.Get()) box->SetActive(true);
  if (engine::Text* text = countdownText.Get()) text->SetText(txt);
}

void LightHint::ClearHint() {
  if (engine::SceneObject* box = countdown.Get()) box->SetActive(false);
  if (engine::Image* state = stateView.Get()) state->Owner().SetActive(false);
  if (engine::Text* text = hintTxt.Get()) text->SetText("");
  if (engine::Text* text = countdownText.Get()) text->SetText("");
}

std::string LightHint::PlainText() const {
  const engine::Text* text = hintTxt.Get();
  if (text == nullptr) return {};
  return engine::RichText::Strip(text->GetText());
}

void LightHint::RemapReferences(const engine::CloneMap& map) {
  map.Remap(hintTxt);
  map.Remap(stateView);
  map.Remap(countdownText);
  map.Remap(countdown);
}
