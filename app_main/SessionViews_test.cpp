// What a learner sees of the world in each session, drawn by the desktop renderer in a window
// under Xvfb: the session is entered by playing its shipped start script, then the driver's
// view and a look straight down are drawn and checked for the ground and the painted lines
// (with the panels hidden, so the checks see the world and not what covers it), and the
// dashboard's needles are seen to follow the speed and the engine speed, and the Subject 3
// result screen's list of deductions is checked for readable labels. The pictures,
// with the panels, are left in the build tree (session_views/) for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_main/testing/InputScript.h"
#include "app_main/testing/SessionPlayer.h"
#include "hud/ActualCombatPanel.h"
#include "hud/ExamView.h"
#include "hud/SettlementPanel.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlTestSupport.h"
#include "platform/gl/PngWriter.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "subject3/BackgroundTrafficLight.h"
#include "subject3/SignsControl.h"
#include "subject3/TrafficLightsState.h"
#include "tests/support/TestTree.h"
#include "vehicle/CarCameras.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/DashBoard.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/Setup.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::GlEnvironment;
using engine::testing::PixelOf;
using scripttest::InputScript;
using scripttest::SessionPlayer;

[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GlEnvironment);

const fs::path kSchool = testtree::SchoolOut();
const fs::path kScripts = testtree::SourceDir() / "content/scripts";
constexpr int kWidth = 960;
constexpr int kHeight = 540;

/// The pictures' folder: DF_SCREENS_OUT, else the temporary folder (the tests run in the
/// source tree, which is no place for their output).
fs::path PictureFolder() {
  const char* out = std::getenv("DF_SCREENS_OUT");
  const fs::path base =
      out != nullptr && *out != '\0' ? fs::path(out) : fs::temp_directory_path() / "drivefield-screens";
  const fs::path folder = base / "session_views";
  fs::create_directories(folder);
  return folder;
}

void Keep(const engine::Texture2D& picture, const std::string& name) {
  EXPECT_TRUE(engine::PngWriter::Write(PictureFolder() / (name + ".png"), picture)) << name;
}

/// The session's main camera (the car cameras' own).
engine::Camera* MainCamera() {
  CarCameras* cameras = CarCameras::Instance.Get();
  return cameras != nullptr ? cameras->Owner().GetComponent<engine::Camera>() : nullptr;
}

/// A camera high over point, looking straight down with +z up the picture, drawn over every
/// other camera.
engine::Camera& TopView(const engine::Vector3& point, float height) {
  engine::SceneObject& object = engine::SceneObject::Create("TestTopView");
  object.GetTransform().SetPositionAndRotation(point + engine::Vector3(0.0f, height, 0.0f),
                                               engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
  auto& camera = object.AddComponent<engine::Camera>();
  camera.SetDepth(100.0f);
  camera.SetFieldOfView(40.0f);
  return camera;
}

/// Where world lands in a picture of camera (pixels, y up as Texture2D keeps them).
std::array<int, 2> PixelAt(const engine::Camera& camera, const engine::Vector3& world) {
  const engine::Matrix4x4 view_projection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  const engine::Vector4 clip = view_projection * engine::Vector4(world.x, world.y, world.z, 1.0f);
  return {static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kWidth),
          static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kHeight)};
}

int Brightness(const std::array<int, 4>& pixel) {
  return (pixel[0] + pixel[1] + pixel[2]) / 3;
}

/// The brightest pixel within 2 of the point where world lands in picture, or -1 outside it.
int BrightestNear(const engine::Texture2D& picture, const engine::Camera& camera,
                  const engine::Vector3& world) {
  const auto at = PixelAt(camera, world);
  if (at[0] < 2 || at[1] < 2 || at[0] >= kWidth - 2 || at[1] >= kHeight - 2) return -1;
  int brightest = 0;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx)
      brightest = std::max(brightest, Brightness(PixelOf(picture, at[0] + dx, at[1] + dy)));
  }
  return brightest;
}

