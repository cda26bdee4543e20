#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/framework/UIPanelBaseView.h"
#include "app/services/SubjectInformation.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class CloneMap;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

/// The group list of a mode card with several entries: one row card per entry, named by
/// its short name. A default-layer panel. Main thread only.
class SubjectAssistant : public UIPanelBaseView {
 public:
  SubjectAssistant() = default;
  SubjectAssistant(const SubjectAssistant& other) = default;

  /// Titles the list cardName and shows one row per entry.
  void Show(const std::string& cardName, const std::vector<std::shared_ptr<SubjectInformation>>& entries);

  static void RegisterTemplate();
  static void BuildTemplate(engine::SceneObject& root);
  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Button> backBit;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::RectTransform> subjectsTab;

 protected:
  void Started() override;
};
