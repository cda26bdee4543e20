/*
 * Sets a marking line up, either from the shared line defaults or from a stored record, and keeps
 * its width, material and curves in step afterwards. InitRoute copies the defaults and picks the
 * colour, then BuildLineSidePara turns them into the one lane and one material entry that describe
 * the line's surface. A stored line goes through Deserialize1, Deserialize2 and Deserialize3 in
 * that order. Later edits reach the mesh through dirty marks on sections or a bake request to
 * PavioSystem.
 */
#include "roads/model/PavioLine.h"

#include "platform/base/Log.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/PavioUtility.h"
#include "roads/model/UpdateFlag.h"
#include "roads/records/LineData.h"
#include "roads/records/RoadRecordDefaults.h"

void PavioLine::InitRoute() {
  PavioRoute::InitRoute();
  MaxRoadGrade = PavioConfig::road_defaults.MaxRoadGrade;
  RouteDefinition = PavioConfig::line_sessions.definition;
  line_options = PavioConfig::line_sessions;
  SimpleRoadWidth = TotalRoadWidth = line_options.line_wdith;
  // Option 0 takes white and option 1 yellow; any other value keeps the colour that came with the
  // options. This has to happen before BuildLineSidePara, which takes the side's entry from
  // line_material.
  if (line_options.color_option == 0) line_options.line_material.color = PavioConfig::white_line_color;
  if (line_options.color_option == 1) line_options.line_material.color = PavioConfig::yelow_line_color;
  BuildLineSidePara();
}

void PavioLine::BuildLineSidePara() {
  // A slot is filled from the configuration only while it is empty, so materials the line already
  // has survive a rebuild.
  if (solid_material.material == nullptr) solid_material = PavioConfig::solid_line_mat;
  if (dottd_line_mat.material == nullptr) dottd_line_mat = PavioConfig::dott_line_mat;
  if (dashd_line_mat.material == nullptr) dashd_line_mat = PavioConfig::dash_line_mat;
  if (!side_para_list) side_para_list.emplace();
  side_para_list->clear();
  side_para_list->push_back(RoadLanePara{SideId::DefaultRoad, false, 0.0f, line_options.line_wdith});
  SideMaterial entry(SideId::DefaultRoad, nullptr);
  // Type 3 is the textured line and takes its own slot; the other types share line_material.
  // Deserialize1 makes the same choice, and the two must stay in agreement.
  entry.Assign(line_options.line_type == 3 ? line_options.texture_material : line_options.line_material);
  if (!side_materials.side_mat_list) {
    side_materials.side_mat_list.emplace();
    side_materials.side_mat_list->reserve(1);
  }
  // One side, one entry: a rebuild replaces the entry rather than adding a second.
  side_materials.side_mat_list->clear();
  side_materials.side_mat_list->push_back(std::move(entry));
}

std::shared_ptr<engine::Material> PavioLine::GetLineMaterial() const {
  switch (line_options.line_type) {
    case 0:
      return solid_material.material;
    case 1:
      return dottd_line_mat.material;
    case 2:
      return dashd_line_mat.material;
    case 3:
      return line_options.line_material.material;
    default:
      return nullptr;
  }
}

bool PavioLine::NotifyMeshDirty(bool /*update_terrain*/, bool /*force_all*/) {
  // A line needs two nodes to have a stretch that can be drawn. The arguments have no effect,
  // since a line bakes just itself.
  if (GetNodesCount() >= 2 && !EditorState::disable_build)
    PavioSystem::RequestBakeSelectRoute(*this, UpdateRoute);
  return false;
}

void PavioLine::NotifyWidthChanged(float width) {
  // An unchanged width returns at once, which spares the corner work below.
  if (width == line_options.line_wdith) return;
  line_options.line_wdith = width;
  if (side_para_list && !side_para_list->empty()) {
    (*side_para_list)[0].side_width = width;
    TotalRoadWidth = width;
  }
  // Corners depend on the width, so nodes with a real bend are recomputed. A node at 120 degrees
  // is updated, while one at 178 is close enough to straight to be left alone.
  for (PavioNode* node : GetCachedNodes())
    if (node->line_angle < 175.0f) PavioUtility::UpdateNodeAngle(*node, false);
}

void PavioLine::SetCurvyness(float value) {
  line_options.curvyness = value;
  for (const auto& held : cached_sections) {
    PavioSection* section = held.Get();
    // Straight sections have no use for the value, so they are neither changed nor marked for a
    // new mesh.
    if (section == nullptr || !section->isCurve()) continue;
    if (section->curve_spline) section->curve_spline->SetCurvyness(value);
    section->SetMeshDirty(true);
  }
}

void PavioLine::OnRouteDestroy() {
  // The route's part already stops short (after its native curves) while the road system
  // is torn down or gone.
  PavioRoute::OnRouteDestroy();
}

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
  // A reference to the slot that matches the stored type, so the stored material lands where
  // BuildLineSidePara would look for it.
  MatrialParam& stored = data.line_type == 3 ? line_options.texture_material : line_options.line_material;
  stored = MatrialParam::FromStored(data.material);
  // InitRoute may already have built the side from the defaults. Its lane and material entry are
  // overwritten here, or the line would keep the default width and look.
  if (side_para_list && !side_para_list->empty()) {
    (*side_para_list)[0] = RoadLanePara{SideId::DefaultRoad, false, 0.0f, line_options.line_wdith};
    if (side_materials.side_mat_list && !side_materials.side_mat_list->empty())
      (*side_materials.side_mat_list)[0].Assign(stored);
  }
  // Cleared first, so a road_id of -1 leaves the line without a source road. The index is checked
  // against the roads present now, which means roads have to be created before the lines that
  // refer to them.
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
  // Turns a stored line index into the line at the other side of a weld. The lines must therefore
  // exist before this pass runs; a missing one is logged and returned as null.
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
