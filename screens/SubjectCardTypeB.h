#pragma once

#include "screens/SubjectCard.h"

namespace engine {
class SceneObject;
}

/// A mode card of layout B; it differs from the other kind only in its layout.
class SubjectCardTypeB : public SubjectCard {
 public:
  SubjectCardTypeB() = default;
  SubjectCardTypeB(const SubjectCardTypeB& other) = default;

  void Show(const Entry& entry) override;

  /// The row template of the group list, "UIPrefab/SubjectCardTypeB".
  static constexpr const char* kRowName = "SubjectCardTypeB";
  static void RegisterTemplate();
  /// A card with its button and name; also used for the cards placed in the menus.
  static void BuildTemplate(engine::SceneObject& root);
};
