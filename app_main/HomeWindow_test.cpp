// The application's screens drawn by the desktop renderer: the start-up's home screen against
// its reference picture, and every screen in windows of three shapes (4:3, 16:9, 21:9) with
// our built pictures, checked for labels that stand out from what is behind them, parts
// drawn past the window's edge and on-screen controls without their picture. The pictures
// of the shapes are left in DF_SCREENS_OUT (default: <temp>/drivefield-screens) for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/ChannelMain.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/HostMessageChannel.h"
#include "app/startup/ApplicationScenes.h"
#include "hud/ActualCombatPanel.h"
#include "hud/HudTemplates.h"
#include "hud/MessageNotify.h"
#include "hud/ScrollMessage.h"
#include "platform/base/Settings.h"
#include "platform/core/Object.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlTestSupport.h"
#include "platform/gl/PngWriter.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputInjector.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "screens/GuidePanel.h"
#include "screens/HelpPanel.h"
#include "screens/HomePanel.h"
#include "screens/LoadingPanel.h"
#include "screens/ScreensTestScene.h"
#include "screens/SubjectCard.h"
#include "screens/SubjectPanel.h"
#include "subject3/LightGroupPanel.h"
#include "subject3/LightGroupPanelTemplate.h"
#include "subject3/S3MissionInfo.h"
#include "subject3/S3MissionSwitcher.h"
#include "subject3/TaskListS3.h"
#include "tests/support/TestTree.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/controls/InputControl.h"

