#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/render/Texture.h"

/// Publishes the scene's reflection cube textures as the global shader textures "_CubeMap"
/// and "_CubeMapBlur" (each only when set), at start and whenever a texture is set here.
class SetGlobalShaderValue final : public engine::Behaviour {
 public:
  static constexpr const char* kCubeMapName = "_CubeMap";
  static constexpr const char* kCubeMapBlurName = "_CubeMapBlur";

  /// The current World's global shader textures, by name; a renderer back end reads them.
  class GlobalTextures {
   public:
    void Set(std::string name, std::shared_ptr<engine::Texture> texture) {
      textures_[std::move(name)] = std::move(texture);
    }
    /// Null when none was set under name.
    [[nodiscard]] std::shared_ptr<engine::Texture> Get(std::string_view name) const;

   private:
    std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> textures_;
  };

  std::shared_ptr<engine::Texture> cubeMap;
  std::shared_ptr<engine::Texture> cubeMapBlur;

  /// Sets the global textures from the fields that are set.
  void SetMaterial();
  /// Edits a field and publishes again.
  void SetCubeMap(std::shared_ptr<engine::Texture> texture);
  void SetCubeMapBlur(std::shared_ptr<engine::Texture> texture);

  /// The global texture under name in the current World; null when none.
  [[nodiscard]] static std::shared_ptr<engine::Texture> GetGlobalTexture(std::string_view name);

 protected:
  void Start() override { SetMaterial(); }
};
