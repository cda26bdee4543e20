/*
 * Passes each static call on to the layer table of the current World, so a World must exist when
 * these are called.
 */
#include "platform/core/LayerMask.h"

#include "platform/core/World.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
  return World::Current().Layers().NameToLayer(name);
}

const std::string& LayerMask::LayerToName(int layer) {
  return World::Current().Layers().LayerToName(layer);
}

std::int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  return World::Current().Layers().GetMask(names);
}

}  // namespace engine
