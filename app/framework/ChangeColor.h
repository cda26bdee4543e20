#pragma once

#include <memory>

#include "app/framework/ColorBlinker.h"
#include "platform/render/Material.h"

/// Blinks the "_Color" of its renderer's own material copy (taken at start), so other
/// objects sharing the original material are left alone.
class ChangeColor final : public ColorBlinker {
 public:
  static constexpr const char* kProperty = "_Color";

  std::shared_ptr<engine::Material> mat;

  /// Puts Color1 back into the material.
  void clearColor();

 protected:
  void Start() override;
  void WriteColor() override;
};
