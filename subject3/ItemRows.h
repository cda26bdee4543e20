#pragma once

#include <initializer_list>
#include <string>
#include <vector>

struct RoadEditSubject;
class Subject3ActionNormal;
struct RoadEditUnitInfo;
class S3MissionInfo;

/// How the road-test items read their settings rows into checklist rows. A missing row (a
/// group shorter than the item's sub-checks) reads as an inactive row without text, marks
/// or speech, so every row index stays inside the lists.
class ItemRows {
 public:
  /// Row index of the group, or none (no group, index outside the rows, empty slot).
  [[nodiscard]] static const RoadEditUnitInfo* At(const RoadEditSubject* group, int index);
  /// The row switches its sub-check on (m_Number0 of 1 or more); false for a missing row.
  [[nodiscard]] static bool On(const RoadEditUnitInfo* row);
  /// Speech text of the row's tip id; empty for a missing row.
  [[nodiscard]] static std::string TipText(const RoadEditUnitInfo* row);
  /// Appends one checklist row: text and tip speech id from m_TipSpeech, error text, error
  /// speech id and marks from m_ErrSpeech and m_DeductMarks.
  static void Add(S3MissionInfo& info, const RoadEditUnitInfo* row, bool active);
  /// The same with the error text and marks given (no error speech id).
  static void AddWithError(S3MissionInfo& info, const RoadEditUnitInfo* row, bool active,
                           const std::string& error, int marks);
  /// Rows among the first count that never count on the checklist: those added inactive
  /// (or missing) and the given skipped rows, each once. Items take their skipped count
  /// from this, so that early completion sees exactly the active rows.
  [[nodiscard]] static int Skipped(const S3MissionInfo& info, int count,
                                   std::initializer_list<int> skipped_rows);

  /// Sub-check index of item decided (passed or failed, or outside the states). With
  /// touch, a decided current checklist row is marked first, as the item base does; unlike
  /// the base it also answers from the state alone when the item has no checklist.
  [[nodiscard]] static bool Done(Subject3ActionNormal& item, int index, bool touch);
  /// The error texts "{text}  -{marks}" of states (not passed; only failed ones with
  /// only_failed) with the rows' texts and marks; marks gets their total. Reads only, so
  /// items build their lists from an adjusted copy of their states and stay pure.
  [[nodiscard]] static std::vector<std::string> ErrorList(const S3MissionInfo* info,
                                                          const std::vector<float>& states, bool only_failed,
                                                          int& marks);
};
