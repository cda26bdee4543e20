#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Json.h"

/// One lesson picture of the "school/getimgs" reply.
struct SbjectImages {
  std::string url;

  /// The record in a reply value of the same shape; none when the value does not fit.
  [[nodiscard]] static std::optional<SbjectImages> FromJson(const engine::Json& value);
};
