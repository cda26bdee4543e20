#pragma once

#include "platform/core/Ref.h"
#include "screens/SubjectCardCtrl.h"

namespace engine {
class CloneMap;
class RectTransform;
}  // namespace engine
class SubjectCardTypeA;
class SubjectCardTypeB;

/// The Subject 2 cards: mock exam, curve driving, right-angle turn, side parking,
/// reversing into a bay and hill start.
class Subject2 : public SubjectCardCtrl {
 public:
  Subject2() = default;
  Subject2(const Subject2& other) = default;

  void FlushInstallCard() override;
  [[nodiscard]] SubjectCard* CardFor(int id) const override;
  void RemapReferences(const engine::CloneMap& map) override;
  /// Builds the six cards under parent.
  static Subject2& Build(engine::RectTransform& parent);

  engine::Ref<SubjectCardTypeB> mnks2;
  engine::Ref<SubjectCardTypeA> qxxs;
  engine::Ref<SubjectCardTypeA> zjzw;
  engine::Ref<SubjectCardTypeA> cftc;
  engine::Ref<SubjectCardTypeA> dcrk;
  engine::Ref<SubjectCardTypeA> pdqb;
};
