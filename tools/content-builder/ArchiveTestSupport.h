#pragma once

// Test support: unpacks an archive with the application's own extractor.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/services/DecompressZIP.h"

namespace schooltest {

/// Extracts archive into folder and waits for the worker; its result code (1 done, 0 if it
/// did not finish within about 30 s).
inline int ExtractArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                          const std::string& password) {
  DecompressZIP zip;
  zip.DecompressFile(archive, folder, password);
  int result = 0;
  for (int i = 0; i < 6000 && result == 0; ++i) {
    static_cast<void>(zip.GetProgressResult(result));
    if (result == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return result;
}

}  // namespace schooltest
