// The keyboard on the light panel: the lamp and indicator keys press its own controls, as a
// finger on them would.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/framework/UIPanelManager.h"
#include "hud/HudTestScene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputInjector.h"
#include "platform/ui/KeyCode.h"
#include "subject3/LightGroupPanel.h"
#include "subject3/LightGroupPanelTemplate.h"
#include "vehicle/controls/KeyboardControls.h"

namespace {

using engine::KeyCode;

class LightPanelKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LightGroupPanelTemplate::Register();
    panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<LightGroupPanel>();
    ASSERT_NE(panel, nullptr);
    scene.GetWorld().Step();
    panel->OnOffLighting();
  }

  void Press(KeyCode key, int frames = 3) {
    engine::InputInjector keys(scene.GetWorld());
    keys.KeyDown(key);
    Steps(frames);
    keys.KeyUp(key);
    Steps(3);
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) scene.GetWorld().Step();
  }
  bool On(LightTab tab) const {
    const std::vector<LightTab> on = panel->JudgedOn();
    return std::find(on.begin(), on.end(), tab) != on.end();
  }

  hudtest::HudScene scene;
  LightGroupPanel* panel = nullptr;
};

TEST_F(LightPanelKeysTest, LampKeysPressTheKnobAndStalk) {
  ASSERT_NE(panel->Owner().GetComponent<KeyboardControls>(), nullptr);
  Press(KeyCode::Alpha2);  // clearance
  EXPECT_EQ(panel->lightState, 1);
  Press(KeyCode::Alpha3);  // low beam
  EXPECT_EQ(panel->lightState, 2);
  EXPECT_TRUE(On(LightTab::near));
  Press(KeyCode::Alpha4);  // high beam
  EXPECT_EQ(panel->lightState, 3);
  Press(KeyCode::Alpha6);  // the stalk back: low beam
  EXPECT_EQ(panel->lightState, 2);
  Press(KeyCode::Alpha7);  // fog
  EXPECT_TRUE(On(LightTab::fog));
  Press(KeyCode::Alpha8);  // hazard
  EXPECT_EQ(panel->turnLightstateBox, 'W');
  Press(KeyCode::Alpha8);
  Press(KeyCode::Q);  // the indicator keys work this panel's stalk
  EXPECT_EQ(panel->turnLightstateBox, 'L');
  Press(KeyCode::Z);
  EXPECT_EQ(panel->turnLightstateBox, 'S');
  Press(KeyCode::Alpha1);  // all off
  EXPECT_TRUE(panel->JudgedOn().empty());
}

// The flash key holds the flash control while held, like a finger pulling the stalk.
TEST_F(LightPanelKeysTest, TheFlashKeyFlashesWhileHeld) {
  engine::InputInjector keys(scene.GetWorld());
  keys.KeyDown(KeyCode::Alpha5);
  Steps(5);
  EXPECT_TRUE(panel->isSwap);
  keys.KeyUp(KeyCode::Alpha5);
  Steps(3);
  EXPECT_FALSE(panel->isSwap);
  EXPECT_TRUE(On(LightTab::swap));
}

}  // namespace
