/*
 * Keeps created panels in a list of keys and object references and switches between them by
 * activation. A show first purges dead entries, then finds or builds the panel, hides the others
 * of its layer and activates the panel last. HideView hooks run in the middle of that sequence and
 * may change the list or destroy panels, so the references are checked again after them.
 */
#include "app/framework/UIPanelManager.h"

#include <algorithm>

#include "app/framework/AssetLoadManager.h"
#include "platform/base/Log.h"

UIPanelBaseView* UIPanelManager::Show(const std::string& key, const ComponentOf& component_of) {
  // A dead entry left in place would sit before the rebuilt one, and Find, which stops at the
  // first match, would keep returning null.
  DropDeadEntries();
  UIPanelBaseView* panel = Find(key);
  if (panel == nullptr) {
    engine::SceneObject* object = InstantiateAnnularUI(key);
    panel = object != nullptr ? component_of(*object) : nullptr;
    if (panel == nullptr) {
      engine::Log::Error("loadErr");
      // A copy without the panel component is of no use; do not leave it on the canvas.
      if (object != nullptr) engine::Object::Destroy(object);
      return nullptr;
    }
    panel->thisUIPanel = engine::Ref<engine::SceneObject>(object);
    _activateUI.emplace_back(key, engine::Ref<UIPanelBaseView>(panel));
  }
  const std::string& shown_name = panel->thisUIPanel ? panel->thisUIPanel->Name() : key;
  // Keys are copied first: a HideView hook may show or destroy panels and so change the cache.
  std::vector<std::string> same_layer;
  for (const auto& [other_key, other] : _activateUI) {
    // The shown panel is told apart by its object's name, which therefore has to equal its key;
    // otherwise it would be hidden along with the others.
    if (other && other->UILayer == panel->UILayer && other_key != shown_name) same_layer.push_back(other_key);
  }
  // Follows the panel through the hides below; the raw pointer is not used after this, since a
  // hook may have destroyed its target.
  const engine::Ref<UIPanelBaseView> shown(panel);
  for (const std::string& other_key : same_layer) HideViewUI(other_key);
  if (!shown || !shown->thisUIPanel) return nullptr;
  shown->thisUIPanel->SetActive(true);
  return shown.Get();
}

engine::SceneObject* UIPanelManager::InstantiateAnnularUI(const std::string& name) {
  // The reference reads empty once its canvas is destroyed, so a later call picks up a new tagged
  // one.
  if (!_gameObjectCanvas) _gameObjectCanvas = engine::SceneObject::FindWithTag(kCanvasTag);
  if (!_gameObjectCanvas) {
    engine::Log::Error("NO Canvas");
    return nullptr;
  }
  return AssetLoadManager::Instance().LoadCard(name, kTemplateFolder, &_gameObjectCanvas->GetTransform(),
                                               true);
}

void UIPanelManager::HideViewUI(const std::string& name) {
  UIPanelBaseView* panel = Find(name);
  if (panel == nullptr) return;
  // HideView may destroy its own panel, so the panel is reached only through this reference
  // afterwards.
  const engine::Ref<UIPanelBaseView> alive(panel);
  panel->HideView();
  if (alive && alive->thisUIPanel && alive->thisUIPanel->ActiveSelf()) alive->thisUIPanel->SetActive(false);
}

UIPanelBaseView* UIPanelManager::Find(const std::string& key) {
  for (const auto& [entry_key, panel] : _activateUI) {
    if (entry_key == key) return panel.Get();
  }
  return nullptr;
}

void UIPanelManager::Destroy(const std::string& key) {
  const auto it =
      std::find_if(_activateUI.begin(), _activateUI.end(), [&](const Entry& e) { return e.first == key; });
  if (it == _activateUI.end()) return;
  // Copied because the erase invalidates the iterator. The entry goes first, so a lookup made
  // during the destruction no longer finds the panel.
  const engine::Ref<UIPanelBaseView> panel = it->second;
  _activateUI.erase(it);
  if (panel && panel->thisUIPanel) engine::Object::Destroy(panel->thisUIPanel.Get());
}

void UIPanelManager::DropDeadEntries() {
  std::erase_if(_activateUI, [](const Entry& entry) { return !entry.second; });
}