/// The mean brightness within 2 of the point where world lands in picture.
int MeanNear(const engine::Texture2D& picture, const engine::Camera& camera, const engine::Vector3& world) {
  const auto at = PixelAt(camera, world);
  int sum = 0;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) sum += Brightness(PixelOf(picture, at[0] + dx, at[1] + dy));
  }
  return sum / 25;
}

/// How strongly orange (the dashboard's needles) the most orange pixel within 2 of the point
/// where world lands in picture is: red over blue, or -1 outside the picture.
int OrangeNear(const engine::Texture2D& picture, const engine::Camera& camera, const engine::Vector3& world) {
  const auto at = PixelAt(camera, world);
  if (at[0] < 2 || at[1] < 2 || at[0] >= kWidth - 2 || at[1] >= kHeight - 2) return -1;
  int most = 0;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const auto pixel = PixelOf(picture, at[0] + dx, at[1] + dy);
      most = std::max(most, pixel[0] - pixel[2]);
    }
  }
  return most;
}

/// The world alone: drawn with every canvas (panels, controls, texts) switched off.
std::shared_ptr<engine::Texture2D> WorldPicture(SessionPlayer& player, engine::GlRenderer& renderer) {
  std::vector<engine::SceneObject*> hidden;
  for (engine::Canvas* canvas : player.GetWorld().FindObjectsOfType<engine::Canvas>()) {
    engine::SceneObject& object = canvas->Owner();
    if (!object.ActiveSelf()) continue;
    object.SetActive(false);
    hidden.push_back(&object);
  }
  auto picture = renderer.RenderToPicture(kWidth, kHeight);
  for (engine::SceneObject* object : hidden) object->SetActive(true);
  return picture;
}

/// Share of the pixels in rows [y0, y1) and columns [x0, x1) that show color (within 6 a
/// channel).
double ShareIn(const engine::Texture2D& picture, int x0, int x1, int y0, int y1, const engine::Color& color) {
  const std::array<int, 3> want = {static_cast<int>(color.r * 255.0f + 0.5f),
                                   static_cast<int>(color.g * 255.0f + 0.5f),
                                   static_cast<int>(color.b * 255.0f + 0.5f)};
  long matching = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const auto pixel = PixelOf(picture, x, y);
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && std::abs(pixel[c] - want[c]) <= 6;
      matching += same ? 1 : 0;
    }
  }
  return static_cast<double>(matching) / static_cast<double>(static_cast<long>(y1 - y0) * (x1 - x0));
}

double ShareOf(const engine::Texture2D& picture, int y0, int y1, const engine::Color& color) {
  return ShareIn(picture, 0, picture.Width(), y0, y1, color);
}

class SessionViews : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GlEnvironment::SharedWindow() == nullptr)
      GTEST_SKIP() << "no display and no Xvfb: nothing to draw on";
    ASSERT_TRUE(SessionPlayer::SchoolBuilt(kSchool)) << "our school is not built in " << kSchool;
  }

  /// Plays the start script name on player.
  static void Enter(SessionPlayer& player, const std::string& name) {
    std::string error;
    const auto script = InputScript::Load((kScripts / name).string(), error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(player.Play(*script, error)) << error;
    ASSERT_NE(MainCamera(), nullptr) << "no session camera after " << name;
  }

  /// Draws the orbit and the driver's seat views (kept as <session>_orbit and
  /// <session>_driver) and checks that the ground fills the lower third of the driver's.
  static void CheckDriverViews(SessionPlayer& player, engine::GlRenderer& renderer,
                               const std::string& session) {
    CarCameras& cameras = *CarCameras::Instance.Get();
    cameras.SetCameraAngle(1);
    player.Advance(0.2);
    Keep(*renderer.RenderToPicture(kWidth, kHeight), session + "_orbit");
    const auto orbit = WorldPicture(player, renderer);
    Keep(*orbit, session + "_orbit_world");
    // Above the horizon the sky shows in its colour, opaque (a see-through sky reads as
    // white in a picture and lets the panel behind a mirror view show through).
    const auto sky_pixel = PixelOf(*orbit, kWidth / 2, kHeight - 4);
    const engine::Color sky_colour = MainCamera()->BackgroundColor();
    EXPECT_EQ(sky_pixel[3], 255) << session << ": the orbit view's sky is see-through";
    EXPECT_GT(ShareOf(*orbit, kHeight - kHeight / 6, kHeight, sky_colour), 0.5)
        << session << ": the orbit view's sky is not the camera's background";
    cameras.SetCameraAngle(0);
    player.Advance(0.2);
    Keep(*renderer.RenderToPicture(kWidth, kHeight), session + "_driver");
    const auto driver = WorldPicture(player, renderer);
    // The lower third is ground and the car, never the sky behind them.
    const engine::Color sky = MainCamera()->BackgroundColor();
    EXPECT_LT(ShareOf(*driver, 0, kHeight / 3, sky), 0.02) << session << ": sky shows below the horizon";
    EXPECT_GT(renderer.LastFrame().shadow_casters, 0) << session << ": the sun casts no shadow";
  }
};