namespace {

using engine::testing::ExpectMatchesReference;
using engine::testing::GlEnvironment;
using engine::testing::PixelOf;

// Registered while the program's globals are set up, before the tests run. GoogleTest takes
// ownership of the environment, so the pointer is never deleted here and exists only to make the
// call happen.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GlEnvironment);

constexpr const char* kSchool = "远航驾校";

TEST(HomeWindow, TheStartUpEndsOnTheHomeScreenWithItsSchoolAndLabels) {
  if (GlEnvironment::SharedWindow() == nullptr) GTEST_SKIP() << "no display and no Xvfb: nothing to draw on";
  constexpr int kWidth = 960;
  constexpr int kHeight = 540;
  // Set before the scene is built, so that the application is laid out for the same size the
  // renderer is asked for below.
  engine::Screen::SetResolution(kWidth, kHeight);
  {
    screenstest::ScreensScene app;
    // The start-up makes the application's own panel canvas, not the fixture's.
    engine::Object::DestroyImmediate(app.GetCanvas().Owner());
    app.InstallBuiltinPackage();
    // Writes the school's name into the package's configuration before the start-up scene loads.
    // The title is compared with the same constant further down.
    app.WriteConfig(app.Hub().PathIndicate.PkgN, kSchool, {});
    engine::GlRenderer renderer(app.GetWorld());

    ASSERT_TRUE(app.GetWorld().Scenes().LoadScene(ChannelMain::kSceneName));
    // Both conditions are needed: the home panel may already be shown while the loading panel
    // still lies over it.
    ASSERT_TRUE(app.StepRealtime([&] { return app.Shown<HomePanel>() && !app.Shown<LoadingPanel>(); }));
    // Past the panel's opening fade.
    app.GetWorld().Step(100);
    HomePanel& home = *app.Panel<HomePanel>();
    // The panels, laid out for 1920 x 1080, fit the half-size window.
    const engine::SceneObject* canvas = engine::SceneObject::FindWithTag(UIPanelManager::kCanvasTag);
    ASSERT_NE(canvas, nullptr);
    // 960 / 1920 and 540 / 1080 are both 0.5, so width and height agree on the factor and the
    // window's shape does not matter here.
    EXPECT_FLOAT_EQ(canvas->GetComponent<engine::Canvas>()->ScaleFactor(), 0.5f);
    ASSERT_EQ(home.titleText->GetText(), kSchool);

    const auto picture = renderer.RenderToPicture(kWidth, kHeight);
    ASSERT_NE(picture, nullptr);
    // A picture also comes back from a frame without any interface in it; this tells an empty
    // frame apart from a mismatch with the reference.
    EXPECT_GT(renderer.LastFrame().ui_batches, 0);
    ExpectMatchesReference(*picture, "home");

    // The desktop host's sign-in form, asked for as the home screen asks its host, lies on
    // top with the typed name in its focused field.
    InstallDesktopHost(app.GetWorld());
    HostMessageChannel::Send("3,");
    // The request and the form's layout take a few steps. Typing sooner would find no focused
    // field to receive the text.
    app.GetWorld().Step(5);
    engine::InputInjector(app.GetWorld()).Type("learner");
    app.GetWorld().Step(3);
    const auto form = renderer.RenderToPicture(kWidth, kHeight);
    ASSERT_NE(form, nullptr);
    ExpectMatchesReference(*form, "home-sign-in");
  }
  // The resolution is kept in settings that outlast the test, so they are removed once the
  // application in the inner block has been destroyed.
  engine::Settings::Unset(engine::Screen::kWidthSetting);
  engine::Settings::Unset(engine::Screen::kHeightSetting);
}

namespace fs = std::filesystem;
using screenstest::MakeEntry;
using screenstest::ScreensScene;

// The name goes into both the picture's file name and the test's name, so it has to be made of
// characters that both accept.
struct Shape {
  const char* name;
  int width;
  int height;
};
// 800 / 600 is 1.33, 960 / 540 is 1.78 and 1260 / 540 is 2.33, which is 21 / 9. The last two share
// a height, so between them only the width changes.
constexpr std::array<Shape, 3> kShapes{{{"4x3", 800, 600}, {"16x9", 960, 540}, {"21x9", 1260, 540}}};

// Folders that are missing on the way are created and existing ones are left alone, so pictures of
// earlier runs stay until a picture of the same name replaces them. A folder that cannot be made
// throws and fails the test.
fs::path OutputFolder() {
  const char* out = std::getenv("DF_SCREENS_OUT");
  const fs::path folder = out != nullptr ? fs::path(out) : fs::temp_directory_path() / "drivefield-screens";
  fs::create_directories(folder);
  return folder;
}

/// A pixel box, x0..x1 and y0..y1 (y up), exclusive ends.
struct Box {
  float x0, y0, x1, y1;
  // Also true for an inverted box, which is what Intersect returns when its two boxes do not meet.
  [[nodiscard]] bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// Boxes that do not meet give an inverted result, not a special value: 0..10 and 20..30 in x yield
// x0 = 20 and x1 = 10. Ask Empty before using the result as an area.
Box Intersect(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The upright box around all four corners. For a turned rectangle it is larger than the rectangle
// itself, so the edge check and the label scan then cover some ground the graphic does not.
Box BoxOf(const engine::RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const auto& c : corners) {
    box = {std::min(box.x0, c.x), std::min(box.y0, c.y), std::max(box.x1, c.x), std::max(box.y1, c.y)};
  }
  return box;
}

// Walks up through the parents and puts each name in front, giving for example
// "Canvas/Panel/Label", so that a failure message names the exact object.
std::string PathOf(const engine::SceneObject& object) {
  std::string path = object.Name();
  for (const engine::Transform* up = object.GetTransform().Parent(); up != nullptr; up = up->Parent()) {
    path = up->Owner().Name() + "/" + path;
  }
  return path;
}

/// A graphic the renderer draws, with the part of it that masks let through.
struct Drawn {
  const engine::Graphic* graphic;
  Box visible;
};

// Leaves out what cannot be seen: disabled graphics, nearly transparent ones and labels of nothing
// but blanks. Such a label would otherwise fail the readability check for having no ink.
bool Draws(const engine::Graphic& graphic) {
  if (!graphic.IsActiveAndEnabled() || graphic.DrawnColor().a <= 0.01f) return false;
  if (const auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
    const std::string& shown = text->DisplayText();
    return shown.find_first_not_of(" \n\t") != std::string::npos;
  }
  return true;
}

// Walks the tree from the parent down, narrowing the clip box as it goes. An inactive object ends
// the walk for everything below it, as nothing there is drawn.
void CollectDrawn(const engine::SceneObject& object, const Box& clip, std::vector<Drawn>& out) {
  if (!object.ActiveInHierarchy()) return;
  const auto* rect = object.GetComponent<engine::RectTransform>();
  for (const auto& component : object.Components()) {
    const auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
    if (graphic == nullptr || rect == nullptr || !Draws(*graphic)) continue;
    // What a mask hides completely is dropped here. A list row scrolled out of view is therefore
    // neither judged for its position nor searched for ink.
    const Box visible = Intersect(BoxOf(*rect), clip);
    if (!visible.Empty()) out.push_back({graphic, visible});
  }
  // A mask narrows the box for the children only; the object's own graphics were clipped above
  // with the box it was given. Nested masks add up, since each one cuts the box left by those
  // above it.
  Box inner = clip;
  if (const auto* mask = object.GetComponent<engine::Mask>();
      mask != nullptr && mask->IsActiveAndEnabled() && rect != nullptr) {
    inner = Intersect(clip, BoxOf(*rect));
  }
  for (const engine::Transform* child : object.GetTransform().Children())
    CollectDrawn(child->Owner(), inner, out);
}

std::vector<Drawn> DrawnUnder(const engine::SceneObject& root) {
  std::vector<Drawn> drawn;
  // Starts from a box far larger than any window and not from the window itself. Clipping to the
  // window here would hide the very overhang that ExpectInsideTheWindow looks for.
  constexpr float kFar = 1.0e6f;
  CollectDrawn(root, {-kFar, -kFar, kFar, kFar}, drawn);
  return drawn;
}

// Relative luminance as the web accessibility guidelines define it: each sRGB channel is made
// linear, then weighted. The weights add up to 1, so black gives 0 and white gives 1. The fourth
// channel, alpha, is not used.
double Luminance(const std::array<int, 4>& p) {
  const auto linear = [](int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

// The order of the arguments does not matter, as the lighter one goes on top. Equal values give 1,
// and white against black gives 1.05 / 0.05 = 21.
double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

/// One screen as the window shows it, and the checks on what root draws.
class Screenshot {
 public:
  // Keeps a reference to the renderer, which must live as long as this object, but a copy of the
  // shape.
  Screenshot(engine::GlRenderer& renderer, const Shape& shape) : renderer_(renderer), shape_(shape) {}

  /// Draws the window and checks what the screen's roots (its panels) draw.
  void Take(const std::string& name, const std::vector<const engine::SceneObject*>& roots) {
    SCOPED_TRACE(name + " " + shape_.name);
    const auto picture = renderer_.RenderToPicture(shape_.width, shape_.height);
    ASSERT_NE(picture, nullptr);
    const fs::path file = OutputFolder() / (name + "_" + shape_.name + ".png");
    // Written before the checks, so that a screen that fails them still leaves its picture to look
    // at.
    ASSERT_TRUE(engine::PngWriter::Write(file, *picture)) << file;
    std::vector<Drawn> drawn;
    for (const engine::SceneObject* root : roots) {
      // Only what lies under the given roots is judged. Panels left open beneath them are still in
      // the picture, but count merely as background.
      const std::vector<Drawn> part = DrawnUnder(*root);
      drawn.insert(drawn.end(), part.begin(), part.end());
    }
    ExpectInsideTheWindow(drawn);
    ExpectPictureViewsFilled(drawn);
    // Uses the picture taken above as the one with labels, so nothing may step the world in
    // between: movement would be taken for ink.
    ExpectLabelsReadable(*picture, drawn);
  }

 private:
  /// A picture view drawn without its picture is a white sheet.
  static void ExpectPictureViewsFilled(const std::vector<Drawn>& drawn) {
    for (const Drawn& part : drawn) {
      if (const auto* view = dynamic_cast<const engine::RawImage*>(part.graphic)) {
        EXPECT_NE(view->GetTexture(), nullptr) << PathOf(view->Owner()) << " is drawn without its picture";
      }
    }
  }

  void ExpectInsideTheWindow(const std::vector<Drawn>& drawn) const {
    // Leaves room for rounding in the layout. In a window 800 wide, a part may reach from -1.5 to
    // 801.5 before it counts as past the edge.
    constexpr float kSlack = 1.5f;
    const Box window{-kSlack, -kSlack, shape_.width + kSlack, shape_.height + kSlack};
    for (const Drawn& part : drawn) {
      const Box& b = part.visible;
      EXPECT_TRUE(b.x0 >= window.x0 && b.y0 >= window.y0 && b.x1 <= window.x1 && b.y1 <= window.y1)
          << PathOf(part.graphic->Owner()) << " reaches past the window: " << b.x0 << ".." << b.x1 << " x "
          << b.y0 << ".." << b.y1;
    }
  }

  /// Renders once more without the labels; a label's ink is where the two pictures differ,
  /// and enough of it must stand out from what lies behind it (a contrast of 3:1).
  void ExpectLabelsReadable(const engine::Texture2D& with, const std::vector<Drawn>& drawn) const {
    std::vector<engine::Text*> labels;
    std::vector<Box> boxes;
    for (const Drawn& part : drawn) {
      if (const auto* text = dynamic_cast<const engine::Text*>(part.graphic)) {
        // The walk hands out const graphics, but the labels must be switched off for the second
        // picture. The change lasts for that one rendering only.
        labels.push_back(const_cast<engine::Text*>(text));
        boxes.push_back(part.visible);
      }
    }
    for (engine::Text* label : labels) label->SetEnabled(false);
    const auto without = renderer_.RenderToPicture(shape_.width, shape_.height);
    // Switched on again before the assertion below can leave the function. Only enabled labels
    // were collected, so enabling them all restores the state they had.
    for (engine::Text* label : labels) label->SetEnabled(true);
    ASSERT_NE(without, nullptr);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      // A label may pass the edge check and still stick out by up to 1.5 pixels. Cutting its box
      // to the window keeps the loops below within the picture.
      const Box box = Intersect(
          boxes[i], {0.0f, 0.0f, static_cast<float>(shape_.width), static_cast<float>(shape_.height)});
      int ink = 0;
      int strong = 0;
      // The start is rounded down and the end up, so pixels the box covers only in part are
      // included: 10.4 to 20.2 visits 10 to 20.
      for (int y = static_cast<int>(box.y0); y < static_cast<int>(std::ceil(box.y1)); ++y) {
        for (int x = static_cast<int>(box.x0); x < static_cast<int>(std::ceil(box.x1)); ++x) {
          const auto a = engine::testing::PixelOf(with, x, y);
          const auto b = engine::testing::PixelOf(*without, x, y);
          // The channel differences are summed and small ones are passed over: 3 in each channel
          // makes 9 and is skipped, 4 in each makes 12 and counts as ink.
          if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 12) continue;
          ++ink;
          // Compares the pixel with the label to the same pixel without it, so a label on a
          // photograph is measured against what lies behind each of its pixels, not against an
          // average.
          if (Contrast(Luminance(a), Luminance(b)) >= 3.0) ++strong;
        }
      }
      // An eighth of the ink is enough, because the soft edges of letters blend into the
      // background. 400 ink pixels need 50 strong ones; 20 would need 2, but at least 4 are asked
      // for. A label in its background's own colour has no ink at all and fails by that minimum.
      EXPECT_GE(strong, std::max(4, ink / 8))
          << PathOf(labels[i]->Owner()) << " \"" << labels[i]->GetText()
          << "\" does not stand out: " << strong << " of " << ink << " ink pixels reach a contrast of 3";
    }
  }

  engine::GlRenderer& renderer_;
  Shape shape_;
};

/// Our built resources in place of the fixture's folder, for the pictures.
void UseBuiltResources() {
  // To be called after the scene fixture is built, as it replaces the folder chosen there, and
  // before the start-up scene loads its pictures.
  engine::Settings::Set("folders.resources", (testtree::SchoolOut() / "Resources").string());
}

/// The application from its start, with the built pictures and a school with every mode.
class ScreensWindow : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    if (GlEnvironment::SharedWindow() == nullptr)
      GTEST_SKIP() << "no display and no Xvfb: nothing to draw on";
    // Runs before the test body builds its scene, so the application starts in the window shape of
    // this parameter.
    engine::Screen::SetResolution(GetParam().width, GetParam().height);
  }
  void TearDown() override {
    // Each shape sets its own size in SetUp; clearing it keeps the last one from reaching tests
    // outside this suite.
    engine::Settings::Unset(engine::Screen::kWidthSetting);
    engine::Settings::Unset(engine::Screen::kHeightSetting);
  }

