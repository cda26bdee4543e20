/*
 * Reads the texture through the material, so the two cannot disagree.
 */
#include "scene/DecalBase.h"

#include "platform/render/Material.h"

std::shared_ptr<engine::Texture> DecalBase::texture() const {
  return material != nullptr ? material->MainTexture() : nullptr;
}
