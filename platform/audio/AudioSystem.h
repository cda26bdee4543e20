#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioVoice.h"

namespace engine {

class AudioListener;
class AudioSource;
class World;

/// What a source started, for tests and the headless fixture ("which sounds were played").
struct AudioPlayRecord {
  std::string clip;           ///< The clip's name.
  std::string source_object;  ///< Name of the source's scene object.
  std::int64_t frame = 0;     ///< Frame count when playback was asked for.
  bool one_shot = false;
};

/// Per-world audio state (World::Service<AudioSystem>()): the enabled sources, the listener's
/// global pause and volume, and a bounded record of started sounds. Headless, it advances each
/// playing source's position by the frame's unscaled time at the start of every frame
/// (Stage::EarlyUpdate), so a non-looping clip stops by itself at its end and behaviours see
/// that in the same frame. The sound device mixes the same sources (CollectVoices,
/// AudioMixer) just before this advance, so what is heard follows the same clock.
class AudioSystem {
 public:
  /// Made by World::Service; installs the per-frame advance.
  explicit AudioSystem(World& world);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The current world's audio system; null when there is no world.
  [[nodiscard]] static AudioSystem* Current();

  /// Advances every enabled source by `seconds` of real time.
  void Advance(double seconds);

  [[nodiscard]] bool Paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }
  [[nodiscard]] float Volume() const { return volume_; }
  void SetVolume(float volume);

  /// The most recent starts, oldest first (at most kMaxRecords).
  [[nodiscard]] const std::deque<AudioPlayRecord>& PlayRecords() const { return records_; }
  void ClearPlayRecords() { records_.clear(); }
  static constexpr std::size_t kMaxRecords = 1024;

  /// Appends the voices of every source the next Advance moves (the global pause holds
  /// the others), with the master volume and the listener's placement applied.
  void CollectVoices(std::vector<AudioVoice>& out) const;
  /// The listener heard from: the most recently enabled one still enabled; null when none
  /// is (sources then sound without placement).
  [[nodiscard]] const AudioListener* Listener() const {
    return listeners_.empty() ? nullptr : listeners_.back();
  }

  /// Sources enabled and active, in the order they were enabled.
  [[nodiscard]] const std::vector<AudioSource*>& Sources() const { return sources_; }

 private:
  friend class AudioSource;
  friend class AudioListener;
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void Register(AudioListener& listener);
  void Unregister(AudioListener& listener);
  void Record(const AudioSource& source, const std::string& clip, bool one_shot);

  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::deque<AudioPlayRecord> records_;
  bool paused_ = false;
  float volume_ = 1.0f;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