  static const engine::SceneObject& CanvasObject() {
    const engine::SceneObject* canvas = engine::SceneObject::FindWithTag(UIPanelManager::kCanvasTag);
    EXPECT_NE(canvas, nullptr);
    return *canvas;
  }
};

// The order matters in one place: the guide screen is shown for the first entry, 侧方停车, so another
// entry in front would change that picture.
std::vector<screenstest::Entry> EveryMode() {
  return {MakeEntry(10, 2, 1, "侧方停车"), MakeEntry(11, 2, 1, "倒车入库"), MakeEntry(12, 2, 1, "坡道起步"),
          MakeEntry(13, 2, 2, "曲线行驶"), MakeEntry(14, 2, 1, "直角转弯"), MakeEntry(19, 2, 1, "模拟考试"),
          MakeEntry(15, 4, 2, "灯光"),     MakeEntry(17, 3, 2, "全程练习"), MakeEntry(20, 3, 1, "考试")};
}

/// The application started to its home screen on a school with every mode, a renderer on it.
struct HomeOnScreen {
  // Declared before the renderer, so it is destroyed after it. The renderer is built on this
  // scene's world and must not outlive it.
  ScreensScene app;
  std::unique_ptr<engine::GlRenderer> renderer;

  /// False when the home screen never showed.
  [[nodiscard]] bool Open() {
    UseBuiltResources();
    // The fixture's canvas has to be gone before the start-up makes its own, as panels are placed
    // on, and looked up through, the canvas with that tag.
    engine::Object::DestroyImmediate(app.GetCanvas().Owner());
    app.InstallBuiltinPackage(EveryMode());
    renderer = std::make_unique<engine::GlRenderer>(app.GetWorld());
    // A scene that does not load gives false at once, without the wait of up to 60 seconds for a
    // home screen that could not come.
    return app.GetWorld().Scenes().LoadScene(ChannelMain::kSceneName) &&
           app.StepRealtime([this] { return app.Shown<HomePanel>() && !app.Shown<LoadingPanel>(); },
                            std::chrono::seconds(60));
  }
};

