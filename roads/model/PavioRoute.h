#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "roads/model/LayTarget.h"
#include "roads/model/RoadSpline.h"
#include "roads/model/RouteType.h"

class PavioNode;
class PavioSection;

/// The common base of roads and marking lines: a component owning a chain of nodes (under
/// its "Nodes" group) and the sections that cover it (under "Sections"). This holds the
/// bookkeeping the root, the page index and the loader use.
class PavioRoute : public engine::Behaviour {
 public:
  PavioRoute() = default;

  /// Sets the route up after creation (roads and lines add their options).
  virtual void InitRoute() {}
  /// The nodes in chain order (live ones).
  [[nodiscard]] std::vector<PavioNode*> GetCachedNodes() const;
  /// The section components under this route's object (active objects).
  [[nodiscard]] std::vector<PavioSection*> GetSections() const;
  /// Enters the nodes and sections into the page index again.
  void RefreshPages();
  /// False when a node is bound to another route's node or belongs to a crossing.
  [[nodiscard]] bool CanDelete() const;
  /// Destroys the section objects at once.
  void DestroySections();

  RouteType route_type = RouteType::None;
  /// Set while the start-up load creates the route; cleared by its first update.
  bool isLoading = false;
  bool NeedsRebuild = false;
  std::vector<engine::Ref<PavioNode>> nodes;
  std::vector<LayTarget> lay_targets;
  std::unique_ptr<RoadSpline> forward_spline;
  std::unique_ptr<RoadSpline> insert_spline;

 protected:
  void Update() override;
  void OnDestroy() override;
};
