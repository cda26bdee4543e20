#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/MaterialProperties.h"
#include "platform/render/Texture.h"

namespace engine {

/// A shader name with the values it is drawn with: named colours, floats, vectors and
/// textures, each texture with its tiling (scale) and offset. Shared by std::shared_ptr
/// between renderer slots; identity is the instance id (two materials with equal values
/// are still two materials).
///
/// Without shaders to declare defaults, a property exists once it is set; reading an unset
/// one gives the neutral value: colour white (so a tint of it changes nothing), float 0,
/// vector zero, texture none, tiling (1, 1), offset (0, 0).
class Material : public Object {
 public:
  static constexpr std::string_view kDefaultShader = "Standard";
  /// The main colour and main texture names the convenience accessors use.
  static constexpr std::string_view kMainColor = "_Color";
  static constexpr std::string_view kMainTexture = "_MainTex";

  explicit Material(std::string shader_name = std::string(kDefaultShader));
  /// A new material taking over every setting of other, name included, with a fresh identity.
  Material(const Material& other) = default;

  [[nodiscard]] const std::string& Name() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  [[nodiscard]] const std::string& ShaderName() const { return shader_name_; }
  void SetShaderName(std::string shader_name) { shader_name_ = std::move(shader_name); }

  /// Marks a material generated at run time that scene saving must skip.
  [[nodiscard]] bool DontSave() const { return dont_save_; }
  void SetDontSave(bool dont_save) { dont_save_ = dont_save; }

  /// Takes over every setting of other except name and identity.
  void CopyPropertiesFrom(const Material& other);

  /// Whether the name was set as any kind of property (a texture's tiling alone counts).
  [[nodiscard]] bool HasProperty(std::string_view name) const;

  void SetColor(std::string_view name, const Color& value) { properties_.SetColor(name, value); }
  [[nodiscard]] Color GetColor(std::string_view name) const;
  void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
  [[nodiscard]] float GetFloat(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& value) { properties_.SetVector(name, value); }
  [[nodiscard]] Vector4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  [[nodiscard]] std::shared_ptr<Texture> GetTexture(std::string_view name) const;

  /// Tiling and offset of the texture under name.
  void SetTextureScale(std::string_view name, const Vector2& scale);
  [[nodiscard]] Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureOffset(std::string_view name, const Vector2& offset);
  [[nodiscard]] Vector2 GetTextureOffset(std::string_view name) const;

  /// "_Color".
  [[nodiscard]] Color MainColor() const { return GetColor(kMainColor); }
  void SetMainColor(const Color& value) { SetColor(kMainColor, value); }
  /// "_MainTex", its tiling and offset.
  [[nodiscard]] std::shared_ptr<Texture> MainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTexture, std::move(texture)); }
  [[nodiscard]] Vector2 MainTextureScale() const { return GetTextureScale(kMainTexture); }
  void SetMainTextureScale(const Vector2& scale) { SetTextureScale(kMainTexture, scale); }
  [[nodiscard]] Vector2 MainTextureOffset() const { return GetTextureOffset(kMainTexture); }
  void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset(kMainTexture, offset); }

  /// Draw order override; none means the shader's own queue.
  [[nodiscard]] std::optional<int> RenderQueue() const { return render_queue_; }
  void SetRenderQueue(std::optional<int> queue) { render_queue_ = queue; }

  /// Every value set, for a back end or a writer.
  [[nodiscard]] const MaterialProperties& Properties() const { return properties_; }
  /// Tiling (x, y) and offset (z, w) per texture name, for those that were set.
  [[nodiscard]] const MaterialProperties::Table<Vector4>& TextureTransforms() const {
    return texture_transforms_;
  }

 private:
  Vector4& TextureTransform(std::string_view name);

  std::string name_;
  std::string shader_name_;
  bool dont_save_ = false;
  MaterialProperties properties_;
  MaterialProperties::Table<Vector4> texture_transforms_;
  std::optional<int> render_queue_;
};

}  // namespace engine
