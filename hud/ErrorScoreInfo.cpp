/*
 * Writes one deduction row's two labels, skipping whichever is unset, and remaps both references
 * when the row is cloned.
 */
#include "hud/ErrorScoreInfo.h"

#include "platform/core/CloneMap.h"
#include "platform/ui/Text.h"

void ErrorScoreInfo::RemapReferences(const engine::CloneMap& map) {
  map.Remap(info);
  map.Remap(score);
}

void ErrorScoreInfo::Show(const std::string& text, int points) {
  if (info) info->SetText(text);
  if (score) score->SetText("扣 " + std::to_string(points) + "分");
}
