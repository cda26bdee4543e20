#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Json.h"

/// The status head of every server reply ("msg").
struct Msg {
  /// 0 means success.
  std::int32_t code = 0;
  std::string info;

  /// The head in a reply value of the same shape; none when it does not fit or has no code.
  [[nodiscard]] static std::optional<Msg> FromJson(const engine::Json& value);
};
