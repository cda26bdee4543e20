/*
 * Runs the notice box: Awake claims the shared Instance and hides the box, a Show call activates
 * it with reduced text, and a delayed call hides it again. Scenarios restyle the same label and
 * clear its text, so a scenario has to be set before the text it is meant for is shown.
 */
#include "hud/MessageNotify.h"

#include "hud/DisplayMarkup.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void MessageNotify::RemapReferences(const engine::CloneMap& map) {
  map.Remap(message);
}

void MessageNotify::Awake() {
  if (Instance && Instance.Get() != this) {
    engine::Object::Destroy(&Owner());
    return;
  }
  Instance = this;
  Owner().SetActive(false);
}

void MessageNotify::ProcessText(std::string& text) {
  DisplayMarkup::Reduce(text);
}

void MessageNotify::ShowText(const std::string& text) {
  Owner().SetActive(true);
  if (message) message->SetText(text);
}

void MessageNotify::ScheduleHide(float duration_s) {
  // Drops the hide of an earlier text, so the last call decides: 3 s asked for at 0 s and again at
  // 2 s hides the box at 5 s, not at 3 s.
  CancelInvoke();
  Invoke(kHideCall, duration_s, [this] { HideMessage(); });
}

void MessageNotify::Show(std::string text, float duration_s) {
  if (text.empty()) return;
  ProcessText(text);
  ShowText(text);
  ScheduleHide(duration_s);
}

void MessageNotify::Show(std::string text, bool keep, float duration_s) {
  ProcessText(text);
  ShowText(text);
  if (!keep) ScheduleHide(duration_s);
}

void MessageNotify::HideMessage() {
  if (message) message->SetText("");
  Owner().SetActive(false);
}

void MessageNotify::SetScenario(Scenario next) {
  if (next == scenario) return;
  // Recorded before the label is checked, so the scenario changes even without one.
  // RestoreScenario also comes through here, so calling it twice in a row returns to the scenario
  // it started from.
  last_scenario = scenario;
  scenario = next;
  if (!message) return;
  message->SetText("");
  engine::RectTransform& rect = message->GetRectTransform();
  switch (next) {
    case Scenario::LoginAuth:
      message->SetColor(yellow);
      message->SetFontSize(20);
      rect.SetAnchoredPosition({0.0f, -133.0f});
      break;
    case Scenario::Setting:
      message->SetColor(engine::Color::kRed);
      message->SetFontSize(20);
      rect.SetAnchoredPosition({0.0f, -39.0f});
      break;
    case Scenario::TeachEdit:
      message->SetColor(yellow);
      message->SetFontSize(16);
      rect.SetAnchoredPosition({142.0f, -80.0f});
      break;
    case Scenario::GameMode:
      message->SetColor(engine::Color::kRed);
      message->SetFontSize(25);
      rect.SetAnchoredPosition({0.0f, -180.0f});
      rect.SetSizeDelta({-200.0f, 30.0f});
      message->Owner().SetActive(true);
      break;
  }
}

void MessageNotify::RestoreScenario() {
  SetScenario(last_scenario);
}
