#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/ui/MeshEffect.h"

namespace engine {
class CloneMap;
class Text;
}  // namespace engine

/// A text effect that draws the glyphs of the text on the same object lower, by a fixed
/// share of the font size (fonts whose glyphs sit high in their line). The text's mesh
/// builder hands its vertex positions to ModifyMesh. Main thread only.
class PasswordText : public engine::MeshEffect {
 public:
  /// Font sizes the glyphs are moved down by.
  static constexpr float kDrop = 0.26785f;

  PasswordText() = default;
  PasswordText(const PasswordText& other) = default;

  /// The text on the same object, found on start.
  engine::Ref<engine::Text> text;
  /// The text's font size once started.
  float font_size = 25.0f;

  /// Moves every vertex down by kDrop font sizes while the effect is active; other data of
  /// the vertices are not touched.
  void ModifyMesh(std::vector<engine::Vector3>& positions) const override;

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;
};
