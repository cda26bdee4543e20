// A 200 MB download from the local test server with the web pump polled at 50 frames per
// second, as the frame loop does: throughput, and the main thread's time spent pumping per
// frame (the budget is well under a millisecond so downloads never cost a frame).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/web/WebRequest.h"
#include "platform/web/WebRequests.h"
#include "tests/support/TestHttpServer.h"

namespace engine {
namespace {

constexpr std::uint64_t kBytes = 200ull << 20;

// Shared body of both benchmarks; to_file decides whether the reply goes to disk or stays in
// memory, and the rest is measured alike.
void DownloadAtFrameRate(benchmark::State& state, bool to_file) {
  using Clock = std::chrono::steady_clock;
  TestHttpServer server;
  if (!server.Start()) {
    state.SkipWithError("cannot start the local server");
    return;
  }
  server.ServeGenerated("/big.bin", kBytes);
  WebRequests pump;
  const auto path =
      std::filesystem::temp_directory_path() / ("df-download-bench-" + std::to_string(::getpid()));
  // A rate of 50 gives 20000 microseconds. Zero or less gives a zero frame: the deadline then
  // stays at the start time, sleep_until returns at once and the pump is polled without pause.
  const std::chrono::microseconds frame(state.range(0) > 0 ? 1000000 / state.range(0) : 0);

  double pump_total_ms = 0;
  double pump_max_ms = 0;
  std::int64_t frames = 0;
  bool ok = true;
  for (auto _ : state) {
    // Every iteration writes to the same path, so truncating keeps bytes of an earlier run out of
    // the file.
    WebRequest request = to_file ? WebRequest::GetFile(server.Url("/big.bin"),
                                                       {.path = path, .mode = FileWriteMode::kTruncate})
                                 : WebRequest::Get(server.Url("/big.bin"));
    const auto start = Clock::now();
    auto next_frame = start;
    request.Send();
    while (!request.IsDone()) {
      const auto before = Clock::now();
      pump.Pump();
      // Only the Pump call is timed, so the sleep stays out of the mean and the maximum.
      const double spent = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
      pump_total_ms += spent;
      pump_max_ms = std::max(pump_max_ms, spent);
      ++frames;
      next_frame += frame;
      std::this_thread::sleep_until(next_frame);
    }
    // Completion is noticed only after the frame's sleep, so the time can include up to about one
    // frame (20 ms at 50) of waiting.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    // One failed or short transfer keeps ok false for the remaining iterations, and the whole run
    // is then reported as an error.
    ok = ok && request.Succeeded() && request.DownloadedBytes() == kBytes;
  }
  // In the memory variant there is no such file; remove then just returns false.
  std::filesystem::remove(path);
  if (!ok) state.SkipWithError("the download did not complete");
  state.SetBytesProcessed(static_cast<std::int64_t>(kBytes) * state.iterations());
  state.counters["frames"] = static_cast<double>(frames);
  // The guard avoids dividing by zero when no frame was pumped.
  state.counters["pump_ms_mean"] = frames ? pump_total_ms / static_cast<double>(frames) : 0;
  state.counters["pump_ms_max"] = pump_max_ms;
}

void BM_DownloadToFile(benchmark::State& state) {
  DownloadAtFrameRate(state, true);
}
void BM_DownloadToMemory(benchmark::State& state) {
  DownloadAtFrameRate(state, false);
}

// Manual time makes the reported rate use the seconds set per iteration, sleeps included, rather
// than CPU time.
BENCHMARK(BM_DownloadToFile)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadToMemory)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
