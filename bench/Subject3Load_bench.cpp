// bench-links: session_player
// The wait for a Subject 3 session on our school, as the learner sees it: the route's shipped
// start script plays the first start, the sign-in and the menus up to the tap that opens the
// practice, then every frame from that tap until the session shows its score is timed.
// longest_ms is the longest of those frames (the load frame; target under 50 ms) and
// worst_ms the longest over every run, total_ms their sum (the iteration's time), frames
// their count; all but worst_ms are means over the runs. longest_cpu_ms is the main thread's
// processor time in the longest frame, which a loaded machine stretches less. Needs our school built (the
// build tree's school/, or DF_SCHOOL_OUT); headless.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app_main/testing/InputScript.h"
#include "app_main/testing/SessionPlayer.h"
#include "tests/support/TestTree.h"

namespace {

using scripttest::InputScript;
using scripttest::ScriptLine;
using scripttest::SessionPlayer;

/// What the session shows once it is ready to drive.
constexpr const char* kReady = "计分：100";
constexpr double kReadyLimitS = 60.0;

/// The script cut at the wait for kReady: what leads up to the opening tap, and the tap.
struct StartScript {
  InputScript before;
  std::vector<ScriptLine> tap;
};

std::optional<StartScript> CutAtReady(const InputScript& script) {
  const auto is_wait = [](const ScriptLine& line) { return line.kind == ScriptLine::Kind::Wait; };
  const auto ready = std::find_if(script.lines.begin(), script.lines.end(), [&](const ScriptLine& line) {
    return is_wait(line) && line.text == kReady;
  });
  if (ready == script.lines.end()) return std::nullopt;
  const auto last_wait = std::find_if(std::make_reverse_iterator(ready), script.lines.rend(), is_wait);
  if (last_wait == script.lines.rend()) return std::nullopt;
  StartScript cut;
  cut.before.desk = script.desk;
  cut.before.lines.assign(script.lines.begin(), last_wait.base());
  cut.tap.assign(last_wait.base(), ready);
  return cut;
}

void Inject(SessionPlayer& player, const ScriptLine& line) {
  switch (line.kind) {
    case ScriptLine::Kind::Down:
      player.Down({line.x, line.y}, line.pointer);
      break;
    case ScriptLine::Kind::Move:
      player.Move({line.x, line.y}, line.pointer);
      break;
    case ScriptLine::Kind::Up:
      player.Up(line.pointer);
      break;
    default:
      break;
  }
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// The frames of one session's opening.
struct LoadFrames {
  double longest_ms = 0.0;
  double longest_cpu_ms = 0.0;
  double total_ms = 0.0;
  int frames = 0;

  void Time(SessionPlayer& player) {
    const double cpu_begin = ThreadCpuMs();
    const auto begin = std::chrono::steady_clock::now();
    player.Advance(SessionPlayer::kFrameS);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    if (ms > longest_ms) {
      longest_ms = ms;
      longest_cpu_ms = ThreadCpuMs() - cpu_begin;
    }
    total_ms += ms;
    ++frames;
  }
};

/// Plays the tap from the frame after the last wait, as the script's times count, and steps
/// until the session is ready; nothing when it never is.
std::optional<LoadFrames> OpenSession(SessionPlayer& player, const std::vector<ScriptLine>& tap) {
  // Play ends one frame after its last wait was met, where the tap's times count from.
  const long long anchor = player.Frame() - 1;
  LoadFrames frames;
  bool tapped = false;
  for (const ScriptLine& line : tap) {
    const long long due = anchor + std::llround(line.time_s / SessionPlayer::kFrameS);
    while (player.Frame() < due) {
      if (tapped) {
        frames.Time(player);
      } else {
        player.Advance(SessionPlayer::kFrameS);
      }
    }
    Inject(player, line);
    tapped = true;
  }
  const int limit = static_cast<int>(kReadyLimitS / SessionPlayer::kFrameS);
  while (!player.Shows(kReady)) {
    if (frames.frames >= limit) return std::nullopt;
    frames.Time(player);
  }
  return frames;
}

void BM_Subject3SessionLoad(benchmark::State& state) {
  if (!SessionPlayer::SchoolBuilt(testtree::SchoolOut())) {
    state.SkipWithError("our school is not built");
    return;
  }
  std::string error;
  const auto script =
      InputScript::Load((testtree::SourceDir() / "content/scripts/subject3_route_start.txt").string(), error);
  const std::optional<StartScript> cut = script ? CutAtReady(*script) : std::nullopt;
  if (!cut) {
    state.SkipWithError(("the start script has no wait for the session's score: " + error).c_str());
    return;
  }
  double longest_ms = 0.0;
  double longest_cpu_ms = 0.0;
  double worst_ms = 0.0;
  double total_ms = 0.0;
  double frames = 0.0;
  for (auto _ : state) {
    SessionPlayer player(testtree::SchoolOut());
    if (!player.Play(cut->before, error)) {
      state.SkipWithError(("the start script did not play: " + error).c_str());
      return;
    }
    const std::optional<LoadFrames> opened = OpenSession(player, cut->tap);
    if (!opened) {
      state.SkipWithError("the session never showed its score");
      return;
    }
    state.SetIterationTime(opened->total_ms / 1000.0);
    longest_ms += opened->longest_ms;
    longest_cpu_ms += opened->longest_cpu_ms;
    worst_ms = std::max(worst_ms, opened->longest_ms);
    total_ms += opened->total_ms;
    frames += opened->frames;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["longest_ms"] = longest_ms / runs;
  state.counters["worst_ms"] = worst_ms;
  state.counters["longest_cpu_ms"] = longest_cpu_ms / runs;
  state.counters["total_ms"] = total_ms / runs;
  state.counters["frames"] = frames / runs;
}

// A first start per iteration: a few are enough.
BENCHMARK(BM_Subject3SessionLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
