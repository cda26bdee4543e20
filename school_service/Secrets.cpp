#include "school_service/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <vector>

namespace school {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr std::size_t kTokenBytes = 32;
// Far above any cost we set, low enough that a forged stored text cannot stall a request.
constexpr int kMaxIterations = 10000000;

std::string Hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0f];
  }
  return text;
}

std::optional<std::vector<unsigned char>> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> bytes(text.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned value = 0;
    const char* first = text.data() + 2 * i;
    const auto [end, error] = std::from_chars(first, first + 2, value, 16);
    if (error != std::errc() || end != first + 2) return std::nullopt;
    bytes[i] = static_cast<unsigned char>(value);
  }
  return bytes;
}

bool Derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations,
            std::array<unsigned char, kHashBytes>& out) {
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                           static_cast<int>(salt.size()), iterations, EVP_sha256(),
                           static_cast<int>(out.size()), out.data()) == 1;
}

/// The next '$'-separated field of text; text keeps the rest.
std::string_view NextField(std::string_view& text) {
  const std::size_t mark = text.find('$');
  const std::string_view field = text.substr(0, mark);
  text = mark == std::string_view::npos ? std::string_view() : text.substr(mark + 1);
  return field;
}

}  // namespace

std::optional<std::string> Secrets::HashPassword(std::string_view password, int iterations) {
  std::vector<unsigned char> salt(kSaltBytes);
  if (iterations < 1 || iterations > kMaxIterations ||
      RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
    return std::nullopt;
  std::array<unsigned char, kHashBytes> hash{};
  if (!Derive(password, salt, iterations, hash)) return std::nullopt;
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + Hex(salt.data(), salt.size()) + "$" +
         Hex(hash.data(), hash.size());
}

bool Secrets::VerifyPassword(std::string_view password, std::string_view stored) {
  if (NextField(stored) != kScheme) return false;
  const std::string_view count = NextField(stored);
  int iterations = 0;
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), iterations);
  if (error != std::errc() || end != count.data() + count.size() || iterations < 1 ||
      iterations > kMaxIterations)
    return false;
  const auto salt = FromHex(NextField(stored));
  const auto expected = FromHex(NextField(stored));
  if (!salt || salt->empty() || !expected || expected->size() != kHashBytes || !stored.empty()) return false;
  std::array<unsigned char, kHashBytes> hash{};
  if (!Derive(password, *salt, iterations, hash)) return false;
  return CRYPTO_memcmp(hash.data(), expected->data(), kHashBytes) == 0;
}

std::optional<std::string> Secrets::NewToken() {
  std::array<unsigned char, kTokenBytes> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::nullopt;
  return Hex(bytes.data(), bytes.size());
}

std::string Secrets::Digest(std::string_view text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) return {};
  return Hex(digest.data(), length);
}

}  // namespace school
