#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Json.h"

/// One exam record of the "question/examresults" list.
struct ReportUserDataToLocal {
  std::string date;
  std::int32_t score = 0;
  /// Seconds.
  std::int32_t used_time = 0;
  std::string desc;

  /// The record in a reply value of the same shape; none when the value does not fit.
  [[nodiscard]] static std::optional<ReportUserDataToLocal> FromJson(const engine::Json& value);
};
