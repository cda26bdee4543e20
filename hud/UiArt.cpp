/*
 * Loads pictures by name from the UI resource folder and puts them on widgets. Both Apply
 * overloads load first and touch the widget only on success, so a missing picture leaves it as it
 * was.
 */
#include "hud/UiArt.h"

#include <string>

#include "platform/math/Color.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"

std::shared_ptr<engine::Texture2D> UiArt::Texture(std::string_view name) {
  return engine::Resources::Load<engine::Texture2D>(std::string(kFolder) + "/" + std::string(name));
}

std::shared_ptr<engine::Sprite> UiArt::Sprite(std::string_view name) {
  std::shared_ptr<engine::Texture2D> texture = Texture(name);
  // Without a texture no sprite is created; the null result passes the failure on to Apply.
  return texture != nullptr ? engine::Sprite::Create(std::move(texture)) : nullptr;
}

bool UiArt::Apply(engine::Image& image, std::string_view name) {
  std::shared_ptr<engine::Sprite> sprite = Sprite(name);
  if (sprite == nullptr) return false;
  image.SetSprite(std::move(sprite));
  // The tint multiplies the picture's colours, so a leftover flat colour would stain it.
  image.SetColor(engine::Color::kWhite);
  return true;
}

bool UiArt::Apply(engine::RawImage& image, std::string_view name) {
  std::shared_ptr<engine::Texture2D> texture = Texture(name);
  if (texture == nullptr) return false;
  image.SetTexture(std::move(texture));
  image.SetColor(engine::Color::kWhite);
  return true;
}