TEST_P(ScreensWindow, TheFirstStartShowsItsProgressOverTheCover) {
  ScreensScene app;
  UseBuiltResources();
  engine::Object::DestroyImmediate(app.GetCanvas().Owner());
  // The archive is shipped here where the other tests install the package, so the start-up still
  // has local resources to bring up to date and the loading panel has progress to show.
  app.ShipArchive();
  engine::GlRenderer renderer(app.GetWorld());
  ASSERT_TRUE(app.GetWorld().Scenes().LoadScene(ChannelMain::kSceneName));
  ASSERT_TRUE(app.StepRealtime(
      [&] {
        // Looked up anew on each step, because the panel and its slider need not exist yet when
        // the waiting begins.
        LoadingPanel* loading = app.Panel<LoadingPanel>();
        return loading != nullptr && loading->loadingSlider && loading->loadingSlider->Value() >= 20.0f;
      },
      std::chrono::seconds(60)))
      << "waited for the loading bar to reach 20";
  LoadingPanel& loading = *app.Panel<LoadingPanel>();
  EXPECT_EQ(loading.articleText->GetText(), "更新本地资源");
  EXPECT_NE(loading.loadingDataView->GetText().find(" %"), std::string::npos);
  // Taken while the start-up is still under way: no step is made between the end of the wait and
  // the picture, so the bar stays where it was found.
  Screenshot(renderer, GetParam()).Take("loading", {&loading.Owner()});
}

