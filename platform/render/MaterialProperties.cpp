/*
 * Answers and clears across the four tables together; a texture stored as null still counts as
 * present and keeps the store from being empty.
 */
#include "platform/render/MaterialProperties.h"

namespace engine {

bool MaterialProperties::Has(std::string_view name) const {
  return colors_.contains(name) || floats_.contains(name) || vectors_.contains(name) ||
         textures_.contains(name);
}

bool MaterialProperties::IsEmpty() const {
  return colors_.empty() && floats_.empty() && vectors_.empty() && textures_.empty();
}

void MaterialProperties::Clear() {
  colors_.clear();
  floats_.clear();
  vectors_.clear();
  textures_.clear();
}

}  // namespace engine
