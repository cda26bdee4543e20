#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Json.h"

/// The user details of the "user/user" reply.
struct UserDetail {
  std::int32_t school_id = 0;
  std::string avatar;
  std::string mobile;

  /// The record in a reply value of the same shape; none when the value does not fit.
  [[nodiscard]] static std::optional<UserDetail> FromJson(const engine::Json& value);
};
