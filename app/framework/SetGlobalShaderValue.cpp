/*
 * Textures held by the component are copied into a table that belongs to the current World, and
 * the static getter reads that same table back by name. Both setters store their field first and
 * then run the common publishing step, so a new texture is visible to readers as soon as the
 * setter returns.
 */
#include "app/framework/SetGlobalShaderValue.h"

#include "platform/core/World.h"

std::shared_ptr<engine::Texture> SetGlobalShaderValue::GlobalTextures::Get(std::string_view name) const {
  const auto found = textures_.find(name);
  return found == textures_.end() ? nullptr : found->second;
}

void SetGlobalShaderValue::SetMaterial() {
  GlobalTextures& globals = engine::World::Current().Service<GlobalTextures>();
  // A null field is skipped, so passing null to a setter leaves the earlier global entry in place.
  if (cubeMap) globals.Set(kCubeMapName, cubeMap);
  if (cubeMapBlur) globals.Set(kCubeMapBlurName, cubeMapBlur);
}

void SetGlobalShaderValue::SetCubeMap(std::shared_ptr<engine::Texture> texture) {
  cubeMap = std::move(texture);
  SetMaterial();
}

void SetGlobalShaderValue::SetCubeMapBlur(std::shared_ptr<engine::Texture> texture) {
  cubeMapBlur = std::move(texture);
  SetMaterial();
}

std::shared_ptr<engine::Texture> SetGlobalShaderValue::GetGlobalTexture(std::string_view name) {
  // Unlike publishing, a lookup accepts that there is no current World or no table yet.
  engine::World* world = engine::World::CurrentOrNull();
  const GlobalTextures* globals = world != nullptr ? world->FindService<GlobalTextures>() : nullptr;
  return globals != nullptr ? globals->Get(name) : nullptr;
}