TEST_P(ScreensWindow, HomeMenusGuideAndMessageBox) {
  ScreensScene app;
  UseBuiltResources();
  engine::Object::DestroyImmediate(app.GetCanvas().Owner());
  app.InstallBuiltinPackage(EveryMode());
  app.WriteConfig(app.Hub().PathIndicate.PkgN, "远航驾校", EveryMode());
  engine::GlRenderer renderer(app.GetWorld());
  ASSERT_TRUE(app.GetWorld().Scenes().LoadScene(ChannelMain::kSceneName));
  ASSERT_TRUE(app.StepRealtime([&] { return app.Shown<HomePanel>() && !app.Shown<LoadingPanel>(); },
                               std::chrono::seconds(60)))
      << "waited for the home screen";
  // Gives the opening fade time to end, as labels still half transparent would be measured with
  // too little contrast.
  app.GetWorld().Step(100);
  Screenshot shot(renderer, GetParam());
  shot.Take("home", {&app.Panel<HomePanel>()->Owner()});

  SubjectPanel& menu = *UIPanelManager::Instance().ShowActivateAnnularViewUI<SubjectPanel>();
  for (const auto& [st, name] :
       {std::pair{std::uint8_t{2}, "menu_subject2"}, std::pair{std::uint8_t{3}, "menu_subject3"}}) {
    // Both pictures come from the same panel, shown again with the other subject. The second also
    // tells whether the rows of the first were replaced properly.
    menu.Show(st);
    app.GetWorld().Step(30);
    shot.Take(name, {&menu.Owner()});
  }

  GuidePanel& guide = *UIPanelManager::Instance().ShowActivateAnnularViewUI<GuidePanel>();
  guide.Show(EveryMode().front());
  app.GetWorld().Step(30);
  shot.Take("guide", {&guide.Owner()});

  HelpPanel::ShowText("连接服务器失败，请检查网络");
  app.GetWorld().Step(5);
  // The panel is looked up only now, as it is ShowText that brings it up. The box lies over the
  // guide, whose labels are not judged again.
  shot.Take("message_box", {&app.Panel<HelpPanel>()->Owner()});
}

