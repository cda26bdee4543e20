#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "persistence/serialization/MemberReader.h"

/// How old teaching records carried their prompts, for the record readers of old files.
class LegacySpeech {
 public:
  /// Teaching files after this version store prompts as speech ids.
  static constexpr std::int64_t kSpeechIdVersion = 20210318;
  /// Distance options switched to speech ids after this version.
  static constexpr std::int64_t kDistanceOptionIdVersion = 20210403;
  /// Steps store `reset_to_step` after this version.
  static constexpr std::int64_t kResetToStepVersion = 20210802;

  /// The prompt of a record being read: the int member `id_member` when the teaching file is
  /// newer than `gate`; otherwise the old text member `text_member`, registered under the
  /// next free speech id with `description` (0 for an empty text).
  [[nodiscard]] static std::int32_t Read(const MemberReader& members, std::string_view id_member,
                                         std::string_view text_member, const std::string& description,
                                         std::int64_t gate = kSpeechIdVersion);
  /// Registers an old inline text under the next free id; 0 for an empty text.
  [[nodiscard]] static std::int32_t Register(const std::string& text, const std::string& description);
};
