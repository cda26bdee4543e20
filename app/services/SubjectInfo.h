#pragma once

#include "app/framework/SubjectType.h"

class SubjectInformation;

/// The subject type and exam flag of the session being started.
class SubjectInfo {
 public:
  DataType::SubjectType subject_type = DataType::SubjectType::Basics;
  bool isExam = false;

  /// The record of the current session; replaced at every session start.
  static SubjectInfo current;

  /// The record for a card: Subject 2 for a card of subject type 2, Subject 3 for every
  /// other (so the light-use exam runs as Subject 3); exam when the card's `ie` is 1.
  [[nodiscard]] static SubjectInfo ForCard(const SubjectInformation& card);
};

inline SubjectInfo SubjectInfo::current;
