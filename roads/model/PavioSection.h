#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "roads/model/RoadSpline.h"

class PavioRoute;
class XPage;

/// The piece of a route between two nodes, a component on its own object under the
/// route's "Sections" group. This holds what the page index reads and the section's curve.
class PavioSection : public engine::Behaviour {
 public:
  PavioSection() = default;

  [[nodiscard]] std::shared_ptr<XPage> Page() const { return page.lock(); }
  /// Replaces the curve, releasing the previous one first.
  void SetCurve(std::unique_ptr<RoadSpline> spline);

  engine::Ref<PavioRoute> route;
  /// Ground-plane bounds (x, world z).
  engine::Rect bounds;
  bool ignore_page = false;
  bool inter_seg = false;
  std::weak_ptr<XPage> page;
  std::unique_ptr<RoadSpline> curve_spline;

 protected:
  void OnDestroy() override;
};