TEST_F(SessionViews, LessonAShowsTheGroundBelowTheHorizon) {
  SessionPlayer player(kSchool);
  ASSERT_NO_FATAL_FAILURE(Enter(player, "lesson_a_start.txt"));
  engine::GlRenderer renderer(player.GetWorld());
  CheckDriverViews(player, renderer, "lesson_a");
}

TEST_F(SessionViews, Subject2FieldShowsTheBayLinesFromAbove) {
  SessionPlayer player(kSchool);
  ASSERT_NO_FATAL_FAILURE(Enter(player, "subject2_practice_start.txt"));
  engine::GlRenderer renderer(player.GetWorld());
  CheckDriverViews(player, renderer, "subject2");

  // The reverse-parking bay, its side lines 1.22 m either side of its centre line.
  const engine::Vector3 bay{0.0f, 0.0f, -2.45f};
  engine::Camera& top = TopView(bay, 14.0f);
  const auto picture = renderer.RenderToPicture(kWidth, kHeight);
  Keep(*picture, "subject2_top_bay");
  const auto inside = PixelAt(top, bay);
  const int ground = Brightness(PixelOf(*picture, inside[0], inside[1]));
  for (const float x : {-1.216f, 1.216f}) {
    const auto line = PixelAt(top, {x, 0.0f, -2.45f});
    int brightest = 0;
    for (int dx = -3; dx <= 3; ++dx)
      brightest = std::max(brightest, Brightness(PixelOf(*picture, line[0] + dx, line[1])));
    EXPECT_GT(brightest, ground + 25) << "no bay line at pixel " << line[0] << ", " << line[1];
  }
  engine::Object::DestroyImmediate(top.Owner());
}

TEST_F(SessionViews, Subject2FieldShowsThePaintedLinesFromAbove) {
  SessionPlayer player(kSchool);
  ASSERT_NO_FATAL_FAILURE(Enter(player, "subject2_practice_start.txt"));
  engine::GlRenderer renderer(player.GetWorld());
  struct Mark {
    const char* name;  // also the picture's
    engine::Vector3 line;
    engine::Vector3 ground;  // beside the line, unpainted: its mean, as the ground is grainy
  };
  const Mark marks[] = {
      {"subject2_top_side_bay", {44.25f, 0.0f, 0.0f}, {40.0f, 0.0f, 0.0f}},
      {"subject2_top_hill_stop_line", {80.0f, 0.8f, 4.0f}, {80.0f, 0.65f, 2.5f}},
      {"subject2_top_right_angle_edge", {118.25f, 0.0f, 2.0f}, {120.0f, 0.0f, 2.0f}},
      {"subject2_top_right_angle_end_line", {128.0f, 0.0f, 9.25f}, {126.0f, 0.0f, 9.25f}},
      {"subject2_top_curve_outer_edge", {169.0f, 0.0f, 10.75f}, {169.0f, 0.0f, 9.0f}},
      {"subject2_top_curve_inner_edge", {169.0f, 0.0f, 7.25f}, {169.0f, 0.0f, 9.0f}},
  };
  for (const Mark& mark : marks) {
    engine::Camera& top = TopView(mark.line, 14.0f);
    const auto picture = WorldPicture(player, renderer);
    Keep(*picture, mark.name);
    const int line = BrightestNear(*picture, top, mark.line);
    const int ground = MeanNear(*picture, top, mark.ground);
    EXPECT_GT(line, ground + 25) << mark.name << ": no painted line brighter than the ground (" << line
                                 << " against " << ground << ")";
    engine::Object::DestroyImmediate(top.Owner());
  }
}

