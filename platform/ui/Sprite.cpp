/*
 * Builds shared sprites; the whole-texture overload derives a rectangle from the texture's size
 * and passes it to the region overload, which leaves the border at its default.
 */
#include "platform/ui/Sprite.h"

#include "platform/render/Texture2D.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
  const Rect whole = texture != nullptr ? Rect(0.0f, 0.0f, static_cast<float>(texture->Width()),
                                               static_cast<float>(texture->Height()))
                                        : Rect();
  return Create(std::move(texture), whole);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& region,
                                       const Vector2& pivot) {
  auto sprite = std::make_shared<Sprite>();
  // The name has to be read before the next line moves the pointer away.
  if (texture != nullptr) sprite->name_ = texture->Name();
  sprite->texture_ = std::move(texture);
  sprite->region_ = region;
  sprite->pivot_ = pivot;
  return sprite;
}

}  // namespace engine
