/*
 * Replaces a file only when its content differs, going through a ".part" file beside it so that
 * readers do not meet a half-written one.
 */
#include "tools/content-builder/OutputFile.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/base/Log.h"

namespace fs = std::filesystem;

bool OutputFile::WriteIfChanged(const fs::path& file, std::string_view text) {
  {
    // The inner scope closes the reader before the file is replaced.
    std::ifstream in(file, std::ios::binary);
    if (in) {
      const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == text) return true;
    }
  }
  std::error_code error;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  // In the same folder as the target, so the rename stays within one file system.
  const fs::path partial = file.string() + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
      engine::Log::Error("cannot write " + partial.string());
      return false;
    }
  }
  fs::rename(partial, file, error);
  if (error) {
    engine::Log::Error("cannot replace " + file.string() + ": " + error.message());
    return false;
  }
  return true;
}