TEST_F(SessionViews, Subject3RouteShowsTheRoadAndItsLaneLinesFromAbove) {
  SessionPlayer player(kSchool);
  ASSERT_NO_FATAL_FAILURE(Enter(player, "subject3_route_start.txt"));
  engine::GlRenderer renderer(player.GetWorld());
  CheckDriverViews(player, renderer, "subject3");
  const engine::Vector3 car = CarStateInfo::Instance->SelectCar->GetTransform().Position();
  engine::Camera& top = TopView(car, 18.0f);
  Keep(*renderer.RenderToPicture(kWidth, kHeight), "subject3_top_car");
  const auto picture = WorldPicture(player, renderer);

  // Each lane line running beside the car shows brighter than the asphalt 0.8 m off it, on
  // a dash at least (the samples run 10 m along it).
  // Every baked road surface has its material (one without is not drawn at all).
  const int line_layer = engine::LayerMask::NameToLayer("RoadLine");
  const int road_layer = engine::LayerMask::NameToLayer("Road");
  int lines = 0;
  player.GetWorld().ForEachSceneObject(false, [&](engine::SceneObject& object) {
    const auto* line = object.GetComponent<engine::MeshRenderer>();
    if (line != nullptr && object.Layer() == road_layer) {
      EXPECT_NE(line->SharedMaterial(), nullptr) << object.Name() << ": a road surface without its material";
    }
    if (object.Layer() != line_layer || line == nullptr || !line->Enabled()) return true;
    const engine::Bounds box = line->WorldBounds();
    const bool beside = std::abs(box.center.x - car.x) < 8.0f && box.extents.x < 0.3f &&
                        box.Min().z < car.z - 5.0f && box.Max().z > car.z + 5.0f;
    if (!beside) return true;
    int contrast = -255;
    for (float z = car.z - 5.0f; z <= car.z + 5.0f; z += 0.25f) {
      const int on = BrightestNear(*picture, top, {box.center.x, box.center.y, z});
      const int off = BrightestNear(*picture, top, {box.center.x + 0.8f, box.center.y, z});
      if (on >= 0 && off >= 0) contrast = std::max(contrast, on - off);
    }
    EXPECT_GT(contrast, 40) << object.Name() << ": no lane line at x " << box.center.x;
    ++lines;
    return true;
  });
  EXPECT_GE(lines, 2) << "no lane lines beside the car";
  engine::Object::DestroyImmediate(top.Owner());
}

// The route's countdown lights and sign column come from our bundles through the scene's
// start-up: the two lights at the east crossing run in turn (one red while the other is not),
// each countdown follows its own light, and the signs wait hidden.
TEST_F(SessionViews, Subject3RouteRunsItsCountdownLightsAndHoldsItsSigns) {
  SessionPlayer player(kSchool);
  ASSERT_NO_FATAL_FAILURE(Enter(player, "subject3_route_start.txt"));
  engine::World& world = player.GetWorld();
  const std::vector<BackgroundTrafficLight*> lights = world.FindObjectsOfType<BackgroundTrafficLight>();
  ASSERT_EQ(lights.size(), 2u);
  using Lamp = BackgroundTrafficLight::LampType;
  for (int sample = 0; sample < 40; ++sample) {
    for (const BackgroundTrafficLight* light : lights) {
      const auto* countdown = light->Owner().GetComponent<TrafficLightsState>();
      ASSERT_NE(countdown, nullptr) << light->Owner().Name();
      EXPECT_EQ(countdown->LightRed(), light->Current() == Lamp::Red);
      EXPECT_EQ(countdown->LightGreen(), light->Current() == Lamp::Green);
      EXPECT_EQ(countdown->m_CurrentType, light->Current());
    }
    // Away from a change the crossing's two directions never both go.
    if (lights[0]->TimeLeft() > 0.1f && lights[1]->TimeLeft() > 0.1f) {
      EXPECT_NE(lights[0]->Current() == Lamp::Red, lights[1]->Current() == Lamp::Red) << "sample " << sample;
    }
    player.Advance(1.0);
  }
  const std::vector<SignsControl*> columns = world.FindObjectsOfType<SignsControl>();
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_EQ(columns[0]->totalNum, 4);
  EXPECT_EQ(columns[0]->curSign, SignsControl::kNone);
  for (const auto& sign : columns[0]->signsList) {
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->GetColor().a, 0.0f);
  }
}

