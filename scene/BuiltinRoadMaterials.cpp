/*
 * Builds the fallback road materials from one constant table, making a new named and coloured
 * material for each row. The table order is the contract: the result is matched to the road
 * library's slots by position, so moving a row would put, say, the kerb colour on the crossing
 * ground.
 */
#include "scene/BuiltinRoadMaterials.h"

#include <array>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace {

struct Slot {
  const char* name;
  engine::Color color;
};

constexpr engine::Color kAsphalt{0.28f, 0.28f, 0.3f};
constexpr engine::Color kConcrete{0.62f, 0.6f, 0.57f};
constexpr engine::Color kGrass{0.3f, 0.45f, 0.22f};
constexpr engine::Color kEarth{0.42f, 0.35f, 0.26f};
constexpr engine::Color kPaint{0.92f, 0.92f, 0.9f};

// The array length comes from kCount, so a row too many does not compile, while a row too few
// would leave the last slot with a null name.
constexpr std::array<Slot, BuiltinRoadMaterials::kCount> kSlots{{
    {"RoadDefault", kAsphalt},
    {"RoadLaneFour", kAsphalt},
    {"RoadLaneOne", kAsphalt},
    {"RoadLaneTwo", kAsphalt},
    {"RoadSideWalk", kConcrete},
    {"RoadSideBeltCover", kGrass},
    {"RoadMidBeltCover", kGrass},
    {"RoadMidBeltBase", kConcrete},
    {"RoadSideBeltBase", kConcrete},
    {"RoadBed", kEarth},
    {"RoadKerb", kConcrete},
    {"RoadCrossPatch", kAsphalt},
    {"RoadZebra", kPaint},
    {"RoadSolidLine", kPaint},
    {"RoadDottedLine", kPaint},
    {"RoadDashLine", kPaint},
    {"RoadRoundSurface", kAsphalt},
    {"RoadUnderSide", kEarth},
}};

}  // namespace

std::vector<std::shared_ptr<engine::Material>> BuiltinRoadMaterials::Make() {
  std::vector<std::shared_ptr<engine::Material>> set;
  set.reserve(kSlots.size());
  for (const Slot& slot : kSlots) {
    auto material = std::make_shared<engine::Material>();
    material->SetName(slot.name);
    material->SetMainColor(slot.color);
    // Each call makes new objects, so recolouring one returned set leaves other sets unchanged.
    set.push_back(std::move(material));
  }
  return set;
}
