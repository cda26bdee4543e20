/*
 * Converts members of a JSON reply into plain values while collecting misfits in one flag. Each
 * getter looks its key up through Member, returns a default when that gives null, and otherwise
 * converts the value or clears `fits_`. The flag is never set back to true, so a caller can read
 * all members first and ask Fits once at the end.
 */
#include "app/services/ReplyFields.h"

#include <charconv>
#include <cmath>
#include <limits>

ReplyFields::ReplyFields(const engine::Json& value) : value_(value), fits_(value.is_object()) {}

const engine::Json* ReplyFields::Member(std::string_view key) const {
  // Keeps find away from non-objects; the getters then return defaults while `fits_` stays false
  // from the constructor.
  if (!value_.is_object()) return nullptr;
  const auto found = value_.find(std::string(key));
  if (found == value_.end() || found->is_null()) return nullptr;
  return &*found;
}

std::int32_t ReplyFields::Int(std::string_view key) {
  const engine::Json* member = Member(key);
  if (member == nullptr) return 0;
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Unsigned is tested first because is_number_integer is also true for it; 18446744073709551615
  // read as signed would become -1 and pass the range check.
  if (member->is_number_unsigned()) {
    const std::uint64_t number = member->get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(kMax)) return static_cast<std::int32_t>(number);
  } else if (member->is_number_integer()) {
    const std::int64_t number = member->get<std::int64_t>();
    if (number >= kMin && number <= kMax) return static_cast<std::int32_t>(number);
  } else if (member->is_number_float()) {
    const double number = member->get<double>();
    if (std::isfinite(number) && number == std::floor(number) && number >= kMin && number <= kMax)
      return static_cast<std::int32_t>(number);
  } else if (member->is_string()) {
    const std::string& text = member->get_ref<const std::string&>();
    std::int32_t number = 0;
    // "42" gives 42, while "42x" stops before the end and "3000000000" overflows, so both are
    // misfits.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return number;
  }
  fits_ = false;
  return 0;
}

float ReplyFields::Float(std::string_view key) {
  const engine::Json* member = Member(key);
  if (member == nullptr) return 0.0f;
  double number = 0;
  bool read = false;
  if (member->is_number()) {
    number = member->get<double>();
    read = true;
  } else if (member->is_string()) {
    const std::string& text = member->get_ref<const std::string&>();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    read = !text.empty() && error == std::errc() && end == text.data() + text.size();
  }
  // from_chars also accepts "inf" and "nan", and 1e39 is finite as a double but beyond float, so
  // both tests must precede the cast.
  if (read && std::isfinite(number) && std::abs(number) <= std::numeric_limits<float>::max()) {
    return static_cast<float>(number);
  }
  fits_ = false;
  return 0.0f;
}

std::string ReplyFields::Text(std::string_view key) {
  const engine::Json* member = Member(key);
  if (member == nullptr) return {};
  if (member->is_string()) return member->get<std::string>();
  if (member->is_number()) return member->dump();
  fits_ = false;
  return {};
}