TEST_F(SessionViews, DashboardNeedlesFollowTheSpeedAndTheEngineSpeed) {
  SessionPlayer player(kSchool);
  ASSERT_NO_FATAL_FAILURE(Enter(player, "lesson_a_start.txt"));
  engine::GlRenderer renderer(player.GetWorld());
  CarCameras::Instance->SetCameraAngle(0);
  player.Advance(0.2);
  auto* board = CarStateInfo::Instance->SelectCar->GetComponentInChildren<DashBoard>();
  ASSERT_NE(board, nullptr) << "the car has no dashboard";
  Drivetrain* bridge = board->drivetrain.Get();
  ASSERT_NE(bridge, nullptr);
  engine::SceneObject* speedo = board->speedoMeterNeedleOnBoard.Get();
  engine::SceneObject* tacho = board->tachoMeterNeedleOnBoard.Get();
  ASSERT_TRUE(speedo != nullptr && tacho != nullptr) << "a needle is missing";
  // Scaled time stands still, so no physics step overwrites the speed set here; the
  // dashboard still follows it every frame.
  engine::Time::SetTimeScale(0.0f);
  struct Reading {
    float kmh;
    float rpm;
    const char* text;
  };
  std::vector<std::array<engine::Vector3, 2>> tips;
  for (const Reading reading : {Reading{0.0f, 0.0f, "0"}, Reading{60.0f, 3000.0f, "60"}}) {
    bridge->engine_inout.velo = reading.kmh / 3.6f;
    bridge->engine_inout.rpm = reading.rpm;
    player.Advance(0.1);
    ASSERT_NE(board->textMeshSpeed.Get(), nullptr);
    EXPECT_EQ(board->textMeshSpeed->Text(), reading.text);
    const auto picture = WorldPicture(player, renderer);
    Keep(*picture, "lesson_a_dashboard_" + std::string(reading.text) + "kmh");
    const engine::Camera& eye = *MainCamera();
    tips.push_back({speedo->GetTransform().TransformPoint({0.0f, 0.04f, 0.0f}),
                    tacho->GetTransform().TransformPoint({0.0f, 0.04f, 0.0f})});
    for (const engine::Vector3& tip : tips.back())
      EXPECT_GT(OrangeNear(*picture, eye, tip), 100) << reading.kmh << " km/h: no needle tip where it points";
    if (tips.size() == 2) {
      for (const engine::Vector3& rest : tips.front())
        EXPECT_LT(OrangeNear(*picture, eye, rest), 60)
            << "a needle stayed at rest at " << reading.kmh << " km/h";
    }
  }
  engine::Time::SetTimeScale(1.0f);
}

/// A label on screen: its text and, once found, the box of its ink (pixels, y up).
struct Label {
  engine::Text* text;
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  int ink = 0;
  int strong = 0;
};

