// Fuzz target of our own reader of ZIP directories and of the AES entry check: arbitrary
// bytes as a downloaded archive. Every record must point inside the file.

#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/archive/ZipAesAuthenticator.h"
#include "platform/archive/ZipCentralDirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/zip_directory_fuzz-" + std::to_string(::getpid()) + ".zip";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  std::string reason;
  const auto directory = engine::ZipCentralDirectory::Open(path, 1000, &reason);
  if (!directory) {
    if (reason.empty()) __builtin_trap();
    return 0;
  }
  const std::atomic<bool> cancel{false};
  for (const auto& record : directory->Records()) {
    const auto offset = directory->DataOffset(record);
    if (offset && (*offset > size || record.compressed_size > size - *offset)) __builtin_trap();
    static_cast<void>(engine::ZipAesAuthenticator::Verify(*directory, record, 128, "pw", cancel, &reason));
  }
  return 0;
}