TEST_P(ScreensWindow, TheDrivingPanelShowsEveryControlWithItsPicture) {
  HomeOnScreen home;
  ASSERT_TRUE(home.Open()) << "waited for the home screen";
  ScreensScene& app = home.app;
  engine::GlRenderer& renderer = *home.renderer;
  Screenshot shot(renderer, GetParam());
  for (const auto& [layout, name] :
       {std::pair{std::uint8_t{1}, "driving_manual"}, std::pair{std::uint8_t{0}, "driving_automatic"}}) {
    // The gear type is put in place before the panel is shown, so the panel already finds it when
    // it opens; 1 is the manual car and 0 the automatic.
    app.State().SetCurrentStateGearType(layout);
    VehicleContext::Current().gear_layout = layout == 0 ? 1 : layout;
    ActualCombatPanel& panel = *UIPanelManager::Instance().ShowActivateAnnularViewUI<ActualCombatPanel>();
    panel.SetGearType(layout);
    app.GetWorld().Step(5);
    shot.Take(name, {&panel.Owner()});
    std::vector<const InputControl*> controls;
    // A std::function and not a plain lambda, because the walk calls itself by name. Inactive
    // branches are passed over, so controls that the current gear type hides need no picture.
    const std::function<void(const engine::SceneObject&)> walk = [&](const engine::SceneObject& object) {
      if (!object.ActiveInHierarchy()) return;
      if (const auto* control = object.GetComponent<InputControl>()) controls.push_back(control);
      for (const engine::Transform* child : object.GetTransform().Children()) walk(child->Owner());
    };
    walk(panel.Owner());
    // Guards the loop below, which would pass without checking anything if the walk found no
    // controls.
    EXPECT_GT(controls.size(), 10u);
    for (const InputControl* control : controls) {
      const auto* image = control->Owner().GetComponent<engine::Image>();
      // All three links are needed for a picture to appear: the image component, its sprite and
      // the sprite's texture.
      EXPECT_TRUE(image != nullptr && image->GetSprite() != nullptr &&
                  image->GetSprite()->Texture() != nullptr)
          << name << ": " << PathOf(control->Owner()) << " has no picture";
    }
  }
}

