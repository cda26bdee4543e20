#include "roads/model/PavioRoute.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/XPageManager.h"

std::vector<PavioNode*> PavioRoute::GetCachedNodes() const {
  std::vector<PavioNode*> live;
  live.reserve(nodes.size());
  for (const auto& node : nodes) {
    if (PavioNode* n = node.Get()) live.push_back(n);
  }
  return live;
}

std::vector<PavioSection*> PavioRoute::GetSections() const {
  return Owner().GetComponentsInChildren<PavioSection>(false);
}

void PavioRoute::RefreshPages() {
  const auto& index = PavioSystem::page_manager;
  if (!index) return;
  index->RemoveRouteObjects(*this, PageObjectType::TYPE_FOR_ALL);
  index->AddRouteObjects(*this, PageObjectType::TYPE_FOR_ALL);
}

bool PavioRoute::CanDelete() const {
  for (const PavioNode* node : GetCachedNodes()) {
    if (node->bIntersection) return false;
    if (const PavioNode* bound = node->bind_node.Get(); bound != nullptr && bound->target_route != this)
      return false;
    if (const auto* route_node = dynamic_cast<const PavioNodeN*>(node);
        route_node && route_node->cross_node) {
      return false;
    }
  }
  return true;
}

void PavioRoute::DestroySections() {
  for (PavioSection* section : GetSections()) engine::Object::DestroyImmediate(&section->Owner());
}

void PavioRoute::Update() {
  // The first update after the start-up load activates the route.
  isLoading = false;
}

void PavioRoute::OnDestroy() {
  if (forward_spline) forward_spline->Release();
  if (insert_spline) insert_spline->Release();
  if (PavioSystem::destroying) return;
  if (EditorState::last_active_route == this) EditorState::last_active_route = nullptr;
}
