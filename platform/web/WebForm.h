#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Form fields for an application/x-www-form-urlencoded POST, sent in the order added.
class WebForm {
 public:
  using Field = std::pair<std::string, std::string>;

  void AddField(std::string name, std::string value);
  /// The number as decimal text.
  void AddField(std::string name, std::int64_t value);
  [[nodiscard]] const std::vector<Field>& Fields() const { return fields_; }
  [[nodiscard]] bool Empty() const { return fields_.empty(); }

  /// "name=value&..." with names and values percent-encoded (UTF-8 bytes; only the unreserved
  /// characters A-Z a-z 0-9 - . _ ~ stay as they are).
  [[nodiscard]] std::string Encode() const;
  /// Percent-encodes every byte outside the unreserved set.
  [[nodiscard]] static std::string PercentEncode(std::string_view text);

 private:
  std::vector<Field> fields_;
};

}  // namespace engine
