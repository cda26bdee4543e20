// bench-links: app_framework
// The first start as the learner waits for it: the application launched headless with no data
// of its own yet, timed from the launch to its log line saying the home panel shows (target:
// under 3 s). The built-in package is unpacked on the way, and the loading bar keeps its frame
// pacing, so most of the time is the bar's. Runs the build tree's drivefield (DF_BUILD_DIR
// points at another); needs our school built.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/framework/FrameworkTestScene.h"
#include "tests/support/TestTree.h"

namespace {

/// What the home panel logs once it shows.
constexpr std::string_view kHomeShown = "home panel: the user button reads";
constexpr const char* kSeconds = "20";

/// Seconds from launching program until its log shows kHomeShown; nothing when it never does.
std::optional<double> TimeToHome(const std::filesystem::path& program, const apptest::TempFolder& home) {
  std::array<int, 2> log{};
  if (pipe2(log.data(), O_CLOEXEC) != 0) return std::nullopt;
  std::vector<std::string> environment{"XDG_DATA_HOME=" + home.Path().string()};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string_view(*entry).starts_with("XDG_DATA_HOME=")) continue;
    environment.emplace_back(*entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = program.string();
  std::array<std::string, 4> args{path, "--headless", "--seconds", kSeconds};
  std::array<char*, 5> argv{args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, log[1], 1);
  posix_spawn_file_actions_adddup2(&actions, log[1], 2);
  const auto begin = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(log[1]);
  std::optional<double> seconds;
  if (spawned == 0) {
    std::string pending;
    std::array<char, 4096> chunk{};
    ssize_t got = 0;
    while (!seconds && (got = read(log[0], chunk.data(), chunk.size())) > 0) {
      pending.append(chunk.data(), static_cast<std::size_t>(got));
      if (pending.find(kHomeShown) != std::string::npos) {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      }
      // Keep only what a line split across reads may still need.
      if (pending.size() > kHomeShown.size()) pending.erase(0, pending.size() - kHomeShown.size());
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
  }
  close(log[0]);
  return seconds;
}

void BM_FirstStartToHome(benchmark::State& state) {
  const std::filesystem::path program = testtree::BuildDir() / "drivefield";
  if (!std::filesystem::exists(program)) {
    state.SkipWithError(("no application at " + program.string()).c_str());
    return;
  }
  for (auto _ : state) {
    const apptest::TempFolder home;
    if (home.Path().empty()) {
      state.SkipWithError("no temporary folder for the application's data");
      return;
    }
    const std::optional<double> seconds = TimeToHome(program, home);
    if (!seconds) {
      state.SkipWithError("the application never showed the home panel");
      return;
    }
    state.SetIterationTime(*seconds);
  }
}

// A whole start per iteration: a few are enough.
BENCHMARK(BM_FirstStartToHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
