#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A text or binary file from the built-in resources (.txt, .json, .bytes, ...), kept as
/// the bytes read. Shared by std::shared_ptr.
class TextAsset {
 public:
  TextAsset(std::string name, std::vector<std::uint8_t> bytes)
      : name_(std::move(name)), bytes_(std::move(bytes)) {}

  /// File name without its extension.
  [[nodiscard]] const std::string& Name() const { return name_; }
  /// The bytes as text (UTF-8 by convention; not validated).
  [[nodiscard]] std::string_view Text() const {
    return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
  }
  [[nodiscard]] std::span<const std::uint8_t> Bytes() const { return bytes_; }

 private:
  std::string name_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
