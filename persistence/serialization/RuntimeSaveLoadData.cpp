/*
 * Loads a file's text under a size cap and separates a version header from its body, keeping the
 * version in static state.
 */
#include "persistence/serialization/RuntimeSaveLoadData.h"

#include <fstream>
#include <system_error>

#include "platform/base/Settings.h"

DataResult<std::string> RuntimeSaveLoadData::StripVersionHeader(std::string_view text) {
  const DataResult<VersionHeader::Parts> header = VersionHeader::Split(text);
  if (header.IsError()) return DataResult<std::string>::Error(header.ErrorMessage());
  // Without a header, SceneVersion keeps its previous value.
  if (header.Get().has_header) SceneVersion = header.Get().version;
  return DataResult<std::string>::Ok(std::string(header.Get().body));
}

bool RuntimeSaveLoadData::Exists(const std::filesystem::path& path) {
  // With an error_code, a failed status query gives false instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::optional<std::string> RuntimeSaveLoadData::ReadAllText(const std::filesystem::path& path) {
  const auto limit_mb =
      static_cast<std::uintmax_t>(engine::Settings::GetInt("persistence.max_data_file_mb", 256));
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    engine::Log::Warning("Cannot read data file " + path.string() + ": " + error.message());
    return std::nullopt;
  }
  // The default 256 allows 268435456 bytes; a file of exactly that size is still read.
  if (size > limit_mb * 1024 * 1024) {
    engine::Log::Warning("Data file " + path.string() + " is larger than " + std::to_string(limit_mb) +
                         " MB (setting persistence.max_data_file_mb); not read");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  // A file that shrank after being measured fails here, so no zero-padded text is returned.
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
    engine::Log::Warning("Cannot read data file " + path.string());
    return std::nullopt;
  }
  // Drops the three-byte UTF-8 mark so the text starts with its header or body.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}
