#include "app/framework/GroupCtrlTintColor.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

void GroupCtrlTintColor::Start() {
  mat.clear();
  for (engine::MeshRenderer* renderer : Owner().GetComponentsInChildren<engine::MeshRenderer>()) {
    if (&renderer->Owner() == &Owner()) continue;
    if (std::shared_ptr<engine::Material> first = renderer->SharedMaterial()) mat.push_back(std::move(first));
  }
}

void GroupCtrlTintColor::WriteColor() {
  for (const auto& material : mat) material->SetColor(kProperty, TintColor);
}
