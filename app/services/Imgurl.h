#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Json.h"

/// One picture of the "user/bindschool" reply.
struct Imgurl {
  /// A loading-screen picture address.
  std::string imgurl;

  /// The record in a reply value of the same shape; none when the value does not fit.
  [[nodiscard]] static std::optional<Imgurl> FromJson(const engine::Json& value);
};
