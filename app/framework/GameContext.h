#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/GearMode.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {
class AssetBundle;
}

/// The session context kept across scenes for the whole process: the chosen files, vehicle
/// and gearbox, the loaded asset bundles, the recorded voice clips and the voice-file map.
/// The home screen fills it before it loads a session scene; the session's services read
/// it; leaving a session clears the per-session parts. Main thread only.
class GameContext {
 public:
  GameContext() = delete;

  /// Vehicle whose automatic request gives a manual gearbox with a slow speed range.
  static constexpr int kSlowSpeedVehicle = 20003;
  /// Offset between vehicle asset ids and car indices.
  static constexpr int kVehicleIdBase = 20000;

  /// Full path of the chosen card's scene file.
  static inline std::string SceneFile;
  /// Full path of the session's teaching file.
  static inline std::string TeachFile;
  /// Engine configuration name: "auto_gear", "manual_gear" or "manual_slow".
  static inline std::string EngineCfg;
  /// The vehicle's asset id as decimal text ("20001"); names its bundle and template.
  static inline std::string VehicleID;
  /// The car has an automatic gearbox.
  static inline bool Automatic = false;
  /// When false the scene's own car entity of VehicleID becomes the car; nothing sets it.
  [[nodiscard]] static bool LoadCarAuto() { return false; }
  static void SetGearsMode(DataType::GearMode mode) { gears_mode_ = mode; }
  [[nodiscard]] static DataType::GearMode GearsMode() { return gears_mode_; }

  /// The car template taken from the vehicle bundle.
  static inline engine::Ref<engine::SceneObject> select_car;
  /// The bundles "local_resource" and "level_depends", loaded once per process.
  static inline std::shared_ptr<engine::AssetBundle> global_ab;
  static inline std::shared_ptr<engine::AssetBundle> levels_ab;
  /// The vehicle's bundle, named by VehicleID.
  static inline std::shared_ptr<engine::AssetBundle> selcar_ab;
  /// Recorded voice clips keyed by the exact message text.
  static inline std::map<std::string, std::shared_ptr<engine::AudioClip>> teaching_audios;
  /// The recorded clip of a text about to be spoken, or null with a warning naming the text
  /// (a missing clip is a prompt the learner never hears). An empty text asks for nothing.
  [[nodiscard]] static std::shared_ptr<engine::AudioClip> RecordedClip(const std::string& text);
  /// The start of the warning RecordedClip and the speaker give for a prompt without a clip.
  static constexpr const char* kNoVoiceClip = "no voice clip for ";
  /// Voice id -> full path of its voice file in the package.
  static inline std::map<int, std::string> configVoice;

  /// Told the selected car's index (vehicle id - 20000) and the automatic flag at every
  /// SetSelectCar; the input table above this layer listens.
  using SelectCarListener = std::function<void(int selcar_id, bool automatic)>;
  static void AddSelectCarListener(SelectCarListener listener);
  static void ClearSelectCarListeners();

  /// Selects the car: the scene context's car index (vehicle id - 20000), VehicleID,
  /// Automatic (never for vehicle 20003, which takes a speed range instead), EngineCfg, and
  /// the listeners' automatic flag.
  static void SetSelectCar(int vehicle_id, bool automatic);

 private:
  static inline DataType::GearMode gears_mode_ = DataType::GearMode::SlowSpeed;
  static inline std::vector<SelectCarListener> select_car_listeners_;
};
