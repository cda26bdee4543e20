#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Json.h"

/// One lesson video of the "school/getvideos" reply.
struct SubjectVidoes {
  std::string url;
  std::string desc;
  std::string create_time;

  /// The record in a reply value of the same shape; none when the value does not fit.
  [[nodiscard]] static std::optional<SubjectVidoes> FromJson(const engine::Json& value);
};
