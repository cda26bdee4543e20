#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/render/Texture.h"

namespace engine {

/// Named shader inputs by kind: colours, floats, vectors and textures ("_Color",
/// "_MainTex", "_UVSec", ...). The value store behind Material and MaterialPropertyBlock.
/// A name may be set under several kinds; each kind is looked up on its own.
class MaterialProperties {
 public:
  template <class T>
  using Table = std::map<std::string, T, std::less<>>;

  void SetColor(std::string_view name, const Color& value) { Put(colors_, name, value); }
  void SetFloat(std::string_view name, float value) { Put(floats_, name, value); }
  void SetVector(std::string_view name, const Vector4& value) { Put(vectors_, name, value); }
  /// A null texture is stored as set-to-none, which overrides a material's texture.
  void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    Put(textures_, name, std::move(value));
  }

  /// The value when one was set under that name and kind, else none.
  [[nodiscard]] std::optional<Color> FindColor(std::string_view name) const { return Find(colors_, name); }
  [[nodiscard]] std::optional<float> FindFloat(std::string_view name) const { return Find(floats_, name); }
  [[nodiscard]] std::optional<Vector4> FindVector(std::string_view name) const {
    return Find(vectors_, name);
  }
  [[nodiscard]] std::optional<std::shared_ptr<Texture>> FindTexture(std::string_view name) const {
    return Find(textures_, name);
  }

  /// Whether the name was set under any kind.
  [[nodiscard]] bool Has(std::string_view name) const;
  [[nodiscard]] bool IsEmpty() const;
  void Clear();

  [[nodiscard]] const Table<Color>& Colors() const { return colors_; }
  [[nodiscard]] const Table<float>& Floats() const { return floats_; }
  [[nodiscard]] const Table<Vector4>& Vectors() const { return vectors_; }
  [[nodiscard]] const Table<std::shared_ptr<Texture>>& Textures() const { return textures_; }

  friend bool operator==(const MaterialProperties&, const MaterialProperties&) = default;

 private:
  template <class T, class V>
  static void Put(Table<T>& table, std::string_view name, V&& value) {
    const auto it = table.find(name);
    if (it != table.end()) {
      it->second = std::forward<V>(value);
    } else {
      table.emplace(std::string(name), std::forward<V>(value));
    }
  }
  template <class T>
  static std::optional<T> Find(const Table<T>& table, std::string_view name) {
    const auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
  }

  Table<Color> colors_;
  Table<float> floats_;
  Table<Vector4> vectors_;
  Table<std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
