/*
 * Remembers the shared material in Awake so that Start can restore it if the renderer has lost it
 * in between.
 */
#include "app/framework/CtrTintColor.h"

#include "platform/core/SceneObject.h"

void CtrTintColor::Awake() {
  mesh_render = GetComponent<engine::MeshRenderer>();
  if (mesh_render) mat = mesh_render->SharedMaterial();
}

void CtrTintColor::Start() {
  if (mesh_render && mat && mesh_render->SharedMaterial() == nullptr) mesh_render->SetSharedMaterial(mat);
}

void CtrTintColor::WriteColor() {
  if (mat) mat->SetColor(kProperty, TintColor);
}
