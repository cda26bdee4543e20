/*
 * Fetches the renderer's material once at start; without a renderer mat stays empty and both
 * colour writes do nothing.
 */
#include "app/framework/ChangeColor.h"

#include "platform//render/MeshRenderer.h"
#include "platform/core/SceneObject.h"

void ChangeColor::Start() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) mat = renderer->GetMaterial();
}

void ChangeColor::clearColor() {
  if (mat) mat->SetColor(kProperty, Color1);
}

void ChangeColor::WriteColor() {
  if (mat) mat->SetColor(kProperty, TintColor);
}
