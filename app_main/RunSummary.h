#pragma once

#include <string>

namespace engine {
class World;
}

/// What a run did, for the person who started it: how long it ran, whether the built-in
/// package is unpacked and where, whether the home menu was reached, and where the data and
/// the log are.
class RunSummary {
 public:
  /// One line each; windowed tells how the run was shown.
  [[nodiscard]] static std::string Lines(engine::World& world, bool windowed);
};
