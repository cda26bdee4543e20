#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/archive/ZipCentralDirectory.h"
#include "platform/archive/ZipResult.h"

namespace engine {

/// Checks a WinZip AES entry (AE-1 or AE-2) as it is stored: salt, two-byte password
/// verifier, encrypted data and the ten-byte HMAC-SHA1 of that data, keyed by PBKDF2-HMAC-SHA1
/// (1000 rounds) of the password. The archive library of some systems accepts entries whose
/// code does not match, so no AES entry is extracted before this check has passed.
class ZipAesAuthenticator {
 public:
  ZipAesAuthenticator() = delete;

  /// kSuccess when the entry is intact and the password is the one it was made with;
  /// kWrongPassword when the verifier differs; kCorrupt when the data or its code was
  /// changed, or the entry is too short; kCancelled when `cancel` was set meanwhile.
  /// `key_bits` is 128, 192 or 256.
  [[nodiscard]] static ZipResult Verify(const ZipCentralDirectory& directory,
                                        const ZipCentralDirectory::Record& record, int key_bits,
                                        const std::string& password, const std::atomic<bool>& cancel,
                                        std::string* reason);
};

}  // namespace engine
