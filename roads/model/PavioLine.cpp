#include "roads/model/PavioLine.h"

#include "platform/base/Log.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSystem.h"
#include "roads/records/LineData.h"
#include "roads/records/RoadRecordDefaults.h"

void PavioLine::Deserialize1(const LineData& data) {
  RouteDefinition = RoadRecordDefaults::LineDefinition(data);
  OverideSubMat = data.override_mat;
  line_options.color_option = data.color_option;
  line_options.road_offset = data.road_offset;
  line_options.line_type = data.line_type;
  line_options.line_wdith = data.line_width;
  line_options.line_road = data.road_id;
  line_options.definition = RoadRecordDefaults::LineDefinition(data);
  line_options.curvyness = data.curvyness;
  line_options.height_off = data.height_off;
  line_options.node_dis = data.node_dis;
  SimpleRoadWidth = data.line_width;
  TotalRoadWidth = data.line_width;
  SourceRoad = nullptr;
  if (data.road_id >= 0) {
    if (const PavioSystem* root = PavioSystem::Instance()) {
      SourceRoad = root->GetRoad(RoadRecordDefaults::CheckedIndex(
          data.road_id, static_cast<std::size_t>(root->GetRoadCount()), "road_id"));
    }
  }
  LoadStoredNodes(data.route_data.node_list);
}

void PavioLine::Deserialize2(const LineData& data) {
  BindStoredNodes(data.route_data.node_list, [](int index) -> PavioRoute* {
    const PavioSystem* root = PavioSystem::Instance();
    PavioLine* line = root != nullptr ? root->GetLine(index) : nullptr;
    if (line == nullptr) engine::Log::Error("[RoadLine] : Error In Deserialize2");
    return line;
  });
}

void PavioLine::Deserialize3(const LineData& data) {
  LoadStoredSections(data.route_data.sections);
}
