/*
 * Swaps the play button's sprite and, on cloning, repoints its image reference.
 */
#include "app/media/StartPlay.h"

#include "platform/core/CloneMap.h"

void StartPlay::ImageView(bool show_pause) {
  if (viewImage) viewImage->SetSprite(show_pause ? stop : strat);
}

void StartPlay::RemapReferences(const engine::CloneMap& map) {
  map.Remap(viewImage);
}
