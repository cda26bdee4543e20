#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "persistence/serialization/BinarySerializer.h"
#include "platform/base/Log.h"
#include "tools/content-builder/OutputFile.h"

/// Writes the package's data files: the envelope's version header and the Base64 body of
/// the object stream, as the readers of scene, teaching and configuration files expect.
class DataFileWriter {
 public:
  /// The version stamped on every file the builder writes.
  static constexpr std::int64_t kVersion = 20220101;

  template <class T>
  [[nodiscard]] static bool Write(const std::filesystem::path& file, const Held<T>& record) {
    const std::optional<std::string> body = BinarySerializer::SerializeToString<T>(record);
    if (!body) {
      engine::Log::Error("cannot encode " + file.string());
      return false;
    }
    return OutputFile::WriteIfChanged(file, Header() + *body);
  }

  /// "Version = 20220101; SaveTime = "
  [[nodiscard]] static std::string Header();
};
