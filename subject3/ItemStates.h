#pragma once

#include <string>

class Subject3ActionNormal;

/// Setting an item's sub-check states together with their checklist rows, shared by the item
/// judges so that each rule (bounds, never reopening a decided check, one report per change)
/// is written once.
class ItemStates {
 public:
  /// The state at index is neither passed nor failed; false outside the array.
  [[nodiscard]] static bool Open(const Subject3ActionNormal& item, int index);
  [[nodiscard]] static float Get(const Subject3ActionNormal& item, int index);
  /// Sets the state without a report; nothing outside the array.
  static void Set(Subject3ActionNormal& item, int index, float value);
  /// Passes index and reports its row passed (ignore_next: the current row stays).
  static void Pass(Subject3ActionNormal& item, int index, bool ignore_next = false);
  /// Fails index and reports its row failed, unless it already failed (a row is charged once).
  static void Fail(Subject3ActionNormal& item, int index, bool ignore_next = false);
  /// Copies a judge's decided state into index, only while index is still open; reports it
  /// when report is set. An open value copies nothing.
  static void CopyDecided(Subject3ActionNormal& item, int index, float value, bool report);
  /// Passes every sub-check whose checklist row is inactive and returns how many there are:
  /// the item's skip count, taken from the row flags so that early completion can fire.
  static int SkipInactive(Subject3ActionNormal& item);
  /// The text of a speech id of the settings; id 0 (none) gives the empty text.
  [[nodiscard]] static std::string SpeechText(int speech_id);
};
