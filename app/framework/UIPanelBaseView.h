#pragma once

#include <string>
#include <string_view>

#include "app/framework/ExtendManager.h"
#include "app/framework/UIPanelLayerRelevs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

/// Base component of every panel. The panel manager creates each panel from its template,
/// sets thisUIPanel and toggles it; the panel wires itself once in Started(). A panel sets
/// its layer in its constructor, so that the template and every copy carry it.
class UIPanelBaseView : public engine::Behaviour {
 public:
  /// The panel's own root object; set by the manager right after creation.
  engine::Ref<engine::SceneObject> thisUIPanel;
  /// The panel's layer; panels of one layer exclude each other.
  UIPanelLayerRelevs UILayer = UIPanelLayerRelevs::DefaultLayer;
  /// The canvas found by GetThisUICanvas, cached.
  engine::Ref<engine::Canvas> uIPanelCanvas;

  /// Called by the manager before it deactivates the panel; does nothing by default.
  virtual void HideView() {}
  /// Deactivates every direct child of parent, so that a list can reuse its rows.
  virtual void RecycleElement(engine::Transform& parent);

  /// The descendant of the panel named name (direct children first); null, with an error
  /// log naming the child and the panel, when there is none.
  [[nodiscard]] engine::SceneObject* GetChildByName(std::string_view name) const;
  /// The T component of the descendant named name; null (logged) when there is none.
  template <class T>
  [[nodiscard]] T* GetChildComponentByName(std::string_view name) const {
    if (!thisUIPanel) return nullptr;
    return ExtendManager::FindChindComponentByName<T>(thisUIPanel->GetTransform(), name);
  }
  /// The cached canvas, else the canvas of the object tagged "CanvasOften" (then cached);
  /// null when there is neither.
  [[nodiscard]] engine::Canvas* GetThisUICanvas();

  /// One active row element named element_name under parent: the inactive direct child of
  /// that name with the lowest index, else a new one from the template "UIPrefab/<name>".
  /// Null only when a new one is needed and the template is missing.
  engine::SceneObject* InstallElement(engine::Transform& parent, const std::string& element_name);
  /// A new row element from the template "UIPrefab/<element_name>" under parent, named
  /// element_name; null when the template is missing.
  engine::SceneObject* CreateElement(engine::Transform& parent, const std::string& element_name);

 protected:
  UIPanelBaseView() = default;
  UIPanelBaseView(const UIPanelBaseView& other) = default;

  /// The panel's one-time set-up, on its first frame after it was first activated.
  virtual void Started() = 0;
  void Start() final { Started(); }
};
