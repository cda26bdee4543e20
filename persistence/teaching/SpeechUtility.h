#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "persistence/teaching/Scenerio.h"
#include "persistence/teaching/TextPair.h"

/// The process-wide registry of prompt texts by speech id. The id space is cut into three
/// ranges (see `Scenerio`), each with a cursor from which new ids are handed out; id 0 means
/// no prompt. Class-wide, main thread only; no operation fails.
class SpeechUtility {
 public:
  static constexpr std::int32_t kTeachNormalFirst = 200001;
  static constexpr std::int32_t kTeachNormalLast = 299999;
  static constexpr std::int32_t kTeachExtraFirst = 300001;
  static constexpr std::int32_t kTeachExtraLast = 399999;
  static constexpr std::int32_t kSceneSharedFirst = 400001;

  /// Whether id lies in usage's range (both ends included); false for unknown usages.
  [[nodiscard]] static bool MatchScenerio(std::int32_t id, Scenerio usage);
  /// Makes usage the current scenario.
  static void MarkSenerio(Scenerio usage);
  /// Makes `TeachNormal` the current scenario.
  static void ResetSenerio();
  [[nodiscard]] static Scenerio CurrentScenerio();
  /// The first unregistered id counting up from the current scenario's cursor; the cursor
  /// does not move.
  [[nodiscard]] static std::int32_t NextSpeechID();
  [[nodiscard]] static bool ContainsSpeech(std::int32_t id);
  /// The registered text; empty for id 0 and unknown ids.
  [[nodiscard]] static std::string GetSpeechById(std::int32_t id);
  /// Registers (text, desc) under id and moves the current cursor to id + 1; a taken id
  /// keeps its text and nothing moves. Returns id. change_guid has no effect.
  static std::int32_t RecordSpeech(std::int32_t id, std::string text, std::string desc,
                                   bool change_guid = false);
  /// Replaces the text of a registered id (its description stays).
  static void ReplaceSpeech(std::int32_t id, std::string text);
  /// Removes a registered id and moves the current cursor to it, so it is handed out next.
  static void RemoveSpeech(std::int32_t id);
  /// Removes (empty speech), replaces (registered id) or registers under a fresh id; gives
  /// the id that now holds the text, or 0.
  static std::int32_t ModifySpeech(std::int32_t id, std::string speech, std::string desc);
  /// false: removes everything and resets the cursors (not the scenario). true: removes
  /// every id below the current `SceneShared` cursor, cursors untouched.
  static void ClearSpeeches(bool teach_speeches_only);

  /// The cursor of a scenario: the next id to try.
  [[nodiscard]] static std::int32_t Cursor(Scenerio usage);
  /// Every registered text, by id (ascending: the enumeration order).
  [[nodiscard]] static const std::map<std::int32_t, TextPair>& global_speeches();

 private:
  static std::int32_t& CursorOf(Scenerio usage);
};
