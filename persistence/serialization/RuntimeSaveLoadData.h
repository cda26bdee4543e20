#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/serialization/BinarySerializer.h"
#include "persistence/serialization/VersionHeader.h"
#include "platform/base/Log.h"

/// Reading of whole data files (optional version header, then the Base64 body) and the
/// process-wide version bookkeeping that the readers of old records consult. The scene
/// loader builds on it; `RuntimeSaveLoad` joins both halves under one name.
class RuntimeSaveLoadData {
 public:
  /// Version of the data file being (or last) read by `LoadDataFromFile`; -1 when unknown.
  /// Signed comparisons: -1 counts as older than every dated version.
  static inline std::int64_t TeachVersion = -1;
  /// Version of the scene file being read; -1 when unknown.
  static inline std::int64_t SceneVersion = -1;

  /// Reads a whole data file. A missing file gives none and changes nothing; otherwise
  /// `TeachVersion` becomes the header's version (-1 without header), "Last Saved Without
  /// Version" or "Last Saved Teach Version = N" is logged, and the body is decoded as by
  /// `BinarySerializer::DeserializeFromString`. A malformed header is an error result.
  template <class T>
  [[nodiscard]] static DataResult<Held<T>> LoadDataFromFile(const std::filesystem::path& path,
                                                            const std::optional<SurrogateSet>& extra = {}) {
    if (!Exists(path)) return DataResult<Held<T>>::None();
    TeachVersion = -1;
    const std::optional<std::string> text = ReadAllText(path);
    if (!text) return DataResult<Held<T>>::None();
    const DataResult<VersionHeader::Parts> header = VersionHeader::Split(*text);
    if (header.IsError()) return DataResult<Held<T>>::Error(header.ErrorMessage());
    if (header.Get().has_header) {
      TeachVersion = header.Get().version;
      engine::Log::Info("Last Saved Teach Version = " + std::to_string(TeachVersion));
    } else {
      engine::Log::Info("Last Saved Without Version");
    }
    return BinarySerializer::DeserializeFromString<T>(header.Get().body, extra);
  }

  /// The same as `BinarySerializer::DeserializeFromString`: the text has no header.
  template <class T>
  [[nodiscard]] static DataResult<Held<T>> LoadDataFromText(std::string_view text,
                                                            const std::optional<SurrogateSet>& extra = {}) {
    return BinarySerializer::DeserializeFromString<T>(text, extra);
  }

  /// Sets `SceneVersion` from the text's header, if it has one, and gives the body; a text
  /// without header passes unchanged. An error for a malformed header.
  [[nodiscard]] static DataResult<std::string> StripVersionHeader(std::string_view text);

  /// A data file's whole text without its byte-order mark; none (logged) when it cannot be
  /// read or is larger than the "persistence.max_data_file_mb" setting (default 256).
  [[nodiscard]] static std::optional<std::string> ReadAllText(const std::filesystem::path& path);

 private:
  static bool Exists(const std::filesystem::path& path);
};
