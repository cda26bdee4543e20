// Marking lines built by hand and from records: the default line options with their colour,
// the single side and its material, width changes and the line's bake request.
#include "roads/model/PavioLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "roads/model/LineOptions.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioNodeN.h"
#include "roads/model/PavioSystem.h"
#include "roads/records/LineData.h"
#include "roads/testing/RoadTestScene.h"

namespace {

// Fixture for lines built by hand: it supplies one solid material and records bake requests as
// text instead of baking.
class LineModel : public roadtest::RoadScene {
 protected:
  LineModel() {
    // The slot and the options are filled before a test calls MakeLine, because InitRoute copies
    // both at that moment.
    PavioConfig::solid_line_mat.material = solid;
    LineOptions::Init(PavioConfig::line_sessions, solid);
    PavioSystem::bake_select_route = [this](PavioRoute& route, int flags) {
      // A request is stored as the route's name and the numeric flags, for example "Line-0 1".
      bakes.push_back(route.Owner().Name() + " " + std::to_string(flags));
    };
  }
  PavioLine& MakeLine(const std::string& name = "Line-0") {
    PavioLine& line = engine::SceneObject::Create(name).AddComponent<PavioLine>();
    line.InitRoute();
    return line;
  }
  void AddNodes(PavioLine& line, int count) {
    // Numbering restarts with each call, so two calls with a count of 1 give two nodes named Node0
    // at the origin. That is enough for tests that depend on the number of nodes alone.
    for (int i = 0; i < count; ++i) {
      auto& node = engine::SceneObject::Create("Node" + std::to_string(i), line.GetNodesGroup())
                       .AddComponent<PavioNodeN>();
      node.target_route = &line;
      node.InitNode({10.0f * static_cast<float>(i), 0, 0}, engine::Quaternion::kIdentity,
                    node.Owner().Name());
      line.AddNode(node, true);
    }
  }

  std::shared_ptr<engine::Material> solid = std::make_shared<engine::Material>();
  std::vector<std::string> bakes;
};

TEST_F(LineModel, NewLinesTakeTheOptionsColourAndOneSide) {
  struct Case {
    int color_option;
    engine::Color expected;
  };
  // Grey differs from both built-in colours, so the case with option 2 can show that the preset
  // colour is kept.
  PavioConfig::line_sessions.line_material.color = {0.5f, 0.5f, 0.5f, 1};
  for (const Case& c : {Case{0, PavioConfig::white_line_color}, Case{1, PavioConfig::yelow_line_color},
                        Case{2, engine::Color(0.5f, 0.5f, 0.5f, 1)}}) {
    SCOPED_TRACE(c.color_option);
    PavioConfig::line_sessions.color_option = c.color_option;
    // A new line is needed for each case, since the options are copied once in InitRoute.
    PavioLine& line = MakeLine();
    EXPECT_EQ(line.line_options.line_material.color, c.expected);
    ASSERT_TRUE(line.side_para_list.has_value());
    // One lane with no offset, as wide as the 0.2 that the default options carry.
    EXPECT_EQ(*line.side_para_list, (std::vector<RoadLanePara>{{SideId::DefaultRoad, false, 0.0f, 0.2f}}));
    ASSERT_EQ(line.side_materials.side_mat_list->size(), 1u);
    EXPECT_EQ((*line.side_materials.side_mat_list)[0].color, c.expected);
    EXPECT_FLOAT_EQ(line.TotalRoadWidth, 0.2f);
    EXPECT_EQ(line.GetLineMaterial(), solid) << "a solid line";
  }
  PavioLine& line = MakeLine();
  line.BuildLineSidePara();
  EXPECT_EQ(line.side_materials.side_mat_list->size(), 1u) << "a rebuild keeps one entry for the one side";
  // No line type has the number 7, so the lookup must fall through to its default and return null.
  line.line_options.line_type = 7;
  EXPECT_EQ(line.GetLineMaterial(), nullptr);
}

TEST_F(LineModel, StoredTexturedLineTakesItsMaterialIntoTheTextureSlot) {
  auto painted = std::make_shared<engine::Material>();
  PavioLine& line = MakeLine();
  LineData data;
  data.line_type = 3;
  data.line_width = 0.5f;
  // A negative id means that no road is looked up, which the last check of this test confirms.
  data.road_id = -1;
  // The brightness serves as a marker: a fresh slot has 1.0, so 0.5 shows which slot received the
  // stored material.
  data.material.brightness = 0.5f;
  line.Deserialize1(data);
  EXPECT_FLOAT_EQ(line.line_options.texture_material.brightness, 0.5f);
  EXPECT_FLOAT_EQ(line.line_options.line_material.brightness, 1.0f);
  EXPECT_FLOAT_EQ(line.line_options.definition, 1.0f) << "a stored definition of 0";
  // The lane existed since InitRoute with a width of 0.2, so this proves that loading rewrites it.
  EXPECT_EQ(*line.side_para_list, (std::vector<RoadLanePara>{{SideId::DefaultRoad, false, 0.0f, 0.5f}}));
  EXPECT_FLOAT_EQ((*line.side_materials.side_mat_list)[0].brightness, 0.5f)
      << "the side follows the texture slot";
  EXPECT_FALSE(line.SourceRoad);
}

TEST_F(LineModel, WidthChangesAndBakeRequests) {
  PavioLine& line = MakeLine();
  // Set by hand to a known value, so the check below can tell that a width change leaves it alone.
  line.SimpleRoadWidth = 0.2f;
  line.NotifyWidthChanged(0.2f);
  line.NotifyWidthChanged(0.3f);
  EXPECT_FLOAT_EQ((*line.side_para_list)[0].side_width, 0.3f);
  EXPECT_FLOAT_EQ(line.TotalRoadWidth, 0.3f);
  EXPECT_FLOAT_EQ(line.SimpleRoadWidth, 0.2f) << "only the total follows";

  AddNodes(line, 1);
  EXPECT_FALSE(line.NotifyMeshDirty(true, true));
  EXPECT_TRUE(bakes.empty()) << "one node bakes nothing";
  // The second node reaches the minimum of two, so the same call now produces one request. The
  // return value stays false in both cases, so it does not tell whether a bake was asked for.
  AddNodes(line, 1);
  EXPECT_FALSE(line.NotifyMeshDirty(true, true));
  EXPECT_EQ(bakes, (std::vector<std::string>{"Line-0 1"}));
}

}  // namespace