double Luminance(const std::array<int, 4>& p) {
  const auto linear = [](int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

/// The active, non-empty texts under object (itself included), in scene order.
void CollectLabels(engine::SceneObject& object, std::vector<Label>& labels) {
  if (!object.ActiveInHierarchy()) return;
  auto* text = object.GetComponent<engine::Text>();
  if (text != nullptr && text->IsActiveAndEnabled() &&
      text->DisplayText().find_first_not_of(" \n\t") != std::string::npos) {
    labels.push_back({text});
  }
  for (engine::Transform* child : object.GetTransform().Children()) CollectLabels(child->Owner(), labels);
}

TEST_F(SessionViews, Subject3ResultListsItsDeductionsInReadableRows) {
  SessionPlayer player(kSchool);
  std::string error;
  const auto script = InputScript::Load((kScripts / "subject3_route_no_start_indicator.txt").string(), error);
  ASSERT_TRUE(script) << error;
  ASSERT_TRUE(player.Play(*script, error)) << error;
  ASSERT_FALSE(player.ResultTexts().empty()) << "the script did not end on the result screen";
  SettlementPanel* panel = nullptr;
  for (SettlementPanel* found : player.GetWorld().FindObjectsOfType<SettlementPanel>()) panel = found;
  ASSERT_TRUE(panel != nullptr && panel->ex) << "no whole-course result view";
  const ExamView& view = *panel->ex;
  ASSERT_TRUE(view.viewport) << "the result view has no list of deductions";
  engine::GlRenderer renderer(player.GetWorld());
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  // The still scene settles into its static batches over the first frames, which changes
  // pixels here and there; the picture compared against comes after.
  for (int i = 0; i < 4; ++i) (void)renderer.RenderToPicture(width, height);
  const auto picture = renderer.RenderToPicture(width, height);
  Keep(*picture, "subject3_result_list");

  // Each label's ink is where the picture changes when that label alone is switched off; it
  // stands out from what lies behind it (a contrast of 3:1), lies in the window, and no two
  // labels' inks share a pixel row and column range (rows drawn over each other).
  // The deductions' list, the titles, the buttons and the rows of the route's items that its
  // scrolling list shows (the rest lie clipped below its view until it is scrolled).
  std::vector<Label> labels;
  CollectLabels(panel->Owner(), labels);
  ASSERT_TRUE(view.content && view.content->Parent() != nullptr);
  const auto list_view = dynamic_cast<engine::RectTransform&>(*view.content->Parent()).GetWorldCorners();
  std::erase_if(labels, [&](const Label& label) {
    const auto corners = dynamic_cast<engine::RectTransform&>(label.text->GetTransform()).GetWorldCorners();
    const bool in_list = label.text->GetTransform().IsChildOf(view.content->GetTransform());
    return in_list && (corners[0].y < list_view[0].y - 0.5f || corners[2].y > list_view[2].y + 0.5f);
  });
  ASSERT_GE(labels.size(), 12u) << "titles, buttons, a deduction and the first item rows";
  bool deduction_listed = false;
  for (Label& label : labels) {
    deduction_listed =
        deduction_listed || label.text->DisplayText().find("起步未开启左转向灯") != std::string::npos;
    label.text->SetEnabled(false);
    const auto without = renderer.RenderToPicture(width, height);
    label.text->SetEnabled(true);
    label.x0 = width;
    label.y0 = height;
    // Searched within its rectangle and a little round it, clamped to the window.
    const auto corners = dynamic_cast<engine::RectTransform&>(label.text->GetTransform()).GetWorldCorners();
    const auto [low_x, high_x] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [low_y, high_y] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const int from_x = std::clamp(static_cast<int>(low_x) - 4, 0, width);
    const int to_x = std::clamp(static_cast<int>(high_x) + 5, 0, width);
    const int from_y = std::clamp(static_cast<int>(low_y) - 4, 0, height);
    const int to_y = std::clamp(static_cast<int>(high_y) + 5, 0, height);
    for (int y = from_y; y < to_y; ++y) {
      for (int x = from_x; x < to_x; ++x) {
        const auto a = PixelOf(*picture, x, y);
        const auto b = PixelOf(*without, x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 12) continue;
        ++label.ink;
        const double la = Luminance(a);
        const double lb = Luminance(b);
        if ((std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05) >= 3.0) ++label.strong;
        label.x0 = std::min(label.x0, x);
        label.y0 = std::min(label.y0, y);
        label.x1 = std::max(label.x1, x);
        label.y1 = std::max(label.y1, y);
      }
    }
  }
  for (const Label& label : labels) {
    const std::string& shown = label.text->DisplayText();
    EXPECT_GT(label.ink, 0) << "\"" << shown << "\" is not drawn (hidden, clipped or outside the window)";
    EXPECT_GE(label.strong, std::max(4, label.ink / 8))
        << "\"" << shown << "\" does not stand out: " << label.strong << " of " << label.ink << " ink pixels";
    const auto corners = dynamic_cast<engine::RectTransform&>(label.text->GetTransform()).GetWorldCorners();
    for (const auto& corner : corners) {
      EXPECT_TRUE(corner.x > -2.0f && corner.y > -2.0f && corner.x < width + 2.0f && corner.y < height + 2.0f)
          << "\"" << shown << "\" reaches past the window";
    }
  }
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      const Label& a = labels[i];
      const Label& b = labels[j];
      const bool overlap =
          a.ink > 0 && b.ink > 0 && a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
      EXPECT_FALSE(overlap) << "\"" << a.text->DisplayText() << "\" and \"" << b.text->DisplayText()
                            << "\" are drawn over each other";
    }
  }
}

