#pragma once

// Test support: waiting for what other threads do (web replies, unpacking, loading) while
// the test steps the frames. A wait ends on its event; its limit of real time is only there
// so that a hang fails instead of blocking, and is generous enough for a sanitizer build on a
// loaded machine. A wait that runs out says what it waited for.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string_view>
#include <thread>

namespace engine {

inline constexpr std::chrono::seconds kTestWaitLimit{60};

/// Calls step() until done() holds, sleeping a millisecond between steps so that the other
/// threads get the processor; a failure naming what after limit of real time.
inline ::testing::AssertionResult WaitUntil(const std::function<bool()>& done,
                                            const std::function<void()>& step, std::string_view what,
                                            std::chrono::milliseconds limit = kTestWaitLimit) {
  const auto start = std::chrono::steady_clock::now();
  long long steps = 0;
  while (!done()) {
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited >= limit) {
      return ::testing::AssertionFailure() << "waited " << std::chrono::duration<double>(waited).count()
                                           << " s of real time (" << steps << " frames) for " << what;
    }
    step();
    ++steps;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return ::testing::AssertionSuccess();
}

}  // namespace engine
