#pragma once

namespace engine {

/// A span of media time, seconds.
struct TimeRange {
  double start = 0.0;
  double end = 0.0;

  friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

}  // namespace engine