// Once moving off, the route's look point opens its view: the driver's eye, turned over the
// left shoulder as the route stores it, draws into the driving panel's look texture, and the
// panel's view shows that picture (the sky over the road behind the car).
TEST_F(SessionViews, Subject3LookPointDrawsTheDriversEyeIntoTheLookView) {
  SessionPlayer player(kSchool);
  ASSERT_NO_FATAL_FAILURE(Enter(player, "subject3_route_start.txt"));
  engine::GlRenderer renderer(player.GetWorld());
  const ActualCombatPanel* panel = ActualCombatPanel::Instance.Get();
  ASSERT_NE(panel, nullptr);
  engine::SceneObject* view = panel->godLook.Get();
  ASSERT_TRUE(view != nullptr && view->ActiveInHierarchy())
      << "the look point's view is not open after moving off";
  ASSERT_NE(panel->godLookRT, nullptr);
  engine::Transform* eye = CarStateInfo::Instance->car_setup->drive_look_point.Get();
  ASSERT_NE(eye, nullptr);
  auto* camera = eye->Owner().GetComponent<engine::Camera>();
  ASSERT_TRUE(camera != nullptr && eye->Owner().ActiveInHierarchy()) << "the driver's eye is not looking";
  EXPECT_EQ(camera->TargetTexture(), panel->godLookRT);
  player.Advance(0.2);
  const auto picture = renderer.RenderToPicture(kWidth, kHeight);
  Keep(*picture, "subject3_look_point");

  // The view's rect in the picture's pixels.
  const auto corners = engine::RectTransform::Ensure(*view).GetWorldCorners();
  const float to_x = static_cast<float>(kWidth) / static_cast<float>(engine::Screen::Width());
  const float to_y = static_cast<float>(kHeight) / static_cast<float>(engine::Screen::Height());
  const int x0 = static_cast<int>(corners[0].x * to_x) + 2;
  const int x1 = static_cast<int>(corners[2].x * to_x) - 2;
  const int y0 = static_cast<int>(corners[0].y * to_y) + 2;
  const int y1 = static_cast<int>(corners[2].y * to_y) - 2;
  ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= kWidth && y1 <= kHeight && x1 - x0 > 40 && y1 - y0 > 40)
      << "the view lies off the picture: " << x0 << ".." << x1 << ", " << y0 << ".." << y1;
  const int quarter = (y1 - y0) / 4;
  const engine::Color sky = camera->BackgroundColor();
  EXPECT_GT(ShareIn(*picture, x0, x1, y1 - quarter, y1, sky), 0.5) << "no sky in the top of the look view";
  EXPECT_LT(ShareIn(*picture, x0, x1, y0, y0 + quarter, sky), 0.1)
      << "no ground in the bottom of the look view";
  const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
  EXPECT_LT(ShareIn(*picture, x0, x1, y0, y1, white), 0.5) << "the look view shows no picture";
}

}  // namespace
