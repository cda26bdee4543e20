/*
 * Turns JSON values into engine values, refusing whatever does not match exactly instead of
 * coercing it. Each Read checks the JSON type, converts into locals and assigns the result last.
 * Vectors, array colours and quaternions go through ReadFloats, which calls the float Read per
 * element, so one range rule covers them all.
 */
#include "platform/bundle/BundleJson.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool BundleJson::Read(const Json& value, float& out) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  // The range is tested while the number is still a double, because casting one beyond float's
  // range is undefined. 1e39 is refused here.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(number);
  return true;
}

bool BundleJson::Read(const Json& value, int& out) {
  // Unsigned values must be tested first: is_number_integer is true for them too, and reading
  // 18446744073709551615 as int64 would turn it into -1. A number stored as floating point, such
  // as 3.0, matches neither branch and is refused.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(number);
    return true;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(number);
    return true;
  }
  return false;
}

bool BundleJson::Read(const Json& value, bool& out) {
  if (!value.is_boolean()) return false;
  out = value.get<bool>();
  return true;
}

bool BundleJson::Read(const Json& value, std::string& out) {
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

// The count must not exceed 4, the size of the local buffer. Copying only after every element has
// passed keeps [1, 2, "x"] from leaving a half-written result.
bool BundleJson::ReadFloats(const Json& value, float* out, std::size_t count) {
  if (!value.is_array() || value.size() != count) return false;
  float read[4] = {};
  for (std::size_t i = 0; i < count; ++i) {
    if (!Read(value[i], read[i])) return false;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = read[i];
  return true;
}

bool BundleJson::Read(const Json& value, Vector2& out) {
  float v[2];
  if (!ReadFloats(value, v, 2)) return false;
  out = Vector2(v[0], v[1]);
  return true;
}

bool BundleJson::Read(const Json& value, Vector3& out) {
  float v[3];
  if (!ReadFloats(value, v, 3)) return false;
  out = Vector3(v[0], v[1], v[2]);
  return true;
}

bool BundleJson::Read(const Json& value, Vector4& out) {
  float v[4];
  if (!ReadFloats(value, v, 4)) return false;
  out = Vector4(v[0], v[1], v[2], v[3]);
  return true;
}

bool BundleJson::Read(const Json& value, Color& out) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The length check above keeps i + 1 inside the text. "#FF8000" fills three channels with 1,
    // 128/255 (about 0.502) and 0, and leaves alpha at its preset 1.
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
      const int high = HexDigit(text[i]);
      const int low = HexDigit(text[i + 1]);
      if (high < 0 || low < 0) return false;
      channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
  }
  // A three-element array keeps the preset alpha of 1; anything else must be an array of exactly
  // four numbers. Channels are not clamped to 0..1.
  float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  if (!(value.is_array() && value.size() == 3 ? ReadFloats(value, v, 3) : ReadFloats(value, v, 4)))
    return false;
  out = Color(v[0], v[1], v[2], v[3]);
  return true;
}

bool BundleJson::Read(const Json& value, Quaternion& out) {
  float v[4];
  if (!ReadFloats(value, v, 4)) return false;
  // Squares are summed as doubles, since a component of 1e30 would overflow a float when squared.
  // [0, 0, 0, 2] has length 2 and becomes (0, 0, 0, 1).
  const double length =
      std::sqrt(double{v[0]} * v[0] + double{v[1]} * v[1] + double{v[2]} * v[2] + double{v[3]} * v[3]);
  if (!(length > 1e-6)) return false;
  out = Quaternion(static_cast<float>(v[0] / length), static_cast<float>(v[1] / length),
                   static_cast<float>(v[2] / length), static_cast<float>(v[3] / length));
  return true;
}

std::string BundleJson::Describe(const Json& value) {
  constexpr std::size_t kMaxShown = 80;
  // The replace handler substitutes invalid UTF-8, where the default one would throw while a log
  // line is being built.
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kMaxShown) text = text.substr(0, kMaxShown) + "...";
  return text;
}

}  // namespace engine
