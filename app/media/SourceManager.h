#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/SingletonMono.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"

/// Plays short sounds that are not voice prompts (lesson announcements, light-exam voices
/// and signals): built-in clips from "AudioClips" by id, or WAV files by path. Each sound
/// plays on the first idle output of a pool; when none is idle a new output object
/// "AudioSource" is made and kept across scene changes, so a sound started before a scene
/// change plays to its end. The pool belongs to the service, which is made anew in every
/// scene. A callback runs at the end of the first frame at which its sound is found no
/// longer playing; a sound that cannot be played calls it at once (a built-in id without a
/// clip) or when its file has failed to load. Callbacks of sounds still playing when the
/// scene ends never run. Main thread only.
class SourceManager : public ManagerTools::SingletonMono<SourceManager> {
 public:
  using Callback = std::function<void()>;

  /// Plays the built-in clip "AudioClips/<id>" on an idle output.
  void PlayMusic(const std::string& id, Callback callback = {}, bool loop = false);
  /// Plays the WAV file at `path` (loaded as "file://" + path) on an idle output.
  void OuterMusic(const std::string& path, Callback callback = {}, bool loop = false);
  /// OuterMusic without a callback.
  void PlayOuterMusic(const std::string& path, bool loop = false) { OuterMusic(path, {}, loop); }
  /// Whether the output of the sound started last is playing.
  [[nodiscard]] bool MusicisPlaying() const;
  /// The first idle output of the pool, or a new kept output appended to it. An output whose
  /// sound file is still loading counts as busy.
  [[nodiscard]] engine::AudioSource& GetAudioSource();

  /// Outputs of the pool in order (destroyed ones read as null).
  [[nodiscard]] const std::vector<engine::Ref<engine::AudioSource>>& Pool() const { return sourcSpeak; }

 protected:
  void Awaken() override {}

 private:
  engine::Routine BuiltinSound(engine::Ref<engine::AudioSource> output,
                               std::shared_ptr<engine::AudioClip> clip, Callback callback, bool loop);
  engine::Routine FileSound(engine::Ref<engine::AudioSource> output, std::string path, Callback callback,
                            bool loop);
  /// Waits at the end of every frame while `output` plays, then calls `callback`.
  static engine::Routine WaitForEnd(engine::Ref<engine::AudioSource> output, Callback callback);

  engine::Ref<engine::AudioSource> audioState;
  engine::RoutineHandle StartAudioClip;
  std::vector<engine::Ref<engine::AudioSource>> sourcSpeak;
  /// Outputs waiting for their sound file to load.
  std::vector<const engine::AudioSource*> loading_;
};