TEST_P(ScreensWindow, TheRoadTestShowsItsChecklistDeductionAndNotice) {
  HomeOnScreen home;
  ASSERT_TRUE(home.Open()) << "waited for the home screen";
  ScreensScene& app = home.app;
  engine::GlRenderer& renderer = *home.renderer;
  app.State().SetCurrentStateGearType(1);
  VehicleContext::Current().gear_layout = 1;
  ActualCombatPanel& panel = *UIPanelManager::Instance().ShowActivateAnnularViewUI<ActualCombatPanel>();
  panel.SetGearType(1);
  panel.schoolName->SetText("远航驾校");
  // Has to come before the checklist is shown, since the panel is made from the templates
  // registered here.
  TaskListS3::RegisterTemplates();
  TaskListS3& checklist = *UIPanelManager::Instance().ShowActivateAnnularViewUI<TaskListS3>();
  S3MissionInfo item;
  for (const char* row : {"打开左转向灯", "观察后方交通情况", "转向灯开启满3秒后起步", "起步时不熄火"}) {
    item.Add(row, true, 10, "", 0, 0);
  }
  // The checklist receives the item's address. The item is a local of this test and so lives until
  // after the picture has been taken.
  checklist.m_PracticeUI->InitMission(&item, true, "起步完成");
  checklist.m_PracticeUI->SetMissionTitle("起步", 0);
  // Places a copy of the template registered under the type's name directly on the application's
  // canvas, as a sibling of the panels.
  auto place = [&](const std::string& type) -> engine::SceneObject& {
    return engine::SceneObject::Instantiate(
        *engine::Templates::Get(HudTemplates::Key(type)),
        &engine::SceneObject::FindWithTag(UIPanelManager::kCanvasTag)->GetTransform());
  };
  engine::SceneObject& scroll = place(ManagerTools::TypeFullName<ScrollMessage>());
  engine::SceneObject& notice = place(ManagerTools::TypeFullName<MessageNotify>());
  // The two messages are reached through their Instance pointers next; the objects just placed get
  // a step in the world first.
  app.GetWorld().Step();
  ScrollMessage::Instance->Show("起步熄火,扣100分！", true);
  MessageNotify::Instance->Show("本路段为随机路段，请听取考官指令进行操作！", 10.0f);
  // Fits the message above: a deduction of 100 from a full score of 100 leaves 0.
  panel.SetDynamicScoreView(0);
  app.GetWorld().Step(60);
  // Four roots are given because the checklist and the two messages are not children of the
  // driving panel, so walking that alone would leave their labels unchecked.
  Screenshot(renderer, GetParam()).Take("road_test", {&panel.Owner(), &checklist.Owner(), &scroll, &notice});
}

TEST_P(ScreensWindow, TheLightExamShowsItsKnobAndStalkPictures) {
  HomeOnScreen home;
  ASSERT_TRUE(home.Open()) << "waited for the home screen";
  ScreensScene& app = home.app;
  engine::GlRenderer& renderer = *home.renderer;
  // Makes the panel's template known; showing the panel on the next line depends on it.
  LightGroupPanelTemplate::Register();
  LightGroupPanel& panel = *UIPanelManager::Instance().ShowActivateAnnularViewUI<LightGroupPanel>();
  app.GetWorld().Step(5);
  Screenshot(renderer, GetParam()).Take("light_exam", {&panel.Owner()});
  for (const char* control : {"Rocking", "PointerFog"}) {
    const engine::Transform* found = panel.GetTransform().Find(control);
    ASSERT_NE(found, nullptr) << control;
    const auto* image = found->Owner().GetComponent<engine::Image>();
    EXPECT_TRUE(image != nullptr && image->GetSprite() != nullptr) << control << " has no picture";
  }
  // An image holds one sprite at a time, so the picture alone cannot vouch for the stalk's other
  // positions. All three sprites are therefore checked directly.
  for (const auto& sprite : {panel.rockingD, panel.rockingL, panel.rockingH}) EXPECT_NE(sprite, nullptr);
}

// Runs each of the suite's five tests once for every shape, fifteen runs in all.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreensWindow, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           // Gives names such as "Shape4x3". GoogleTest accepts only letters,
                           // digits and underscores here, which is why the shape is not written
                           // with a colon.
                           return std::string("Shape") + info.param.name;
                         });

}  // namespace
