// The light-exam panel's road pictures from the school's own folder.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/framework/UIPanelManager.h"
#include "hud/HudTestScene.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/base/Folders.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "subject3/LightGroupDataManager.h"
#include "subject3/LightGroupPanel.h"
#include "subject3/LightGroupPanelTemplate.h"

namespace {

// Writes a one-pixel picture in two passes: the first call has no buffer and only reports the
// encoded size, the second fills a buffer of that size. A failed ASSERT_TRUE leaves this helper
// only; the calling test carries on.
void WritePng(const std::filesystem::path& file) {
  const std::array<std::uint8_t, 4> pixel = {10, 20, 30, 255};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 1;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixel.data(), 0, nullptr));
  std::vector<std::uint8_t> bytes(size);
  ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixel.data(), 0, nullptr));
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
}

class LightGroupPicturesTest : public ::testing::Test {
 protected:
  // Speeches, the teach file and the question data live outside the fixture, so they are reset
  // before each test. The scene is a member and therefore already exists when this runs.
  void SetUp() override {
    SpeechUtility::ClearSpeeches(false);
    GameContext::TeachFile.clear();
    LightGroupDataManager::Instance().LoadConfig();
    LightGroupPanelTemplate::Register();
  }
  void TearDown() override { GameContext::TeachFile.clear(); }

  /// A picture folder with LG00 to LG06, the named one damaged; the school's own by default.
  static void Pictures(const std::string& damaged = {},
                       const std::filesystem::path& root = engine::Folders::PersistentData()) {
    // Must be filled before the panel's start step, which is when loading begins.
    const std::filesystem::path folder = root / "LightGroupBG";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 7; ++i) {
      const std::string name = "LG0" + std::to_string(i);
      if (name == damaged) {
        // The damaged file still exists under its expected name, so the test covers a picture that
        // fails to decode, not one that is absent.
        std::ofstream(folder / (name + ".png"), std::ios::binary) << "not a picture";
      } else {
        WritePng(folder / (name + ".png"));
      }
    }
  }

  LightGroupPanel& Panel() {
    LightGroupPanel* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<LightGroupPanel>();
    // ASSERT macros need a function returning void, hence EXPECT_NE here.
    EXPECT_NE(panel, nullptr);
    return *panel;
  }

  // Gives one entry per slot, with "-" for an empty one, so a gap keeps its place in the list.
  static std::vector<std::string> Names(const LightGroupPanel& panel) {
    std::vector<std::string> names;
    for (const auto& picture : panel.lightTexture2D) names.push_back(picture ? picture->Name() : "-");
    return names;
  }

  hudtest::HudScene scene;
};

TEST_F(LightGroupPicturesTest, TheSchoolsPicturesTakeTheirSlotsByName) {
  Pictures();
  LightGroupPanel& panel = Panel();
  // Loading from this folder takes real time. A filled last slot does not by itself prove name
  // order, so one more step runs before the order is compared.
  ASSERT_TRUE(scene.StepUntilRealtime([&] { return Names(panel).back() != "-"; }));
  scene.GetWorld().Step();
  EXPECT_EQ(Names(panel), (std::vector<std::string>{"LG00", "LG01", "LG02", "LG03", "LG04", "LG05", "LG06"}));
  EXPECT_EQ(panel.lightTexture2D[3]->Width(), 1);

  // All-off shows picture 0 as the background.
  panel.OnOffLighting();
  ASSERT_NE(panel.lightingView->GetSprite(), nullptr);
  // Compares pointers: the background must use the very texture held in slot 0, not an equal copy.
  EXPECT_EQ(panel.lightingView->GetSprite()->Texture(), panel.lightTexture2D[0]);
}

TEST_F(LightGroupPicturesTest, WithoutTheSchoolsFolderTheBuiltInPicturesAreTaken) {
  // Only the resources folder is filled here. A single step is enough for these pictures, with no
  // wait on real time.
  Pictures({}, scene.ResourcesFolder());
  LightGroupPanel& panel = Panel();
  scene.GetWorld().Step();  // the panel loads on its start step
  EXPECT_EQ(Names(panel), (std::vector<std::string>{"LG00", "LG01", "LG02", "LG03", "LG04", "LG05", "LG06"}));
}

TEST_F(LightGroupPicturesTest, ADamagedPictureIsSkippedAndTheRestStayInArrivalOrder) {
  Pictures("LG03");
  LightGroupPanel& panel = Panel();
  ASSERT_TRUE(scene.StepUntilRealtime([&] {
    const std::vector<std::string> names = Names(panel);
    // The count of empty slots starts at seven and falls as pictures arrive, so exactly one left
    // means six have loaded.
    return std::count(names.begin(), names.end(), "-") == 1;
  }));
  // The extra 300 ms gives a wrongly accepted seventh picture time to appear before the slots are
  // checked.
  scene.StepForRealtime(std::chrono::milliseconds(300));
  const std::vector<std::string> names = Names(panel);
  EXPECT_EQ(names.back(), "-") << "six pictures arrived";
  // The six pictures fill slots 0 to 5 with no gap at index 3. Their order depends on arrival, so
  // they are compared as a set.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end() - 1),
            (std::set<std::string>{"LG00", "LG01", "LG02", "LG04", "LG05", "LG06"}));
  panel.OnOffLighting();  // a picture that never came does not stop the controls
  panel.OnRange();
  panel.OnNear();
  EXPECT_EQ(panel.lightState, 2);
}

}  // namespace
