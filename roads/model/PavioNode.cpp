#include "roads/model/PavioNode.h"

#include "platform/core/Transform.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/XPageManager.h"

engine::Vector3 PavioNode::Position() const {
  return GetTransform().Position();
}

void PavioNode::OnDestroy() {
  if (PavioSystem::page_manager) PavioSystem::page_manager->RemoveObject(this);
  // The spline goes with its holder, whatever the road system is doing.
  if (patch_spline) patch_spline->Release();
  patch_spline.reset();
  if (EditorState::last_active_node == this) EditorState::last_active_node = nullptr;
}
