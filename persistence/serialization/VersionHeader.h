#pragma once

#include <cstdint>
#include <string_view>

#include "persistence/serialization/DataResult.h"

/// The optional one-line header of a data file: "Version", an "=", a signed decimal version,
/// a ";", then a word whose "=" lies at least 8 characters after the ";", then blanks; the
/// Base64 body follows. Positions count UTF-16 characters, as the editor's text does.
class VersionHeader {
 public:
  struct Parts {
    bool has_header = false;
    /// The header's version; -1 when there is no header or its version text is no number.
    std::int64_t version = -1;
    /// The body: a view into the text given.
    std::string_view body;
  };

  /// Splits a file's text. An error for a header without ";" after its first "=", one that
  /// ends within 7 characters after that ";", or one whose body "=" is followed by nothing but
  /// blanks. A leading byte-order mark is skipped.
  [[nodiscard]] static DataResult<Parts> Split(std::string_view text);
};
