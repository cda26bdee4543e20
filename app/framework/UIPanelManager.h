#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/framework/Singleton.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelBaseView.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

/// Creates each panel once from its template "UIPrefab/<key>" under the canvas tagged
/// "CanvasOften", keeps it, and shows it while hiding the other panels of its layer. The key
/// is the panel type's full name. Main thread only.
///
/// A cached panel whose object has been destroyed by other means than DestoryAnnularViewUI
/// (its World ended, or its canvas was not kept across a scene load) counts as not created:
/// its entry is dropped and the next show builds the panel anew.
class UIPanelManager : public ManagerTools::Singleton<UIPanelManager> {
 public:
  static constexpr const char* kCanvasTag = "CanvasOften";
  static constexpr const char* kTemplateFolder = "UIPrefab";

  /// Shows panel T, creating it on first use; null (logged "NO Canvas" or "loadErr") when it
  /// cannot be created. Every other cached panel of T's layer gets HideView and is
  /// deactivated, also when it was hidden already.
  template <class T>
  T* ShowActivateAnnularViewUI() {
    return dynamic_cast<T*>(
        Show(ManagerTools::TypeFullName<T>(),
             [](engine::SceneObject& object) -> UIPanelBaseView* { return object.GetComponent<T>(); }));
  }

  /// A copy of the template "UIPrefab/<name>" under the tagged canvas; null, with the error
  /// log "NO Canvas", when no object carries the tag.
  static engine::SceneObject* InstantiateAnnularUI(const std::string& name);

  /// HideView on the cached panel of that key, then deactivates it; unknown keys are ignored.
  void HideViewUI(const std::string& name);
  template <class T>
  void HideViewUI() {
    HideViewUI(ManagerTools::TypeFullName<T>());
  }
  /// Drops panel T from the cache and destroys its object (no HideView); the next show
  /// creates it anew.
  template <class T>
  void DestoryAnnularViewUI() {
    Destroy(ManagerTools::TypeFullName<T>());
  }
  /// True while panel T is cached (created and not destroyed).
  template <class T>
  [[nodiscard]] bool IsExistUIPanelPool() {
    return Find(ManagerTools::TypeFullName<T>()) != nullptr;
  }
  /// The cached panel of a key; null when none.
  [[nodiscard]] UIPanelBaseView* Find(const std::string& key);

 private:
  using Entry = std::pair<std::string, engine::Ref<UIPanelBaseView>>;
  using ComponentOf = std::function<UIPanelBaseView*(engine::SceneObject&)>;

  UIPanelBaseView* Show(const std::string& key, const ComponentOf& component_of);
  void Destroy(const std::string& key);
  void DropDeadEntries();

  /// Cached panels in creation order (the order hides are applied in).
  std::vector<Entry> _activateUI;
  static inline engine::Ref<engine::SceneObject> _gameObjectCanvas;
};
