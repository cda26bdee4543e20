#pragma once

// Test support for the media services: short clips of a known length, in memory and as WAV
// files.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace mediatest {

/// 0.11 s at 8 kHz: not a whole number of 20 ms frames, so the end frame is unambiguous.
inline constexpr int kClipSamples = 880;
inline constexpr int kClipRate = 8000;
/// The frame (counted from the one after the start) in which a kClipSamples clip has ended.
inline constexpr int kClipEndFrame = 6;

inline std::shared_ptr<engine::AudioClip> Clip(const char* name = "prompt") {
  return engine::AudioClip::Create(name, 1, kClipRate, std::vector<float>(kClipSamples, 0.25f));
}

/// Writes a mono 16-bit PCM WAV file of kClipSamples samples.
inline void WriteWav(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  std::string wav;
  auto u16 = [&](std::uint16_t v) { wav.append({static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}); };
  auto u32 = [&](std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v & 0xffff));
    u16(static_cast<std::uint16_t>(v >> 16));
  };
  const std::uint32_t data_bytes = kClipSamples * 2;
  wav += "RIFF";
  u32(36 + data_bytes);
  wav += "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(kClipRate), u32(kClipRate * 2), u16(2), u16(16);
  wav += "data";
  u32(data_bytes);
  for (int i = 0; i < kClipSamples; ++i)
    u16(static_cast<std::uint16_t>(std::lround(8000 * std::sin(i * 0.3))));
  std::ofstream(path, std::ios::binary) << wav;
}

}  // namespace mediatest
