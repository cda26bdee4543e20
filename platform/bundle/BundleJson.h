#pragma once

#include <string>

#include "platform/base/Json.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace engine {

/// Decoding of the field values a bundle stores (see README.md, "Field values"): numbers,
/// bools, strings, vectors as arrays, colours as arrays or "#RRGGBB[AA]", quaternions as
/// [x, y, z, w]. Each Read gives false, leaving out untouched, for a value of another shape,
/// a number out of range or a non-finite number.
class BundleJson {
 public:
  static bool Read(const Json& value, float& out);
  static bool Read(const Json& value, int& out);
  static bool Read(const Json& value, bool& out);
  static bool Read(const Json& value, std::string& out);
  static bool Read(const Json& value, Vector2& out);
  static bool Read(const Json& value, Vector3& out);
  static bool Read(const Json& value, Vector4& out);
  static bool Read(const Json& value, Color& out);
  /// Normalised; a zero quaternion is refused.
  static bool Read(const Json& value, Quaternion& out);

  /// The value as short text for a log line (long values cut).
  [[nodiscard]] static std::string Describe(const Json& value);

 private:
  static bool ReadFloats(const Json& value, float* out, std::size_t count);
};

}  // namespace engine
