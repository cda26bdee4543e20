#pragma once

#include <filesystem>
#include <string_view>

/// Writing the builder's outputs.
class OutputFile {
 public:
  /// Writes text to file (creating its folders) unless the file already holds exactly that
  /// text, so that what depends on it is not rebuilt. False, logged, when it cannot be written.
  [[nodiscard]] static bool WriteIfChanged(const std::filesystem::path& file, std::string_view text);
};
