#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/archive/ZipCentralDirectory.h"
#include "platform/archive/ZipResult.h"

namespace engine {

/// Checks and decrypts a WinZip AES entry (AE-1 or AE-2) as it is stored: salt, two-byte
/// password verifier, encrypted data (AES in counter mode) and the ten-byte HMAC-SHA1 of that
/// data, keyed by PBKDF2-HMAC-SHA1 (1000 rounds) of the password. The keys are derived once
/// per entry and serve both the check and the decryption. The archive library of some systems
/// accepts entries whose code does not match, so AES entries are never read through it.
class ZipAesAuthenticator {
 public:
  ZipAesAuthenticator() = delete;

  /// Takes the decrypted stored bytes (still compressed) in order: kSuccess goes on, any other
  /// result stops the entry with that result, its reason in `reason`.
  using Sink = std::function<ZipResult(std::span<const std::uint8_t> plain, std::string* reason)>;

  /// kSuccess when the entry is intact and the password is the one it was made with;
  /// kWrongPassword when the verifier differs; kCorrupt when the data or its code was
  /// changed, or the entry is too short; kCancelled when `cancel` was set meanwhile.
  /// `key_bits` is 128, 192 or 256.
  [[nodiscard]] static ZipResult Verify(const ZipCentralDirectory& directory,
                                        const ZipCentralDirectory::Record& record, int key_bits,
                                        const std::string& password, const std::atomic<bool>& cancel,
                                        std::string* reason);

  /// As Verify, and hands the decrypted bytes to `sink` on the way. The sink sees the bytes
  /// before the code at the end was compared: whatever it made of them may be used only once
  /// this returned kSuccess.
  [[nodiscard]] static ZipResult Decrypt(const ZipCentralDirectory& directory,
                                         const ZipCentralDirectory::Record& record, int key_bits,
                                         const std::string& password, const Sink& sink,
                                         const std::atomic<bool>& cancel, std::string* reason);
};

}  // namespace engine
