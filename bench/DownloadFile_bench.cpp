// A 200 MB resumable download through the download service, with the frame loop run at 50
// frames per second as the application runs it: throughput, and the main thread's time per
// frame (the whole frame, which pumps the transfer and runs the download routine).
// bench-links: app_services

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/services/FileDisposeManager.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/World.h"
#include "tests/support/TestHttpServer.h"

namespace {

namespace fs = std::filesystem;
// 200 * 2^20 = 209,715,200 bytes. The size served, the end-of-transfer test and the final file
// check all use this value, so they must change together.
constexpr std::uint64_t kBytes = 200ull << 20;

void BM_ResumableDownloadAtFrameRate(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  engine::TestHttpServer server;
  if (!server.Start()) {
    state.SkipWithError("cannot start the local server");
    return;
  }
  server.ServeGenerated("/big.zip", kBytes);
  const fs::path folder = fs::temp_directory_path() / ("df-downloadfile-bench-" + std::to_string(::getpid()));
  engine::Settings::Set("folders.persistent_data", folder.string());
  // The argument is a frame rate: 50 gives 1000000 / 50 = 20000 microseconds. It must not be zero,
  // since it divides.
  const std::chrono::microseconds frame(1000000 / state.range(0));

  double step_total_ms = 0;
  double step_max_ms = 0;
  double transfer_s = 0;
  std::int64_t frames = 0;
  bool ok = true;
  for (auto _ : state) {
    // Each iteration starts with an empty folder; a file left from the one before could be resumed
    // or pass the size tests below.
    fs::remove_all(folder);
    engine::World world;
    DownloadInfo info;
    info.getUrlPath = server.Url("/big.zip");
    info.suffix = ".zip";
    info.savePath = (folder / "PKG_N").string();
    const fs::path temp = folder / "PKG_N" / "big.temp";
    FileDisposeManager& manager = FileDisposeManager::Instance();
    const auto start = Clock::now();
    auto next_frame = start;
    bool transferred = false;
    manager.DownloadFile(info);
    // The loop ends when the routine stops, whether it succeeded or not, so the outcome is checked
    // separately after it.
    while (manager.IsRoutineRunning(FileDisposeManager::download)) {
      const auto before = Clock::now();
      world.Step();
      // Taken before the file size query and the sleep, so neither counts towards the frame's
      // cost.
      const double spent = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
      step_total_ms += spent;
      step_max_ms = std::max(step_max_ms, spent);
      ++frames;
      std::error_code error;
      // With the error_code overload a missing file yields the largest value instead of throwing,
      // and that never equals kBytes. The flag lets the time be added once per iteration, to the
      // resolution of a frame.
      if (!transferred && fs::file_size(temp, error) == kBytes) {
        transferred = true;
        transfer_s += std::chrono::duration<double>(Clock::now() - start).count();
      }
      // Deadlines advance from the start time, not from now, so a step longer than 20 ms is
      // followed by shorter sleeps until the schedule is caught up.
      next_frame += frame;
      std::this_thread::sleep_until(next_frame);
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    // isSave is tested first because this file_size overload throws when the file does not exist.
    ok = ok && FileDisposeManager::isSave && fs::file_size(folder / "PKG_N" / "big.zip") == kBytes;
  }
  fs::remove_all(folder);
  engine::Settings::Unset("folders.persistent_data");
  if (!ok) state.SkipWithError("the download did not complete");
  state.SetBytesProcessed(static_cast<std::int64_t>(kBytes) * state.iterations());
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["transfer_s"] = transfer_s / static_cast<double>(state.iterations());
  state.counters["frame_ms_mean"] = frames ? step_total_ms / static_cast<double>(frames) : 0;
  state.counters["frame_ms_max"] = step_max_ms;
}

BENCHMARK(BM_ResumableDownloadAtFrameRate)
    ->Arg(50)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
