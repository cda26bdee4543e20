/*
 * Brings the result screen to the front and hands the session's data to one of two views, each
 * under its own root object.
 */
#include "hud/SettlementPanel.h"

#include "hud/AccountsPanel.h"
#include "hud/ExamView.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void SettlementPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(settlemenGroup);
  map.Remap(SettlemenSingle);
  map.Remap(ac);
  map.Remap(ex);
}

// Switches on only its own root and leaves the other view as it was.
void SettlementPanel::SetSettlemenSingle(const std::string& name,
                                         const std::vector<ErrorScore>* errorScores) {
  GetTransform().SetAsLastSibling();
  if (SettlemenSingle) SettlemenSingle->SetActive(true);
  engine::Canvas* ui_canvas = GetThisUICanvas();
  // Stays null without a canvas or with another transform type; Show is still called then.
  engine::RectTransform* canvas_rect =
      ui_canvas != nullptr ? dynamic_cast<engine::RectTransform*>(&ui_canvas->GetTransform()) : nullptr;
  if (ac) ac->Show(name, errorScores, canvas_rect);
}

void SettlementPanel::SetSettlemenGroup(const std::string& document) {
  GetTransform().SetAsLastSibling();
  if (settlemenGroup) settlemenGroup->SetActive(true);
  if (ex) ex->Show(document);
}
