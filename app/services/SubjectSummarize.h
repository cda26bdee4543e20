#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Json.h"

/// The learner's statistics of one room ("question/examgather").
struct SubjectSummarize {
  float passrate = 0.0f;
  std::int32_t toptime = 0;
  std::int32_t completed = 0;
  std::int32_t passed = 0;
  std::int32_t topscore = 0;

  /// The record in a reply value of the same shape; none when the value does not fit.
  [[nodiscard]] static std::optional<SubjectSummarize> FromJson(const engine::Json& value);
};
