#pragma once

// Test support: unpacks an archive with the application's own extractor.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/services/DecompressZIP.h"
#include "tests/support/RealtimeWait.h"

namespace schooltest {

/// Extracts archive into folder and waits for the worker; its result code (1 done, 0 if it
/// did not finish within the tests' wait limit).
inline int ExtractArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                          const std::string& password) {
  DecompressZIP zip;
  zip.DecompressFile(archive, folder, password);
  int result = 0;
  EXPECT_TRUE(engine::WaitUntil(
      [&] {
        static_cast<void>(zip.GetProgressResult(result));
        return result != 0;
      },
      [] {}, "the archive's unpacking to end"));
  return result;
}

}  // namespace schooltest
