#pragma once

#include "roads/model/PavioRoute.h"

/// A painted marking line.
class PavioLine : public PavioRoute {
 public:
  PavioLine() { route_type = RouteType::Line; }
};
