#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "roads/model/LineOptions.h"
#include "roads/model/MatrialParam.h"
#include "roads/model/PavioRoute.h"
#include "roads/model/RoadHandle.h"

class PavioRoad;
struct LineData;

/// A painted marking line, drawn alone or built from a source road. A stored line loads in
/// three passes like a road: options and nodes, welds to other lines, sections.
class PavioLine : public PavioRoute {
 public:
  PavioLine() { route_type = RouteType::Line; }

  /// Groups, then the current default line options and the line's single side.
  void InitRoute() override;
  /// The single side (the line width) and its material from the options.
  void BuildLineSidePara();
  /// The material of the current line type; none for an unknown type.
  [[nodiscard]] std::shared_ptr<engine::Material> GetLineMaterial() const;
  /// Bakes this line alone (with two nodes or more, building on); always false.
  bool NotifyMeshDirty(bool update_terrain, bool force_all) override;
  /// A new line width: the side and total width follow, corners are recomputed.
  void NotifyWidthChanged(float width);
  void SetCurvyness(float value);
  void OnRouteDestroy() override;

  void Deserialize1(const LineData& data);
  void Deserialize2(const LineData& data);
  void Deserialize3(const LineData& data);

  MatrialParam solid_material;
  MatrialParam dottd_line_mat;
  MatrialParam dashd_line_mat;
  LineOptions line_options;
  bool builded_from_road = false;
  /// The road the line was built from; none for a line drawn alone.
  RoadHandle SourceRoad;
};
