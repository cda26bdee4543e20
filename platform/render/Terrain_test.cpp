/*
 * Exercises terrain sampling and the height, detail and tree storage behind it through public
 * calls. Two tests share the small map from MakeData, whose heights can be worked out by hand; the
 * third starts from a default TerrainData. Where calls are meant to be refused or clamped, a
 * LogCapture is set up first so the log lines can be checked too.
 */
#include "platform/render/Terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// A 3 x 3 map over 100 x 100 m, 50 m tall: samples every 50 m.
std::shared_ptr<TerrainData> MakeData() {
  auto data = std::make_shared<TerrainData>();
  // The resolution has to be set before the heights, since setting it zeroes them.
  data->SetHeightmapResolution(3);
  data->SetSize({100, 50, 100});
  HeightGrid grid(3, 3);
  // Row = z index, column = x index.
  grid.values = {0.0f, 0.2f, 0.4f,  //
                 0.0f, 0.6f, 0.4f,  //
                 1.0f, 1.0f, 1.0f};
  EXPECT_TRUE(data->SetHeights(0, 0, grid));
  return data;
}

TEST(TerrainTest, SampleHeightInterpolatesBilinearlyFromThePosition) {
  World world;
  auto& object = SceneObject::Create("terrain");
  // An offset on all three axes shows that x and z are taken relative to the terrain and that its
  // y of 7 stays out of the result.
  object.GetTransform().SetPosition({1000, 7, 2000});
  auto& terrain = object.AddComponent<Terrain>();
  EXPECT_EQ(terrain.SampleHeight({1000, 0, 2000}), 0.0f);  // no data yet
  terrain.SetTerrainData(MakeData());

  struct Case {
    float x, z, expected_m;
  };
  // Offsets from the terrain's corner. For (75, 75), u = v = 0.75 becomes 1.5 samples, so cell 1
  // is blended half and half on both axes: 0.75 * 50 = 37.5.
  const Case cases[] = {
      {0, 0, 0.0f},       // on a sample
      {50, 50, 30.0f},    // the centre sample, 0.6 * 50
      {25, 0, 5.0f},      // halfway between 0 and 0.2 along x
      {25, 25, 10.0f},    // mean of 0, 0.2, 0, 0.6 = 0.2
      {75, 75, 37.5f},    // mean of 0.6, 0.4, 1, 1 = 0.75
      {100, 100, 50.0f},  // far corner
      {-40, 0, 0.0f},     // outside: nearest edge
      {100, 250, 50.0f},
  };
  for (const Case& c : cases) {
    // The height is relative to the terrain, whatever the world y asked at.
    EXPECT_NEAR(terrain.SampleHeight({1000 + c.x, 123, 2000 + c.z}), c.expected_m, 1e-4f)
        << c.x << ", " << c.z;
  }
}

TEST(TerrainDataTest, HeightBlocksRoundTripAndBadBlocksAreRefused) {
  auto data = MakeData();
  HeightGrid patch(1, 2);
  patch.values = {1.5f, std::numeric_limits<float>::quiet_NaN()};
  // Lands on samples 1 and 2 of row 0, replacing 0.2 and 0.4; sample 0 lies outside the block and
  // must keep its 0.
  ASSERT_TRUE(data->SetHeights(1, 0, patch));
  const HeightGrid row = data->GetHeights(0, 0, 3, 1);
  ASSERT_EQ(row.values.size(), 3u);
  EXPECT_EQ(row.values, (std::vector<float>{0.0f, 1.0f, 0.0f}));  // clamped, NaN as 0
  EXPECT_EQ(data->GetHeight(1, 0), 50.0f);

  LogCapture capture;
  // Three columns from x = 1 would end at 4 on a map of 3.
  HeightGrid too_wide(1, 3);
  EXPECT_FALSE(data->SetHeights(1, 0, too_wide));
  EXPECT_FALSE(data->SetHeights(0, -1, patch));
  // The base plus 2 columns exceeds the int range, so this passes only if the bounds are added in
  // a wider type.
  EXPECT_FALSE(data->SetHeights(std::numeric_limits<int>::max(), 0, patch));
  // The 2 x 2 block would fit the map; only its 3 values instead of 4 make it unacceptable.
  HeightGrid inconsistent(2, 2);
  inconsistent.values.pop_back();
  EXPECT_FALSE(data->SetHeights(0, 0, inconsistent));
  EXPECT_EQ(data->GetHeight(1, 0), 50.0f);  // nothing written
  EXPECT_TRUE(data->GetHeights(2, 2, 2, 1).values.empty());
  // One line per refusal: four from SetHeights, one from GetHeights.
  EXPECT_EQ(capture.Lines().size(), 5u);
}

TEST(TerrainDataTest, ResolutionAndLayersAreClampedAndReset) {
  TerrainData data;
  LogCapture capture;
  data.SetHeightmapResolution(1);
  EXPECT_EQ(data.HeightmapResolution(), TerrainData::kMinHeightmapResolution);
  data.SetHeightmapResolution(100000);
  EXPECT_EQ(data.HeightmapResolution(), TerrainData::kMaxHeightmapResolution);
  EXPECT_TRUE(capture.Contains("clamped"));
  data.SetHeightmapResolution(5);
  EXPECT_EQ(data.Heights().size(), 25u);

  data.SetDetailResolution(4);
  data.SetDetailLayerCount(2);
  ASSERT_EQ(data.DetailLayer(1).size(), 16u);
  // Entry 3 exists at both resolutions, 16 entries and then 4, so reading 0 there at the end shows
  // that the layer was cleared and not merely shortened.
  data.DetailLayer(1)[3] = 7;
  // With two layers the valid indices are 0 and 1.
  EXPECT_TRUE(data.DetailLayer(2).empty());
  data.SetDetailResolution(2);
  EXPECT_EQ(data.DetailLayer(1).size(), 4u);
  EXPECT_EQ(data.DetailLayer(1)[3], 0);

  data.SetTreeInstances({TreeInstance{}, TreeInstance{{0.5f, 0, 0.5f}}});
  EXPECT_EQ(data.TreeInstanceCount(), 2);
}

}  // namespace
}  // namespace engine
