#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

class RuntimeEntity;
namespace engine {
class CloneMap;
class Material;
class MeshRenderer;
class Texture2D;
class Transform;
}  // namespace engine

/// The judged traffic light of a Subject 3 road scene: three lamp objects (0 green, 1 red,
/// 2 yellow; lit while active) cycling red -> green -> yellow -> red on scaled frame time,
/// with an optional two-digit countdown. Its settings row in the group "红绿灯设置" is keyed
/// by the light's placed-object instance id. Stands still while the game is paused.
class S3TrafficLight : public engine::Behaviour {
 public:
  static constexpr int kGreen = 0;
  static constexpr int kRed = 1;
  static constexpr int kYellow = 2;
  /// Name of the settings group the lights read.
  static constexpr const char* kSettingsGroup = "红绿灯设置";

  S3TrafficLight();
  S3TrafficLight(const S3TrafficLight&) = default;

  /// Lamp objects: 0 green, 1 red, 2 yellow.
  std::array<engine::Ref<engine::Transform>, 3> m_Lights;
  /// Phase durations, seconds.
  float greenTime = 20.0f;
  float redTime = 30.0f;
  float yellowTime = 5.0f;
  /// Lamp lit first: 0 green, 1 red, 2 yellow; any other value reads as red.
  int start_light = kRed;
  /// Seconds of the first phase already passed at start.
  int time_offset = 0;
  /// Seconds left in the current phase.
  float m_Time = 0.0f;
  /// Units and tens digits of the countdown; both must be non-empty for it to exist.
  std::vector<engine::Ref<engine::MeshRenderer>> mr_Single;
  std::vector<engine::Ref<engine::MeshRenderer>> mr_Tens;
  /// Template of a digit's material; the digit atlas.
  std::shared_ptr<engine::Material> mr_Mat;
  std::shared_ptr<engine::Texture2D> mr_Tex;
  /// Indexed like m_Lights.
  std::array<engine::Color, 3> color_table;
  bool has_digits = false;
  engine::Ref<engine::Transform> last_active_light;
  engine::Ref<RuntimeEntity> light_entity;

  [[nodiscard]] bool IsRedLight() const { return LampLit(kRed); }
  [[nodiscard]] bool IsGreenLight() const { return LampLit(kGreen); }
  [[nodiscard]] bool IsYellowLight() const { return LampLit(kYellow); }

  /// Copies the first row of "红绿灯设置" keyed by this light's instance id; keeps the
  /// current values without a session, group or row.
  void OnLoadLightSetting();
  /// Re-reads the row keyed by this light and by the stop line's trigger id instance_id,
  /// then restarts the cycle; nothing without such a row.
  void OnSettingDirty(int instance_id);
  /// Lights the starting lamp and starts the first phase.
  void ActiveFirstLight();
  /// Advances the cycle by the frame's scaled delta.
  void ChangeTime();
  /// Shows digit num (0..9; anything else shows 0) through the atlas offset of mat.
  static void SetImgLight(engine::Material& mat, int num);
  /// Shows ceil(seconds) on the digit renderers; nothing when that rounds to 0.
  void ShowDigits(float seconds);

  /// This light's placed-object instance id; 0 without its entity.
  [[nodiscard]] int InstanceId() const;

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  [[nodiscard]] bool LampLit(int index) const;
  [[nodiscard]] float DurationOf(int lamp) const;
  /// The lit lamp's index; -1 when none is lit.
  [[nodiscard]] int LitLamp() const;
  void SetLampActive(int index, bool active);
  void RecolourDigits(const engine::Color& colour);
  /// Copies a settings row's values.
  void ApplyRow(int start, int offset, int green_s, int red_s, int yellow_s);

  /// Frames still to wait before the first configuration.
  int start_frames_ = 2;
  bool configured_ = false;
};
