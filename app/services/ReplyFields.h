#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Json.h"

/// Reads the members of one reply record from a JSON object. A member that is absent or null
/// keeps its default; a member of another kind (text where a number belongs, a fraction where
/// a whole number belongs, ...) marks the record as not fitting. Numbers written as decimal
/// text are accepted for whole-number members, and numbers are accepted for text members.
class ReplyFields {
 public:
  /// `value` must outlive this reader. A value that is not an object does not fit.
  explicit ReplyFields(const engine::Json& value);

  [[nodiscard]] std::int32_t Int(std::string_view key);
  [[nodiscard]] float Float(std::string_view key);
  [[nodiscard]] std::string Text(std::string_view key);
  /// False once any member had the wrong kind, or the value was not an object.
  [[nodiscard]] bool Fits() const { return fits_; }

  /// Reads a list of T (each element through T::FromJson); null gives an empty list, and
  /// anything else than an array or one element that does not fit gives none.
  template <class T>
  [[nodiscard]] static std::optional<std::vector<T>> ReadList(const engine::Json& value) {
    std::vector<T> list;
    if (value.is_null()) return list;
    if (!value.is_array()) return std::nullopt;
    list.reserve(value.size());
    for (const engine::Json& element : value) {
      std::optional<T> item = T::FromJson(element);
      if (!item) return std::nullopt;
      list.push_back(std::move(*item));
    }
    return list;
  }

 private:
  [[nodiscard]] const engine::Json* Member(std::string_view key) const;

  const engine::Json& value_;
  bool fits_;
};
