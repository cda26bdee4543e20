#pragma once

#include "roads/model/PavioRoute.h"

/// A drivable road.
class PavioRoad : public PavioRoute {
 public:
  PavioRoad() { route_type = RouteType::Road; }
};
