/*
 * Maps between layer numbers and names for one World and builds bit masks from names, in a fixed
 * array where an empty string means an unnamed layer.
 */
#include "platform/core/LayerTable.h"

#include <cstdint>

namespace engine {
namespace {
// LayerToName returns a reference, so the empty result needs an object that outlives the call.
const std::string kNoName;
}

LayerTable::LayerTable() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
  names_[8] = "Terrain";
  names_[9] = "Ground";
  names_[10] = "Road";
  names_[11] = "Examfield";
  names_[12] = "RoadLine";
  names_[13] = "RoadTrigger";
  names_[14] = "TeachTrigger";
  names_[15] = "Car";
  names_[16] = "Wheel";
  names_[17] = "Boundry";
  names_[18] = "Reserve";
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Without this an empty name would match the first unnamed slot, which is 3 by default.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    // If two layers share a name, the lower number wins.
    if (names_[i] == name) return i;
  }
  return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
  if (layer < 0 || layer >= kCount) return kNoName;
  return names_[layer];
}

bool LayerTable::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return false;
  names_[layer] = std::move(name);
  return true;
}

std::int32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
  std::uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // The shift is unsigned because layer 31 reaches the top bit.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<std::int32_t>(mask);
}

}  // namespace engine
