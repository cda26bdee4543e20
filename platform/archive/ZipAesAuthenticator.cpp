#include "platform/archive/ZipAesAuthenticator.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr int kRounds = 1000;
constexpr std::size_t kVerifierBytes = 2;
constexpr std::size_t kCodeBytes = 10;
constexpr std::size_t kChunkBytes = 256 * 1024;

struct MacFree {
  void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextFree {
  void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

// Derived keys do not outlive the check.
struct Wipe {
  std::vector<std::uint8_t>& bytes;
  ~Wipe() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

ZipResult Fail(ZipResult code, std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
  return code;
}

}  // namespace

ZipResult ZipAesAuthenticator::Verify(const ZipCentralDirectory& directory,
                                      const ZipCentralDirectory::Record& record, int key_bits,
                                      const std::string& password, const std::atomic<bool>& cancel,
                                      std::string* reason) {
  const std::string entry = "entry \"" + record.name + "\"";
  if (key_bits != 128 && key_bits != 192 && key_bits != 256)
    return Fail(ZipResult::kUnsupported, reason, entry + " uses an unknown AES key size");
  const std::size_t key_bytes = static_cast<std::size_t>(key_bits) / 8;
  const std::size_t salt_bytes = key_bytes / 2;
  const auto data_offset = directory.DataOffset(record);
  if (!data_offset) return Fail(ZipResult::kCorrupt, reason, entry + " has a damaged local header");
  if (record.compressed_size < salt_bytes + kVerifierBytes + kCodeBytes)
    return Fail(ZipResult::kCorrupt, reason, entry + " is too short for an AES entry");
  const std::uint64_t encrypted_bytes = record.compressed_size - salt_bytes - kVerifierBytes - kCodeBytes;

  std::vector<std::uint8_t> head(salt_bytes + kVerifierBytes);
  if (!directory.ReadAt(*data_offset, head))
    return Fail(ZipResult::kCorrupt, reason, entry + " is truncated");
  // Encryption key, authentication key, verifier.
  std::vector<std::uint8_t> keys(2 * key_bytes + kVerifierBytes);
  const Wipe wipe{keys};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), head.data(),
                        static_cast<int>(salt_bytes), kRounds, EVP_sha1(), static_cast<int>(keys.size()),
                        keys.data()) != 1) {
    return Fail(ZipResult::kUnsupported, reason, "cannot derive the AES keys");
  }
  if (!std::equal(keys.end() - kVerifierBytes, keys.end(),
                  head.begin() + static_cast<std::ptrdiff_t>(salt_bytes)))
    return Fail(ZipResult::kWrongPassword, reason, entry + ": wrong password");

  const std::unique_ptr<EVP_MAC, MacFree> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
  const std::unique_ptr<EVP_MAC_CTX, MacContextFree> context(mac ? EVP_MAC_CTX_new(mac.get()) : nullptr);
  char digest[] = "SHA1";
  const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                   OSSL_PARAM_construct_end()};
  if (!context || EVP_MAC_init(context.get(), keys.data() + key_bytes, key_bytes, parameters) != 1)
    return Fail(ZipResult::kUnsupported, reason, "cannot compute HMAC-SHA1");

  std::vector<std::uint8_t> chunk(kChunkBytes);
  std::uint64_t offset = *data_offset + head.size();
  for (std::uint64_t left = encrypted_bytes; left > 0;) {
    if (cancel) return Fail(ZipResult::kCancelled, reason, "cancelled");
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
    const std::span<std::uint8_t> part(chunk.data(), count);
    if (!directory.ReadAt(offset, part)) return Fail(ZipResult::kCorrupt, reason, entry + " is truncated");
    if (EVP_MAC_update(context.get(), part.data(), part.size()) != 1)
      return Fail(ZipResult::kUnsupported, reason, "cannot compute HMAC-SHA1");
    offset += count;
    left -= count;
  }
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> computed{};
  std::size_t computed_bytes = 0;
  std::array<std::uint8_t, kCodeBytes> stored{};
  if (EVP_MAC_final(context.get(), computed.data(), &computed_bytes, computed.size()) != 1 ||
      computed_bytes < kCodeBytes) {
    return Fail(ZipResult::kUnsupported, reason, "cannot compute HMAC-SHA1");
  }
  if (!directory.ReadAt(offset, stored)) return Fail(ZipResult::kCorrupt, reason, entry + " is truncated");
  if (CRYPTO_memcmp(computed.data(), stored.data(), kCodeBytes) != 0)
    return Fail(ZipResult::kCorrupt, reason, entry + " failed its authentication check (damaged or altered)");
  return ZipResult::kSuccess;
}

}  // namespace engine
