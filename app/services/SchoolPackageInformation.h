#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Json.h"

/// The package record of the "school/data" reply.
struct SchoolPackageInformation {
  /// The school package's download address.
  std::string data;

  /// The record in a reply value of the same shape; none when the value does not fit.
  [[nodiscard]] static std::optional<SchoolPackageInformation> FromJson(const engine::Json& value);
};
