/*
 * Writes every lamp's UV again on start and on each update, so a changed isOn shows without any
 * further call.
 */
#include "vehicle/lamps/LightsInstance.h"

#include "platform/core/CloneMap.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"

void LightsInstance::RemapReferences(const engine::CloneMap& map) {
  for (LightsState& state : lights_state) map.Remap(state.renderer);
}

void LightsInstance::Show() {
  for (const LightsState& state : lights_state) {
    engine::MeshRenderer* renderer = state.renderer.Get();
    if (renderer == nullptr) continue;
    // A new block for each entry, so nothing carries over from the previous lamp.
    engine::MaterialPropertyBlock block;
    block.SetVector(kUVSec, state.isOn ? state.uvOn : state.uvOff);
    renderer->SetPropertyBlock(block);
  }
}
