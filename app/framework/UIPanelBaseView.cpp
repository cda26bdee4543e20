/*
 * Gives panels their child lookup, canvas lookup and reuse of list rows. Recycling only
 * deactivates rows, and installing one looks for an inactive row of the requested name before it
 * loads a new copy. Name lookups start from the root object that the manager assigns, so they find
 * nothing until it is set.
 */
#include "app/framework/UIPanelBaseView.h"

#include "app/framework/AssetLoadManager.h"
#include "app/framework/UIPanelManager.h"
#include "platform/base/Log.h"

void UIPanelBaseView::RecycleElement(engine::Transform& parent) {
  for (engine::Transform* child : parent.Children()) child->Owner().SetActive(false);
}

engine::SceneObject* UIPanelBaseView::GetChildByName(std::string_view name) const {
  engine::Transform* found =
      thisUIPanel ? ExtendManager::FindChindTransformByName(thisUIPanel->GetTransform(), name) : nullptr;
  // Covers both a missing child and an unset root; without a root the log names the component's
  // own object.
  if (found == nullptr) {
    engine::Log::Error(std::string(name) + ">NO > " + (thisUIPanel ? thisUIPanel->Name() : Owner().Name()));
    return nullptr;
  }
  return &found->Owner();
}

engine::Canvas* UIPanelBaseView::GetThisUICanvas() {
  if (engine::Canvas* cached = uIPanelCanvas.Get()) return cached;
  engine::SceneObject* tagged = engine::SceneObject::FindWithTag(UIPanelManager::kCanvasTag);
  if (tagged == nullptr) return nullptr;
  // Stays empty when the tagged object has no canvas component, so the next call searches again.
  uIPanelCanvas = tagged->GetComponent<engine::Canvas>();
  return uIPanelCanvas.Get();
}

engine::SceneObject* UIPanelBaseView::InstallElement(engine::Transform& parent,
                                                     const std::string& element_name) {
  engine::SceneObject* candidate = nullptr;
  const auto children = parent.Children();
  // Walking from the last child keeps overwriting the candidate, so the lowest index wins.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    engine::SceneObject& child = (*it)->Owner();
    // With children Row (active), Row, Other, Row, the last three inactive, a request for Row
    // first picks index 3 and then replaces it with index 1.
    if (!child.ActiveSelf() && child.Name() == element_name) candidate = &child;
  }
  if (candidate == nullptr) candidate = CreateElement(parent, element_name);
  if (candidate != nullptr) candidate->SetActive(true);
  return candidate;
}

engine::SceneObject* UIPanelBaseView::CreateElement(engine::Transform& parent,
                                                    const std::string& element_name) {
  engine::SceneObject* element =
      AssetLoadManager::Instance().LoadCard(element_name, UIPanelManager::kTemplateFolder, &parent, false);
  // InstallElement matches rows by exact name, so a row without this name would not be found for
  // reuse.
  if (element != nullptr) element->SetName(element_name);
  return element;
}
