#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// Names of the 32 layers of one World. Defaults: 0 "Default", 1 "TransparentFX",
/// 2 "Ignore Raycast", 4 "Water", 5 "UI", and the system's own layers 8 "Terrain",
/// 9 "Ground", 10 "Road", 11 "Examfield", 12 "RoadLine", 13 "RoadTrigger",
/// 14 "TeachTrigger", 15 "Car", 16 "Wheel", 17 "Boundry", 18 "Reserve".
class LayerTable {
 public:
  static constexpr int kCount = 32;

  LayerTable();

  /// Layer index of name; -1 when no layer has that name.
  [[nodiscard]] int NameToLayer(std::string_view name) const;
  /// Name of layer; empty when unnamed or out of range.
  [[nodiscard]] const std::string& LayerToName(int layer) const;
  /// Names layer (empty clears it). False for an index outside 0..31.
  bool SetLayerName(int layer, std::string name);
  /// Bit mask of the named layers; unknown names add nothing.
  [[nodiscard]] std::int32_t GetMask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace engine
