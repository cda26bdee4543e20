/*
 * Keeps a material's values in two stores: properties_ for colours, floats, vectors and textures,
 * and texture_transforms_ for tiling and offset by texture name. Getters turn a missing entry into
 * a neutral value and create nothing. The scale and offset setters go through TextureTransform,
 * which adds an entry on first use.
 */
#include "platform/render/Material.h"

namespace engine {
namespace {
// Scale (1, 1) then offset (0, 0), so setting one half leaves the other neutral.
constexpr Vector4 kIdentityTransform{1.0f, 1.0f, 0.0f, 0.0f};
}  // namespace

Material::Material(std::string shader_name) : shader_name_(std::move(shader_name)) {}

void Material::CopyPropertiesFrom(const Material& other) {
  if (&other == this) return;
  shader_name_ = other.shader_name_;
  dont_save_ = other.dont_save_;
  // Copies texture pointers, so both materials use the same texture objects afterwards.
  properties_ = other.properties_;
  texture_transforms_ = other.texture_transforms_;
  render_queue_ = other.render_queue_;
}

bool Material::HasProperty(std::string_view name) const {
  return properties_.Has(name) || texture_transforms_.contains(name);
}

Color Material::GetColor(std::string_view name) const {
  return properties_.FindColor(name).value_or(Color::kWhite);
}

float Material::GetFloat(std::string_view name) const {
  return properties_.FindFloat(name).value_or(0.0f);
}

Vector4 Material::GetVector(std::string_view name) const {
  return properties_.FindVector(name).value_or(Vector4::kZero);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  properties_.SetTexture(name, std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  // A name never set and one set to null both come back as null; properties_.FindTexture tells
  // them apart.
  return properties_.FindTexture(name).value_or(nullptr);
}

Vector4& Material::TextureTransform(std::string_view name) {
  auto it = texture_transforms_.find(name);
  // On a fresh material a scale of (3, 4) starts from (1, 1, 0, 0) and ends as (3, 4, 0, 0).
  if (it == texture_transforms_.end())
    it = texture_transforms_.emplace(std::string(name), kIdentityTransform).first;
  return it->second;
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
  Vector4& transform = TextureTransform(name);
  transform.x = scale.x;
  transform.y = scale.y;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  const auto it = texture_transforms_.find(name);
  return it == texture_transforms_.end() ? Vector2::kOne : Vector2(it->second.x, it->second.y);
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
  Vector4& transform = TextureTransform(name);
  transform.z = offset.x;
  transform.w = offset.y;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  const auto it = texture_transforms_.find(name);
  return it == texture_transforms_.end() ? Vector2::kZero : Vector2(it->second.z, it->second.w);
}

}  // namespace engine
