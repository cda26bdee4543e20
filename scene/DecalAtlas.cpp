/*
 * Looks sprites up by name or by index, treating a missing array like an empty one.
 */
#include "scene/DecalAtlas.h"

#include "platform/render/Material.h"
#include "platform/ui/Sprite.h"

std::shared_ptr<engine::Sprite> DecalAtlas::GetSprite(std::string_view name) const {
  if (!Sprites) return nullptr;
  for (const auto& sprite : *Sprites) {
    // Entries may be null, so each is tested before its name is read.
    if (sprite != nullptr && sprite->Name() == name) return sprite;
  }
  return nullptr;
}

std::shared_ptr<engine::Sprite> DecalAtlas::GetSprite(int index) const {
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
  if (!Sprites || index < 0 || index >= static_cast<int>(Sprites->size())) return nullptr;
  return (*Sprites)[static_cast<std::size_t>(index)];
}

int DecalAtlas::Count() const {
  return Sprites ? static_cast<int>(Sprites->size()) : 0;
}
