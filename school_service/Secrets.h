#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace school {

/// Password hashes and access tokens, through OpenSSL. Passwords are kept only as
/// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" with a fresh random 16-byte salt;
/// tokens are 32 random bytes in hexadecimal and are stored only as their SHA-256 digest.
class Secrets {
 public:
  /// PBKDF2-HMAC-SHA256 iterations for new hashes (OWASP's figure for SHA-256).
  static constexpr int kDefaultIterations = 600000;

  /// A salted hash of password; none when the random source or the hash failed.
  [[nodiscard]] static std::optional<std::string> HashPassword(std::string_view password,
                                                               int iterations = kDefaultIterations);
  /// Whether password matches stored (a text of HashPassword); false for any other text.
  /// The comparison takes the same time wherever the hashes differ.
  [[nodiscard]] static bool VerifyPassword(std::string_view password, std::string_view stored);
  /// 64 hexadecimal digits from the system's random source; none when it failed.
  [[nodiscard]] static std::optional<std::string> NewToken();
  /// SHA-256 of text in hexadecimal: what the database keeps of a token.
  [[nodiscard]] static std::string Digest(std::string_view text);
};

}  // namespace school
