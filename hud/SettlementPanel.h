#pragma once

#include <string>
#include <vector>

#include "hud/ErrorScore.h"
#include "hud/SessionPopup.h"
#include "platform/core/Ref.h"

class AccountsPanel;
class ExamView;

namespace engine {
class CloneMap;
class SceneObject;
}  // namespace engine

/// The result screen at the end of a session, with two views: the Subject 2 result (the
/// list of mistakes) and the Subject 3 result (error document, remaining score and one row
/// per test item). From either the learner drives again or goes back to the subject menu.
class SettlementPanel : public SessionPopup {
 public:
  SettlementPanel() { UILayer = UIPanelLayerRelevs::PopupLayer; }
  SettlementPanel(const SettlementPanel& other) = default;

  /// Brings the screen to the front and shows the Subject 2 view with the subject's name
  /// and the session's mistakes (null: the name only).
  void SetSettlemenSingle(const std::string& name, const std::vector<ErrorScore>* errorScores);
  /// Brings the screen to the front and shows the Subject 3 view with the error document.
  void SetSettlemenGroup(const std::string& document);
  /// Hides the whole screen through the panel manager.
  void HideScreen() { HideSelf<SettlementPanel>(); }

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::SceneObject> settlemenGroup;
  engine::Ref<engine::SceneObject> SettlemenSingle;
  engine::Ref<AccountsPanel> ac;
  engine::Ref<ExamView> ex;

 protected:
  void Started() override {}
};
