/*
 * Fills a result screen with a name and a list of rows, and wires its two buttons. Awake connects
 * them to Restart and BackToMenu, which leave the session work to SettlementViews and deactivate
 * the panel's object. Show may be called repeatedly, because sp remembers the rows it made and the
 * next call destroys them first.
 */
#include "hud/AccountsPanel.h"

#include "app/framework/AssetLoadManager.h"
#include "app/framework/UIPanelManager.h"
#include "hud/ErrorScoreInfo.h"
#include "hud/HudWidgets.h"
#include "hud/SettlementPanel.h"
#include "hud/SettlementViews.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The rows in sp are left out: they belong to the panel that made them, and a copy holding them
// would destroy them in its first Show.
AccountsPanel::AccountsPanel(const AccountsPanel& other)
    : Behaviour(other),
      subjectName(other.subjectName),
      content(other.content),
      res(other.res),
      quit(other.quit),
      canvas(other.canvas) {}

void AccountsPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(subjectName);
  map.Remap(content);
  map.Remap(res);
  map.Remap(quit);
  map.Remap(canvas);
}

void AccountsPanel::Awake() {
  if (res) res->OnClick().AddListener([this] { Restart(); });
  if (quit) quit->OnClick().AddListener([this] { BackToMenu(); });
}

void AccountsPanel::Show(const std::string& name, const std::vector<ErrorScore>* errors,
                         engine::RectTransform* canvas_rect) {
  if (subjectName) subjectName->SetText(name);
  canvas = canvas_rect;
  for (const engine::Ref<engine::SceneObject>& row : sp) {
    if (row) engine::Object::Destroy(row.Get());
  }
  sp.clear();
  // Tested only after the old rows are gone, so a panel without content still drops them.
  if (!content) return;
  float row_height = 0.0f;
  if (errors != nullptr) {
    for (const ErrorScore& entry : *errors) {
      engine::SceneObject* row = AssetLoadManager::Instance().LoadCard(
          kRowTemplate, UIPanelManager::kTemplateFolder, content.Get(), false);
      if (row == nullptr) break;
      if (auto* info = row->GetComponent<ErrorScoreInfo>()) info->Show(entry.error, entry.score);
      engine::RectTransform& rect = engine::RectTransform::Ensure(*row);
      // The size before the append is the row's index, so the first row is placed at 0.
      HudWidgets::PlaceRow(rect, static_cast<int>(sp.size()));
      row_height = rect.SizeDelta().y;
      sp.emplace_back(row);
    }
  }
  // Many mistakes make a list longer than the view: it scrolls.
  HudWidgets::FitRows(*content, static_cast<int>(sp.size()), row_height);
}

void AccountsPanel::Restart() {
  SettlementViews::RestartCurrentSubject();
  Owner().SetActive(false);
  SettlementViews::HideScreen(*this);
}

void AccountsPanel::BackToMenu() {
  SettlementViews::LeaveSession(*this);
  Owner().SetActive(false);
}
