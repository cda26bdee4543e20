#pragma once

#include <memory>

#include "app/framework/ColorBlinker.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

/// Blinks the "_TintColor" of its renderer's shared material, so every object using that
/// material blinks in step (trigger regions). Blinking restarts each time it is enabled.
class CtrTintColor final : public ColorBlinker {
 public:
  static constexpr const char* kProperty = "_TintColor";

  engine::Ref<engine::MeshRenderer> mesh_render;
  std::shared_ptr<engine::Material> mat;

 protected:
  /// Takes the renderer and its shared material.
  void Awake() override;
  /// Gives the material back to a renderer that has lost it.
  void Start() override;
  void OnEnable() override { dTime = 0.0f; }
  void WriteColor() override;
};
