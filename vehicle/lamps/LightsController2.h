#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector4.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "vehicle/lamps/LightsController.h"

/// The lamp controller of car models whose lamps are masks with one UV window and a state
/// vector (x: lit, y: brightness). Its 25 entries have fixed meanings (see the Entry
/// constants); entries without a renderer are skipped.
class LightsController2 : public LightsController {
 public:
  /// One lamp mask.
  struct LightsMask {
    std::string name;
    bool light_on = false;
    engine::Vector4 light_uv;
    engine::Ref<engine::MeshRenderer> renderer;
  };

  enum Entry : int {
    kLowBeam0 = 0,
    kLowBeam1 = 1,
    kLeft0 = 2,
    kLeft2 = 4,
    kRight0 = 5,
    kRight2 = 7,
    kReverse0 = 8,
    kReverse1 = 9,
    kFog0 = 10,
    kFog1 = 11,
    kClearance0 = 12,
    kClearance1 = 13,
    kBrake0 = 14,
    kBrake1 = 15,
    kEnginePowerSign = 16,
    kLowBeamSign = 17,
    kHighBeamSign = 18,
    kLeftSign = 19,
    kRightSign = 20,
    kClearanceSign = 21,
    kFogSign = 22,
    kHandbrakeSign = 23,
    kBeltSign = 24,
    kEntryCount = 25,
  };
  static constexpr const char* kUVSec = "_UVSec";
  static constexpr const char* kState = "_State";

  LightsController2() = default;
  LightsController2(const LightsController2& other);

  /// Writes every entry with a renderer through the shared property block.
  void RenderLights();
  [[nodiscard]] bool IsOn(int index) const;

  std::vector<LightsMask> lights_mask;
  engine::MaterialPropertyBlock props_block;
  engine::Vector4 state_value;

 protected:
  void OnAwaked() override;
  void OnDisabled() override;
  void UpdateLights(bool isAI) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void Set(std::initializer_list<int> entries, bool on);
  void UpdatePlayerOnlyLamps();
};
