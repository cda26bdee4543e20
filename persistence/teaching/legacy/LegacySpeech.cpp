/*
 * Decides whether a prompt is read as a stored id or as old text that must first be registered.
 */
#include "persistence/teaching/legacy/LegacySpeech.h"

#include "persistence/serialization/Codec.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/SpeechUtility.h"

std::int32_t LegacySpeech::Read(const MemberReader& members, std::string_view id_member,
                                std::string_view text_member, const std::string& description,
                                std::int64_t gate) {
  // The gate itself still means text: with the default gate, 20210318 reads text_member and
  // 20210319 reads id_member.
  if (RuntimeSaveLoadData::TeachVersion > gate) return members.Get<std::int32_t>(id_member);
  return Register(members.Get<std::string>(text_member), description);
}

std::int32_t LegacySpeech::Register(const std::string& text, const std::string& description) {
  if (text.empty()) return 0;
  return SpeechUtility::RecordSpeech(SpeechUtility::NextSpeechID(), text, description);
}
