#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// HTTP header fields in arrival order; names compare without regard to case.
class WebHeaders {
 public:
  using Field = std::pair<std::string, std::string>;

  /// Appends a field; an existing field of the same name is kept (repeated headers).
  void Add(std::string name, std::string value);
  /// Replaces every field named `name` by one with `value`.
  void Set(std::string_view name, std::string value);
  /// Value of the first field named `name`, none when absent.
  [[nodiscard]] std::optional<std::string> Get(std::string_view name) const;
  [[nodiscard]] bool Contains(std::string_view name) const { return Get(name).has_value(); }
  [[nodiscard]] const std::vector<Field>& Fields() const { return fields_; }
  [[nodiscard]] bool Empty() const { return fields_.empty(); }
  void Clear() { fields_.clear(); }

  /// True for a name made of HTTP token characters and a value without control characters
  /// (so a field can never smuggle a second header line).
  [[nodiscard]] static bool IsValidField(std::string_view name, std::string_view value);
  [[nodiscard]] static bool EqualsNoCase(std::string_view a, std::string_view b);

 private:
  std::vector<Field> fields_;
};

}  // namespace engine
