#pragma once

#include <benchmark/benchmark.h>

#include "platform/gl/GlRenderer.h"

namespace benchsupport {

/// The renderer's own split of each measured frame, reported per frame as counters.
class FrameTimes {
 public:
  void Add(const engine::GlRenderer::Stats& frame) {
    prepare_ms_ += frame.prepare_ms;
    submit_ms_ += frame.submit_ms;
    ui_ms_ += frame.ui_ms;
  }

  void Report(benchmark::State& state) const {
    state.counters["prepare_ms"] = PerFrame(prepare_ms_);
    state.counters["submit_ms"] = PerFrame(submit_ms_);
    state.counters["ui_ms"] = PerFrame(ui_ms_);
  }

 private:
  static benchmark::Counter PerFrame(double total) {
    return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
  }

  double prepare_ms_ = 0.0;
  double submit_ms_ = 0.0;
  double ui_ms_ = 0.0;
};

}  // namespace benchsupport
