/*
 * Verify and Decrypt both run Process and differ only in whether a sink is passed. Process finds
 * the stored bytes through the ZipCentralDirectory, reads the salt and verifier, lets DeriveKeys
 * turn the password into one run of key bytes, and stops early if the verifier differs. The
 * encrypted data then goes chunk by chunk through the HMAC, then through CounterStream and on to
 * the sink, and the stored code is compared last. No state outlives a call.
 */
#include "platform/archive/ZipAesAuthenticator.h"

// The plain SHA-1 state (deprecated since OpenSSL 3 in favour of EVP digests, which cost an
// allocation per copy) keeps the key derivation fast; see DeriveKeys.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace engine {
namespace {

// The first HMAC of an output block counts as one of these, so the loop in DeriveKeys starts at
// round 1 and adds 999 more.
constexpr int kRounds = 1000;
constexpr std::size_t kVerifierBytes = 2;
// HMAC-SHA1 yields 20 bytes, of which the entry stores only the first ten.
constexpr std::size_t kCodeBytes = 10;
constexpr std::size_t kBlockBytes = 16;
// A whole number of cipher blocks, so that the counter runs on across chunks.
constexpr std::size_t kChunkBytes = 256 * 1024;
// CounterStream::Apply drops the unused rest of its last key stream block, so a chunk that ended
// inside a block would put all later chunks out of step.
static_assert(kChunkBytes % kBlockBytes == 0);

struct MacFree {
  void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextFree {
  void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Derived keys do not outlive the entry.
struct Wipe {
  // Held by reference, so a Wipe is declared after its vector: destruction runs in reverse order
  // and clears the bytes while the vector still owns them.
  std::vector<std::uint8_t>& bytes;
  ~Wipe() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// PBKDF2-HMAC-SHA1 with the key's inner and outer pads hashed once and their states copied for
// each of the 2 x 1000 digests of every output block. OpenSSL's own PKCS5_PBKDF2_HMAC (and its
// EVP digests, which allocate on every copy) set each round up anew; that made the derivation
// most of an extraction's time, so this one uses the plain SHA-1 state, copied by value.
bool DeriveKeys(const std::string& password, std::span<const std::uint8_t> salt,
                std::span<std::uint8_t> out) {
  constexpr std::size_t kPadBytes = SHA_CBLOCK;
  constexpr std::size_t kDigestBytes = SHA_DIGEST_LENGTH;
  std::vector<std::uint8_t> key(kPadBytes, 0);
  const Wipe wipe_key{key};
  // HMAC's rule for keys: up to 64 bytes are used as they are and padded with zeros, while a
  // longer password is replaced by its 20-byte SHA-1 digest, followed by 44 zeros.
  if (password.size() > kPadBytes) {
    SHA1(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key.data());
  } else {
    std::copy(password.begin(), password.end(), key.begin());
  }
  SHA_CTX inner;
  SHA_CTX outer;
  for (std::uint8_t& byte : key) byte ^= 0x36;
  if (SHA1_Init(&inner) != 1 || SHA1_Update(&inner, key.data(), kPadBytes) != 1) return false;
  // Takes the inner pad off and puts the outer one on in a single step. A key byte 0x41 is 0x77
  // after the first loop and 0x1d here, which equals 0x41 ^ 0x5c.
  for (std::uint8_t& byte : key) byte ^= 0x36 ^ 0x5c;
  if (SHA1_Init(&outer) != 1 || SHA1_Update(&outer, key.data(), kPadBytes) != 1) return false;

  std::vector<std::uint8_t> digest(kDigestBytes);
  std::vector<std::uint8_t> block(kDigestBytes);
  const Wipe wipe_digest{digest};
  const Wipe wipe_block{block};
  SHA_CTX work;
  // One round: HMAC(password, first + second) into `digest`.
  const auto hmac = [&](std::span<const std::uint8_t> first, std::span<const std::uint8_t> second) {
    work = inner;
    // Both inputs are absorbed before SHA1_Final writes `digest`, so the round loop may pass
    // `digest` itself as `first`.
    if (SHA1_Update(&work, first.data(), first.size()) != 1 ||
        (!second.empty() && SHA1_Update(&work, second.data(), second.size()) != 1) ||
        SHA1_Final(digest.data(), &work) != 1)
      return false;
    work = outer;
    return SHA1_Update(&work, digest.data(), kDigestBytes) == 1 && SHA1_Final(digest.data(), &work) == 1;
  };
  bool ok = true;
  // Each pass yields 20 bytes of output, and the last one is cut to fit. AES-256 needs 32 + 32 + 2
  // = 66 bytes, so four blocks give 20, 20, 20 and 6.
  for (std::size_t done = 0, index = 1; ok && done < out.size(); ++index) {
    // The block number follows the salt in big-endian order and starts at 1, so the first block
    // hashes the salt and 00 00 00 01.
    const std::array<std::uint8_t, 4> counter{
        static_cast<std::uint8_t>(index >> 24), static_cast<std::uint8_t>(index >> 16),
        static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
    ok = hmac(salt, counter);
    std::copy(digest.begin(), digest.end(), block.begin());
    // Each round hashes the previous round's digest, and the block is the XOR of all of them. If a
    // digest fails, the loops end and `out` holds nothing usable, which the false result tells the
    // caller.
    for (int round = 1; ok && round < kRounds; ++round) {
      ok = hmac(digest, {});
      for (std::size_t i = 0; i < kDigestBytes; ++i) block[i] ^= digest[i];
    }
    const std::size_t take = std::min(kDigestBytes, out.size() - done);
    std::copy_n(block.begin(), take, out.begin() + static_cast<std::ptrdiff_t>(done));
    done += take;
  }
  OPENSSL_cleanse(&inner, sizeof inner);
  OPENSSL_cleanse(&outer, sizeof outer);
  OPENSSL_cleanse(&work, sizeof work);
  return ok;
}

ZipResult Fail(ZipResult code, std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
  return code;
}

// ECB serves only as the bare block function that CounterStream feeds with counters. The default
// case stands for 32 bytes, since Process has already turned away sizes other than 16, 24 and 32.
const EVP_CIPHER* BlockCipher(std::size_t key_bytes) {
  switch (key_bytes) {
    case 16:
      return EVP_aes_128_ecb();
    case 24:
      return EVP_aes_192_ecb();
    default:
      return EVP_aes_256_ecb();
  }
}

// WinZip's counter mode: a 128-bit little-endian counter starting at 1, each value encrypted
// into the key stream (OpenSSL's own counter mode counts big-endian).
class CounterStream {
 public:
  // Sets up encryption although entries are decrypted: the key stream is XORed onto the data,
  // which undoes itself. This must succeed before Apply is called.
  bool Init(const std::uint8_t* key, std::size_t key_bytes) {
    context_.reset(EVP_CIPHER_CTX_new());
    return context_ &&
           EVP_EncryptInit_ex(context_.get(), BlockCipher(key_bytes), nullptr, key, nullptr) == 1 &&
           EVP_CIPHER_CTX_set_padding(context_.get(), 0) == 1;
  }

  // Works in place and rounds up to whole blocks: 20 bytes use two counters and 32 bytes of key
  // stream, of which 12 are dropped. Only the last call for an entry may therefore have a length
  // that is not a multiple of 16.
  bool Apply(std::span<std::uint8_t> data) {
    const std::size_t blocks = (data.size() + kBlockBytes - 1) / kBlockBytes;
    counters_.resize(blocks * kBlockBytes);
    stream_.resize(counters_.size());
    for (std::size_t block = 0; block < blocks; ++block) {
      // Counts up before use, so the zeroed array gives 1 for the first block. The loop moves to
      // the next byte only when the current one wrapped to 0: ff 00 becomes 00 01.
      for (std::size_t i = 0; i < kBlockBytes && ++counter_[i] == 0; ++i) {
      }
      std::copy(counter_.begin(), counter_.end(),
                counters_.begin() + static_cast<std::ptrdiff_t>(block * kBlockBytes));
    }
    int produced = 0;
    if (EVP_EncryptUpdate(context_.get(), stream_.data(), &produced, counters_.data(),
                          static_cast<int>(counters_.size())) != 1 ||
        static_cast<std::size_t>(produced) != counters_.size()) {
      return false;
    }
    for (std::size_t i = 0; i < data.size(); ++i) data[i] ^= stream_[i];
    return true;
  }

  ~CounterStream() { OPENSSL_cleanse(stream_.data(), stream_.size()); }

 private:
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context_;
  std::array<std::uint8_t, kBlockBytes> counter_{};
  std::vector<std::uint8_t> counters_;
  std::vector<std::uint8_t> stream_;
};

// Verify and Decrypt in one: without a sink nothing is decrypted.
ZipResult Process(const ZipCentralDirectory& directory, const ZipCentralDirectory::Record& record,
                  int key_bits, const std::string& password, const ZipAesAuthenticator::Sink* sink,
                  const std::atomic<bool>& cancel, std::string* reason) {
  const std::string entry = "entry \"" + record.name + "\"";
  // Checked first because the salt length and the cipher both follow from it, and BlockCipher
  // would take an odd size for AES-256.
  if (key_bits != 128 && key_bits != 192 && key_bits != 256)
    return Fail(ZipResult::kUnsupported, reason, entry + " uses an unknown AES key size");
  const std::size_t key_bytes = static_cast<std::size_t>(key_bits) / 8;
  const std::size_t salt_bytes = key_bytes / 2;
  const auto data_offset = directory.DataOffset(record);
  if (!data_offset) return Fail(ZipResult::kCorrupt, reason, entry + " has a damaged local header");
  // Keeps the unsigned subtraction below from wrapping. With AES-256 the least is 16 + 2 + 10 = 28
  // bytes; an entry of just that size has no encrypted data, but its code is still checked.
  if (record.compressed_size < salt_bytes + kVerifierBytes + kCodeBytes)
    return Fail(ZipResult::kCorrupt, reason, entry + " is too short for an AES entry");
  const std::uint64_t encrypted_bytes = record.compressed_size - salt_bytes - kVerifierBytes - kCodeBytes;

  std::vector<std::uint8_t> head(salt_bytes + kVerifierBytes);
  if (!directory.ReadAt(*data_offset, head))
    return Fail(ZipResult::kCorrupt, reason, entry + " is truncated");
  // Encryption key, authentication key, verifier.
  std::vector<std::uint8_t> keys(2 * key_bytes + kVerifierBytes);
  const Wipe wipe{keys};
  if (!DeriveKeys(password, std::span<const std::uint8_t>(head.data(), salt_bytes), keys))
    return Fail(ZipResult::kUnsupported, reason, "cannot derive the AES keys");
  // Two bytes let about one wrong password in 65,536 through. Such a password fails at the final
  // code instead and is then reported as kCorrupt.
  if (!std::equal(keys.end() - kVerifierBytes, keys.end(),
                  head.begin() + static_cast<std::ptrdiff_t>(salt_bytes)))
    return Fail(ZipResult::kWrongPassword, reason, entry + ": wrong password");

  const std::unique_ptr<EVP_MAC, MacFree> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
  const std::unique_ptr<EVP_MAC_CTX, MacContextFree> context(mac ? EVP_MAC_CTX_new(mac.get()) : nullptr);
  // A writable array because the parameter constructor takes a non-const pointer; the length 0
  // passed with it makes OpenSSL measure the string.
  char digest[] = "SHA1";
  const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                   OSSL_PARAM_construct_end()};
  // The authentication key is the second part of `keys`, bytes 32 to 63 for AES-256; the cipher
  // below takes the first part.
  if (!context || EVP_MAC_init(context.get(), keys.data() + key_bytes, key_bytes, parameters) != 1)
    return Fail(ZipResult::kUnsupported, reason, "cannot compute HMAC-SHA1");
  CounterStream stream;
  if (sink && !stream.Init(keys.data(), key_bytes))
    return Fail(ZipResult::kUnsupported, reason, "cannot run AES");

  std::vector<std::uint8_t> chunk(
      static_cast<std::size_t>(std::min<std::uint64_t>(encrypted_bytes, kChunkBytes)));
  std::uint64_t offset = *data_offset + head.size();
  for (std::uint64_t left = encrypted_bytes; left > 0;) {
    if (cancel) return Fail(ZipResult::kCancelled, reason, "cancelled");
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
    const std::span<std::uint8_t> part(chunk.data(), count);
    if (!directory.ReadAt(offset, part)) return Fail(ZipResult::kCorrupt, reason, entry + " is truncated");
    // The code covers the encrypted bytes, so this has to come before Apply, which overwrites
    // `part` with the decrypted ones.
    if (EVP_MAC_update(context.get(), part.data(), part.size()) != 1)
      return Fail(ZipResult::kUnsupported, reason, "cannot compute HMAC-SHA1");
    if (sink) {
      if (!stream.Apply(part)) return Fail(ZipResult::kUnsupported, reason, "cannot run AES");
      // The sink's own result and reason go back to the caller unchanged, and the code at the end
      // is then not compared.
      if (const ZipResult taken = (*sink)(part, reason); taken != ZipResult::kSuccess) return taken;
    }
    offset += count;
    left -= count;
  }
  OPENSSL_cleanse(chunk.data(), chunk.size());
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> computed{};
  std::size_t computed_bytes = 0;
  std::array<std::uint8_t, kCodeBytes> stored{};
  if (EVP_MAC_final(context.get(), computed.data(), &computed_bytes, computed.size()) != 1 ||
      computed_bytes < kCodeBytes) {
    return Fail(ZipResult::kUnsupported, reason, "cannot compute HMAC-SHA1");
  }
  // The loop has moved `offset` past the last encrypted byte, which is where the stored code
  // begins.
  if (!directory.ReadAt(offset, stored)) return Fail(ZipResult::kCorrupt, reason, entry + " is truncated");
  if (CRYPTO_memcmp(computed.data(), stored.data(), kCodeBytes) != 0)
    return Fail(ZipResult::kCorrupt, reason, entry + " failed its authentication check (damaged or altered)");
  return ZipResult::kSuccess;
}

}  // namespace

ZipResult ZipAesAuthenticator::Verify(const ZipCentralDirectory& directory,
                                      const ZipCentralDirectory::Record& record, int key_bits,
                                      const std::string& password, const std::atomic<bool>& cancel,
                                      std::string* reason) {
  return Process(directory, record, key_bits, password, nullptr, cancel, reason);
}

ZipResult ZipAesAuthenticator::Decrypt(const ZipCentralDirectory& directory,
                                       const ZipCentralDirectory::Record& record, int key_bits,
                                       const std::string& password, const Sink& sink,
                                       const std::atomic<bool>& cancel, std::string* reason) {
  // Process uses the pointer only during this call, so the caller's sink need not live any longer.
  return Process(directory, record, key_bits, password, &sink, cancel, reason);
}

}  // namespace engine
