#pragma once

#include "platform/core/Ref.h"
#include "roads/model/LineOptions.h"
#include "roads/model/PavioRoute.h"

class PavioRoad;
struct LineData;

/// A painted marking line, drawn alone or built from a source road. A stored line loads in
/// three passes like a road: options and nodes, welds to other lines, sections.
class PavioLine : public PavioRoute {
 public:
  PavioLine() { route_type = RouteType::Line; }

  void Deserialize1(const LineData& data);
  void Deserialize2(const LineData& data);
  void Deserialize3(const LineData& data);

  LineOptions line_options;
  /// The road the line was built from; none for a line drawn alone.
  engine::Ref<PavioRoad> SourceRoad;
};
