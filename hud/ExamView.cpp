/*
 * Fills the result screen from the session hooks, the current state and the stored preference, and
 * wires its two buttons. Awake binds the buttons and sets a first title; each Show then sets the
 * title again, writes the labels, destroys the old rows and loads one new row per task group. Both
 * button handlers pass the session work to SettlementViews and deactivate the screen's object, so
 * it can be shown again later.
 */
#include "hud/ExamView.h"

#include <algorithm>
#include <vector>

#include "app/framework/AssetLoadManager.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/StateController.h"
#include "hud/Element.h"
#include "hud/HudWidgets.h"
#include "hud/SessionHooks.h"
#include "hud/SettlementViews.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

ExamView::ExamView(const ExamView& other)
    : Behaviour(other),
      res(other.res),
      quit(other.quit),
      titleText(other.titleText),
      scoreText(other.scoreText),
      userName(other.userName),
      schoolName(other.schoolName),
      viewport(other.viewport),
      content(other.content),
      canvas(other.canvas),
      score(other.score) {}

void ExamView::RemapReferences(const engine::CloneMap& map) {
  map.Remap(res);
  map.Remap(quit);
  map.Remap(titleText);
  map.Remap(scoreText);
  map.Remap(userName);
  map.Remap(schoolName);
  map.Remap(viewport);
  map.Remap(content);
  map.Remap(canvas);
}

void ExamView::Awake() {
  if (quit) quit->OnClick().AddListener([this] { BackToMenu(); });
  if (res) res->OnClick().AddListener([this] { Restart(); });
  ShowTitle();
}

void ExamView::ShowTitle() {
  const StateController* state = StateController::Instance();
  // Without a state controller the title falls back to practice.
  if (titleText)
    titleText->SetText(state != nullptr && state->CurrentStateIsExam() ? kExamTitle : kPracticeTitle);
}

void ExamView::Show(const std::string& document) {
  // The cached screen serves practice and exam runs alike; a title kept from the first
  // show would name the wrong mode.
  ShowTitle();
  const SessionHooks& hooks = SessionHooks::Current();
  if (viewport) viewport->SetText(document);
  // A negative residue is clamped: -15 shows as 0.
  if (scoreText) scoreText->SetText(std::to_string(std::max(0, hooks.Subject3ScoreResidue())));
  const StateController* state = StateController::Instance();
  if (schoolName) schoolName->SetText(state != nullptr ? state->CurrentStateSchoolName() : std::string());
  if (userName) {
    const auto preference = FlowDataManager::Instance().GetCurrentPreference();
    // An empty text is written when no name is known, so the name from an earlier show does not
    // stay.
    userName->SetText(preference && preference->userName ? *preference->userName : std::string());
  }
  if (!content) return;
  // The rows are copied out first, so the loop does not walk the live child list while its rows
  // are being destroyed.
  const std::vector<engine::Transform*> old_rows(content->Children().begin(), content->Children().end());
  for (engine::Transform* row : old_rows) engine::Object::Destroy(&row->Owner());
  int index = 0;
  float row_height = 0.0f;
  for (const TaskGroupAll& item : hooks.Subject3Groups()) {
    engine::SceneObject* row = AssetLoadManager::Instance().LoadCard(
        kRowTemplate, UIPanelManager::kTemplateFolder, content.Get(), false);
    // A row that fails to load ends the list; index then counts just the rows placed, and FitRows
    // gets that number.
    if (row == nullptr) break;
    if (auto* element = row->GetComponent<Element>()) element->Show(item.name, item.isComplete);
    engine::RectTransform& rect = engine::RectTransform::Ensure(*row);
    HudWidgets::PlaceRow(rect, index++);
    row_height = rect.SizeDelta().y;
  }
  // A route has more items than the view holds: the list scrolls.
  HudWidgets::FitRows(*content, index, row_height);
}

void ExamView::Restart() {
  SettlementViews::RestartCurrentSubject();
  Owner().SetActive(false);
  SettlementViews::HideScreen(*this);
}

void ExamView::BackToMenu() {
  SettlementViews::LeaveSession(*this);
  Owner().SetActive(false);
}
