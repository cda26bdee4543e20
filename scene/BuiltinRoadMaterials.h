#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class Material;
}  // namespace engine

/// The road materials a teaching scene ships with, for the roads and markings whose records
/// name no material of their own: plain colours, in the order of the road library's material
/// set (road, the four lanes, walk, side and middle belt covers and bases, bed, kerb,
/// crossing ground, zebra, solid, dotted and dashed lines, round surface, under side).
class BuiltinRoadMaterials {
 public:
  static constexpr std::size_t kCount = 18;

  /// A fresh set of kCount materials, each named after its slot.
  [[nodiscard]] static std::vector<std::shared_ptr<engine::Material>> Make();
};
