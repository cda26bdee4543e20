#pragma once

#include "platform/core/Ref.h"
#include "screens/SubjectCardCtrl.h"

namespace engine {
class CloneMap;
class RectTransform;
}  // namespace engine
class SubjectCardTypeB;

/// The Subject 3 cards: light-use simulation, basic practice (always hidden), whole-route
/// practice and mock exam.
class Subject3 : public SubjectCardCtrl {
 public:
  Subject3() = default;
  Subject3(const Subject3& other) = default;

  void FlushInstallCard() override;
  [[nodiscard]] SubjectCard* CardFor(int id) const override;
  void RemapReferences(const engine::CloneMap& map) override;
  /// Builds the four cards under parent.
  static Subject3& Build(engine::RectTransform& parent);

  engine::Ref<SubjectCardTypeB> mndg;
  engine::Ref<SubjectCardTypeB> jclx;
  engine::Ref<SubjectCardTypeB> ztlx;
  engine::Ref<SubjectCardTypeB> mnks3;
};
