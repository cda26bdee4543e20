#pragma once

#include "screens/SubjectCard.h"

/// A mode card of layout A; it differs from the other kind only in its layout.
class SubjectCardTypeA : public SubjectCard {
 public:
  SubjectCardTypeA() = default;
  SubjectCardTypeA(const SubjectCardTypeA& other) = default;

  void Show(const Entry& entry) override;
};
