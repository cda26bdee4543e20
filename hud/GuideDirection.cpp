/*
 * Scrolls a material's texture: Start fetches the material, then each Update lowers the horizontal
 * offset by speed times the frame time.
 */
#include "hud/GuideDirection.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void GuideDirection::Start() {
  x = 0.0f;
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) mat = renderer->GetMaterial();
}

void GuideDirection::Update() {
  x -= engine::Time::DeltaTime() * speed;
  if (mat) mat->SetMainTextureOffset({x, 0.0f});
}
