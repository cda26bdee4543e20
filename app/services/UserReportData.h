#pragma once

#include <cstdint>
#include <string>

#include "platform/web/WebForm.h"

/// The result of one driving session, handed to the upload. Times are whole seconds since
/// 1970-01-01 00:00 UTC.
struct UserReportData {
  std::int32_t id = 0;
  std::int32_t begDate = 0;
  std::int32_t enDate = 0;
  std::int32_t score = 0;
  std::uint8_t isPass = 0;
  std::string explain;
  std::string level;
  std::int32_t schoolID = 0;
  std::int32_t roomID = 0;

  /// The upload form: "room_id", "start_time", "end_time", "score" (decimal) and "desc";
  /// id, isPass, level and schoolID are not sent.
  [[nodiscard]] engine::WebForm GetUserReportData() const;
};
