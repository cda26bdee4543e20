/*
 * Keeps the prompt texts in one ordered map, next to the current scenario and one cursor per id
 * range. Handing out an id takes two steps: NextSpeechID only searches, and RecordSpeech stores
 * the text and moves the cursor. Recording and removing move the cursor of the current scenario,
 * whatever range the id lies in, so the scenario has to be marked before either call.
 */
#include "persistence/teaching/SpeechUtility.h"

#include <vector>

namespace {

struct Registry {
  Scenerio current = Scenerio::TeachNormal;
  std::int32_t teach_normal = SpeechUtility::kTeachNormalFirst;
  std::int32_t teach_extra = SpeechUtility::kTeachExtraFirst;
  std::int32_t scene_shared = SpeechUtility::kSceneSharedFirst;
  std::map<std::int32_t, TextPair> speeches;
};

// Built on the first call, so the registry is ready even if another global uses it during
// start-up.
Registry& State() {
  static Registry registry;
  return registry;
}

}  // namespace

bool SpeechUtility::MatchScenerio(std::int32_t id, Scenerio usage) {
  switch (usage) {
    case Scenerio::TeachNormal:
      return id >= kTeachNormalFirst && id <= kTeachNormalLast;
    case Scenerio::TeachExtra:
      return id >= kTeachExtraFirst && id <= kTeachExtraLast;
    case Scenerio::SceneShared:
      return id >= kSceneSharedFirst;
  }
  return false;
}

void SpeechUtility::MarkSenerio(Scenerio usage) {
  State().current = usage;
}

void SpeechUtility::ResetSenerio() {
  State().current = Scenerio::TeachNormal;
}

Scenerio SpeechUtility::CurrentScenerio() {
  return State().current;
}

// Gives a reference, so RecordSpeech and RemoveSpeech can assign the cursor through it.
std::int32_t& SpeechUtility::CursorOf(Scenerio usage) {
  // By value: 1 and 2 pick their own cursors, every other value the teaching one.
  switch (static_cast<std::int32_t>(usage)) {
    case 1:
      return State().teach_extra;
    case 2:
      return State().scene_shared;
    default:
      return State().teach_normal;
  }
}

std::int32_t SpeechUtility::Cursor(Scenerio usage) {
  return CursorOf(usage);
}

std::int32_t SpeechUtility::NextSpeechID() {
  std::int32_t id = CursorOf(State().current);
  while (ContainsSpeech(id) && id < INT32_MAX) ++id;
  return id;
}

bool SpeechUtility::ContainsSpeech(std::int32_t id) {
  return State().speeches.contains(id);
}

std::string SpeechUtility::GetSpeechById(std::int32_t id) {
  if (id == 0) return {};
  const auto found = State().speeches.find(id);
  return found == State().speeches.end() ? std::string() : found->second.text1;
}

std::int32_t SpeechUtility::RecordSpeech(std::int32_t id, std::string text, std::string desc, bool) {
  if (ContainsSpeech(id)) return id;
  // At INT32_MAX the cursor stays on the id, because adding 1 would overflow.
  CursorOf(State().current) = id == INT32_MAX ? id : id + 1;
  State().speeches.emplace(id, TextPair(std::move(text), std::move(desc)));
  return id;
}

void SpeechUtility::ReplaceSpeech(std::int32_t id, std::string text) {
  const auto found = State().speeches.find(id);
  if (found != State().speeches.end()) found->second.text1 = std::move(text);
}

void SpeechUtility::RemoveSpeech(std::int32_t id) {
  if (State().speeches.erase(id) == 0) return;
  CursorOf(State().current) = id;
}

std::int32_t SpeechUtility::ModifySpeech(std::int32_t id, std::string speech, std::string desc) {
  if (id != 0 && speech.empty()) {
    RemoveSpeech(id);
    return 0;
  }
  if (id != 0 && ContainsSpeech(id)) {
    ReplaceSpeech(id, std::move(speech));
    return id;
  }
  // Reached for id 0 or an unregistered id. The passed id is dropped and the text goes under the
  // one NextSpeechID finds.
  if (speech.empty()) return 0;
  return RecordSpeech(NextSpeechID(), std::move(speech), std::move(desc));
}

void SpeechUtility::ClearSpeeches(bool teach_speeches_only) {
  Registry& state = State();
  if (!teach_speeches_only) {
    state.speeches.clear();
    state.teach_normal = kTeachNormalFirst;
    state.teach_extra = kTeachExtraFirst;
    state.scene_shared = kSceneSharedFirst;
    return;
  }
  // The ids are collected first because erasing inside the range loop would invalidate its
  // iterator. With the scene cursor at 400003, the scene texts 400001 and 400002 are collected
  // too.
  std::vector<std::int32_t> below;
  for (const auto& [id, text] : state.speeches) {
    if (id < state.scene_shared) below.push_back(id);
  }
  for (const std::int32_t id : below) state.speeches.erase(id);
}

const std::map<std::int32_t, TextPair>& SpeechUtility::global_speeches() {
  return State().speeches;
}
