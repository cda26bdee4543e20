// Main-thread cost of the sound device's work per frame: mixing 20 ms at 48 kHz from the
// voices of a driving session (engine loops resampled by pitch, prompts, indicator).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace {

void BM_MixFrame(benchmark::State& state) {
  const auto voices_count = static_cast<int>(state.range(0));
  // 2 s stereo at 44.1 kHz: the resampling path, as for the shipped clips.
  std::vector<float> samples(2 * 88200);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 200) / 400.0f;
  const auto clip = engine::AudioClip::Create("loop", 2, 44100, std::move(samples));
  std::vector<engine::AudioVoice> voices;
  for (int i = 0; i < voices_count; ++i)
    voices.push_back({clip.get(), 0.1 * i, 0.0, 0.8f + 0.05f * static_cast<float>(i), 0.1f, 0.0f, true});
  std::vector<float> out(2 * 960);
  for (auto _ : state) {
    engine::AudioMixer::Mix(voices, 48000, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 960 * voices_count);
}
BENCHMARK(BM_MixFrame)->Arg(4)->Arg(16)->Arg(64);

}  // namespace
