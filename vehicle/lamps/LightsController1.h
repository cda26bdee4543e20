#pragma once

#include <vector>

#include "platform/render/MaterialPropertyBlock.h"
#include "vehicle/lamps/LightsController.h"

/// The lamp controller of car models whose lamp meshes carry a colour and two UV windows
/// (lit and unlit). Its 27 entries have fixed meanings (see the Entry constants); entries
/// without a renderer are skipped.
class LightsController1 : public LightsController {
 public:
  enum Entry : int {
    kEnginePower0 = 0,
    kEnginePower1 = 1,
    kLowBeamSign = 2,
    kHighBeamSign = 3,
    kClearanceSign = 4,
    kFogSign = 5,
    kHandbrakeSign = 6,
    kBeltSign = 7,
    kLeftSign = 9,
    kRightSign = 10,
    kLowBeam0 = 11,
    kLowBeam1 = 12,
    kHighBeam0 = 13,
    kHighBeam1 = 14,
    kBrake0 = 15,
    kBrake1 = 16,
    kReverse0 = 17,
    kReverse1 = 18,
    kLeft0 = 19,
    kLeft1 = 20,
    kRight0 = 21,
    kRight1 = 22,
    kFog0 = 23,
    kFog3 = 26,
    kEntryCount = 27,
  };
  /// Material properties the lamp materials read.
  static constexpr const char* kUVSec = "_UVSec";
  static constexpr const char* kColor = "_Color";

  LightsController1() = default;
  LightsController1(const LightsController1& other);

  /// Writes every entry with a renderer through the shared property block.
  void RenderLights();
  /// Entry index's on flag; false outside the array.
  [[nodiscard]] bool IsOn(int index) const;

  std::vector<LightsState> lights_states;
  float light_intensity = 1.0f;
  engine::MaterialPropertyBlock property_block;

 protected:
  void OnAwaked() override;
  void OnDisabled() override;
  void UpdateLights(bool isAI) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void Set(std::initializer_list<int> entries, bool on);
  void UpdatePlayerOnlyLamps();
};
