/*
 * Turns audio files and memory buffers into clips of interleaved float samples through libsndfile.
 * Both the file and the memory route open a sound handle and pass it to ReadAll, which checks the
 * layout, decodes in chunks under the length limit and closes the handle. A clip made by
 * LoadFileWhenUsed holds only a path; the first accessor that needs sound data calls Settle, which
 * decodes the file and moves the result into the clip's mutable fields.
 */
#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace engine {
namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 384000;
constexpr sf_count_t kChunkFrames = 4096;

// Read-only view of a memory buffer for libsndfile's virtual I/O.
struct MemoryFile {
  std::span<const std::uint8_t> bytes;
  sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
  auto& file = *static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(file.bytes.size());
  sf_count_t target = offset;
  if (whence == SEEK_CUR) target = file.position + offset;
  if (whence == SEEK_END) target = size + offset;
  // Seeking exactly to the end is allowed, so the next read returns 0. A refused seek leaves the
  // position unchanged.
  if (target < 0 || target > size) return -1;
  file.position = target;
  return file.position;
}

sf_count_t MemoryRead(void* destination, sf_count_t count, void* user) {
  auto& file = *static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(file.bytes.size());
  // Cuts the request to what is left: with 100 bytes, position 90 and count 64, this gives 10. At
  // the end it gives 0, which tells libsndfile that the data has run out.
  const sf_count_t available = std::clamp<sf_count_t>(size - file.position, 0, count);
  if (available > 0)
    std::memcpy(destination, file.bytes.data() + file.position, static_cast<std::size_t>(available));
  file.position += available;
  return available;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) {
  return 0;
}

sf_count_t MemoryTell(void* user) {
  return static_cast<MemoryFile*>(user)->position;
}

// Reads every frame, trusting the stream rather than the frame count in its header.
// Why a sound cannot be read: into *reason when the caller reports it, else a log line.
void Refuse(std::string* reason, std::string text) {
  if (reason != nullptr) {
    *reason = std::move(text);
  } else {
    Log::Warning(text);
  }
}

std::shared_ptr<AudioClip> ReadAll(SNDFILE* sound, const SF_INFO& info, std::string name,
                                   const std::string& origin, std::string* reason) {
  // Takes ownership of the handle, so every return below closes it, the early refusals included.
  struct Closer {
    SNDFILE* sound;
    ~Closer() { sf_close(sound); }
  } closer{sound};
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < 1 ||
      info.samplerate > kMaxFrequency) {
    Refuse(reason, "Unsupported audio layout in " + origin + ": " + std::to_string(info.channels) +
                       " channels at " + std::to_string(info.samplerate) + " Hz");
    return nullptr;
  }
  // The limit in frames, not samples: 900 seconds at 44100 Hz allow 39690000 frames, whatever the
  // channel count.
  const auto max_frames = static_cast<sf_count_t>(AudioClip::MaxClipSeconds() * info.samplerate);
  // SF_COUNT_MAX stands for an unknown length, so it is not refused here; the running total in the
  // loop enforces the limit instead.
  if (info.frames > max_frames && info.frames != SF_COUNT_MAX) {
    Refuse(reason, "Audio " + origin + " is longer than audio.max_clip_seconds");
    return nullptr;
  }
  std::vector<float> samples;
  // The header's count only sizes the reservation, and only within the limit, so a false count
  // can't force a huge allocation.
  if (info.frames > 0 && info.frames <= max_frames)
    samples.reserve(static_cast<std::size_t>(info.frames * info.channels));
  std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
  sf_count_t total = 0;
  while (true) {
    const sf_count_t frames = sf_readf_float(sound, chunk.data(), kChunkFrames);
    if (frames <= 0) break;
    total += frames;
    // Checked before the chunk is appended, so samples never grows past the limit even when the
    // header understates the length.
    if (total > max_frames) {
      Refuse(reason, "Audio " + origin + " is longer than audio.max_clip_seconds");
      return nullptr;
    }
    // The last chunk is usually partial, so only the frames just read are copied; the rest of the
    // buffer holds older data.
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
  }
  // A read of 0 frames ends the loop both at the end of the stream and on a decoding error; only
  // this check tells them apart.
  if (sf_error(sound) != SF_ERR_NO_ERROR) {
    Refuse(reason, "Cannot decode audio " + origin + ": " + sf_strerror(sound));
    return nullptr;
  }
  return AudioClip::Create(std::move(name), info.channels, info.samplerate, std::move(samples));
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(data)) {}

double AudioClip::MaxClipSeconds() {
  // Zero, negative and NaN settings all fail the comparison and give 900.
  const float seconds = Settings::GetFloat("audio.max_clip_seconds", 900.0f);
  return seconds > 0 ? seconds : 900.0;
}

double AudioClip::LengthSeconds() const {
  return static_cast<double>(Samples()) / frequency_;
}

std::int64_t AudioClip::Samples() const {
  Settle();
  return static_cast<std::int64_t>(data_.size()) / channels_;
}

std::shared_ptr<AudioClip> AudioClip::LoadFileWhenUsed(std::filesystem::path path, std::string name) {
  if (name.empty()) name = path.stem().string();
  // Mono at 44100 Hz is a placeholder that keeps the divisions by channels and frequency valid if
  // decoding later fails.
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), 1, 44100, {}));
  clip->pending_ = std::move(path);
  return clip;
}

void AudioClip::Decode() const {
  // The path is taken out and pending_ cleared before loading, so a failed file is not tried again
  // on each access. The explicit clear is needed because a moved-from path is not guaranteed to be
  // empty.
  const std::filesystem::path path = std::move(pending_);
  pending_.clear();
  // LoadFile says why when it fails; the clip then stays silent.
  if (std::shared_ptr<AudioClip> decoded = LoadFile(path, name_)) {
    channels_ = decoded->channels_;
    frequency_ = decoded->frequency_;
    data_ = std::move(decoded->data_);
  }
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
  // Only whole frames are accepted: 5 samples in 2 channels are refused. The checks for values
  // below 1 come first, which also keeps the modulo from dividing by zero.
  if (channels < 1 || frequency < 1 || samples.size() % static_cast<std::size_t>(channels) != 0)
    return nullptr;
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path, std::string name) {
  SF_INFO info{};
  SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &info);
  if (!sound) {
    Log::Warning("Cannot open audio " + path.string() + ": " + sf_strerror(nullptr));
    return nullptr;
  }
  if (name.empty()) name = path.stem().string();
  return ReadAll(sound, info, std::move(name), path.string(), nullptr);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                             std::string* reason) {
  SF_VIRTUAL_IO io{&MemoryLength, &MemorySeek, &MemoryRead, &MemoryWrite, &MemoryTell};
  // libsndfile keeps a pointer to this local for its callbacks. That holds because ReadAll closes
  // the handle before this function returns; bytes must stay valid just as long.
  MemoryFile file{bytes, 0};
  SF_INFO info{};
  SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
  const std::string origin = name.empty() ? std::string("from memory") : "\"" + name + "\"";
  if (!sound) {
    Refuse(reason, "Cannot decode audio " + origin + ": " + sf_strerror(nullptr));
    return nullptr;
  }
  return ReadAll(sound, info, std::move(name), origin, reason);
}

}  // namespace engine
