#pragma once

#include <cstdint>

namespace engine {

/// Names one started routine; stays safe to use (reads as not running) after it ends.
struct RoutineHandle {
  std::uint32_t slot = 0;
  /// 0 for the none handle; a reused slot gets a new generation.
  std::uint32_t generation = 0;

  [[nodiscard]] bool IsNone() const { return generation == 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

}  // namespace engine
