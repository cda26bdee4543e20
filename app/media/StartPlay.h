#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

/// The lesson player's play button icon: a play or a pause picture.
class StartPlay final : public engine::Behaviour {
 public:
  /// Play icon.
  std::shared_ptr<engine::Sprite> strat;
  /// Pause icon.
  std::shared_ptr<engine::Sprite> stop;
  /// The image showing one of them.
  engine::Ref<engine::Image> viewImage;

  /// Shows the pause icon when true, the play icon when false.
  void ImageView(bool show_pause);

 protected:
  void RemapReferences(const engine::CloneMap& map) override;
};
