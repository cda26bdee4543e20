/*
 * Builds small scenes in code, draws them off screen into a picture and checks the result by
 * single pixels, by the renderer's counters and, for three scenes, against a stored reference
 * picture. Tests set the screen resolution first, then add cameras, lights and objects, and call
 * RenderToPicture with that same size, because points are mapped to pixels on that assumption.
 * LastFrame describes the latest render, so counters are read before the next one. Tests about
 * caching and merging render the same scene repeatedly, since their subject is what happens
 * between frames.
 */
#include "platform/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Settings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/gl/GlStaticBatches.h"
#include "platform/gl/GlTestSupport.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRenderHook.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Terrain.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

using testing::ExpectMatchesReference;
using testing::GlEnvironment;
using testing::MakeBox;
using testing::PixelOf;

// Registered while globals are initialised, so it is in place before the tests run. GoogleTest
// takes ownership of the environment and deletes it; the pointer is held just to have something to
// initialise.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GlEnvironment);

// GoogleTest makes a new fixture object for each test, so world, renderer and box mesh are fresh
// each time. What lives in Settings is not, which is why TearDown clears it.
class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here returns from SetUp and keeps the test body from running, so bodies may use
    // renderer_ without a null check. TearDown still runs, with renderer_ null.
    if (GlEnvironment::SharedWindow() == nullptr)
      GTEST_SKIP() << "no display and no Xvfb: nothing to draw on";
    // Built here and not in a member initialiser, so that no renderer is constructed when there is
    // no window.
    renderer_ = std::make_unique<GlRenderer>(world_);
  }
  void TearDown() override {
    // The renderer was given world_ at construction, so it goes first, while the world still
    // exists.
    renderer_.reset();
    // Both keys are removed so that the resolution of one test is not still set when the next
    // begins.
    Settings::Unset(Screen::kWidthSetting);
    Settings::Unset(Screen::kHeightSetting);
  }

  // Without a mesh of its own a box uses the fixture's shared box_. That matters to the batch
  // counts: boxes can go in one call when they share both mesh and material. The scale applies to
  // a box centred on its position, so a ground of height 0.1 placed at y -0.05 has its top at y 0.
  SceneObject& AddBox(const std::string& name, const Vector3& position, std::shared_ptr<Material> material,
                      std::shared_ptr<Mesh> mesh = nullptr, const Vector3& scale = {1, 1, 1}) {
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<MeshFilter>().SetSharedMesh(mesh != nullptr ? mesh : box_);
    object.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
    return object;
  }
  // Makes a new material on every call, even for an equal colour. A test that wants boxes to share
  // a draw must keep one result and pass it to all of them.
  static std::shared_ptr<Material> Colored(const Color& color) {
    auto material = std::make_shared<Material>();
    material->SetMainColor(color);
    return material;
  }
  Camera& AddCamera(const std::string& name, const Vector3& position, const Quaternion& rotation) {
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetPositionAndRotation(position, rotation);
    Camera& camera = object.AddComponent<Camera>();
    camera.SetBackgroundColor(Color(0.1f, 0.1f, 0.15f, 1.0f));
    return camera;
  }
  void AddSun() {
    SceneObject& sun = SceneObject::Create("Sun");
    sun.GetTransform().SetRotation(Quaternion::Euler(50, -30, 0));
    sun.AddComponent<Light>().SetType(LightType::Directional);
  }

  // Declared before renderer_, so it is destroyed after it.
  World world_;
  std::unique_ptr<GlRenderer> renderer_;
  std::shared_ptr<Mesh> box_ = MakeBox();
};

TEST_F(GlRendererTest, LitSceneWithMaterialsTexturesAndVertexColours) {
  Screen::SetResolution(160, 120);
  Camera& camera = AddCamera("Camera", {0, 3, -6}, Quaternion::Euler(25, 0, 0));
  AddSun();
  AddBox("Ground", {0, -0.05f, 0}, Colored(Color(0.6f, 0.6f, 0.6f, 1)), nullptr, {10, 0.1f, 10});
  AddBox("Red", {-1.6f, 0.5f, 0}, Colored(Color(0.9f, 0.1f, 0.1f, 1)));
  auto checker = std::make_shared<Texture2D>(2, 2);
  // White on one diagonal and dark grey on the other. Colours are packed with red in the highest
  // byte and alpha in the lowest, so 0x202020FF is opaque.
  checker->SetPixelRgba(0, 0, 0xFFFFFFFF);
  checker->SetPixelRgba(1, 1, 0xFFFFFFFF);
  checker->SetPixelRgba(1, 0, 0x202020FF);
  checker->SetPixelRgba(0, 1, 0x202020FF);
  auto textured = Colored(Color::kWhite);
  textured->SetMainTexture(checker);
  textured->SetMainTextureScale({3, 3});
  AddBox("Checker", {0, 0.5f, 0}, textured);
  AddBox("Painted", {1.6f, 0.5f, 0}, Colored(Color::kWhite), MakeBox(true));
  const auto blue = Colored(Color(0.2f, 0.3f, 0.9f, 1));
  for (int i = 0; i < 3; ++i)
    AddBox("Blue" + std::to_string(i), {-1.2f + 1.2f * i, 0.25f, 2.5f}, blue, nullptr, {0.5f, 0.5f, 0.5f});
  // The camera stands at z -6 and looks towards +z, so a box at z -20 is behind it. This is the
  // one object the culled counter expects.
  AddBox("Behind", {0, 0.5f, -20}, blue);
  SceneObject& hidden = AddBox("OtherLayer", {0, 2.2f, 0}, Colored(Color(1, 0, 1, 1)));
  hidden.SetLayer(5);
  // All bits but bit 5 are set, so layer 5 alone is left out.
  camera.SetCullingMask(~(1 << 5));

  const auto picture = renderer_->RenderToPicture(160, 120);
  const auto& stats = renderer_->LastFrame();
  // Ground, red, checker and painted make four, the blue boxes three more. The box on layer 5 is
  // in neither counter: it is dropped by the mask before it could count as culled.
  EXPECT_EQ(stats.drawn, 7);
  EXPECT_EQ(stats.culled, 1);
  // Ground, red, checker, painted and the three blue boxes in one call.
  EXPECT_EQ(stats.batches, 5);

  // Takes a world point to its pixel by way of screen coordinates, which match the picture's
  // because both are 160 by 120.
  const auto at = [&](const Vector3& world) {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    return PixelOf(*picture, static_cast<int>(screen.x), static_cast<int>(screen.y));
  };
  // The centre of the face turned to the camera: the box is centred at z 0 and reaches 0.5 towards
  // it. Comparing channels by ratio holds however strongly the face is lit.
  const auto red = at({-1.6f, 0.5f, -0.5f});
  EXPECT_GT(red[0], 2 * red[1]) << "the red box's lit front";
  const auto top = at({1.6f, 1.0f, 0.0f});
  EXPECT_GT(top[0], 150) << "vertex colours: the painted box's top is yellow";
  EXPECT_GT(top[1], 150);
  EXPECT_LT(top[2], 80);
  // The centre of the hidden box. If it were drawn, this pixel would be magenta.
  const auto magenta = at({0, 2.2f, 0});
  EXPECT_FALSE(magenta[0] > 200 && magenta[2] > 200) << "the culling mask hides layer 5";
  ExpectMatchesReference(*picture, "lit_scene");
}

// Sits on a camera's own object and counts how often each render callback arrives.
class CountingHook final : public Behaviour, public CameraRenderHook {
 public:
  void OnPreCull(Camera&) override { ++pre_cull; }
  void OnPreRender(Camera&) override { ++pre_render; }
  void OnPostRender(Camera&) override { ++post_render; }
  int pre_cull = 0;
  int pre_render = 0;
  int post_render = 0;
};

TEST_F(GlRendererTest, MirrorCameraDrawsIntoARenderTextureShownOnTheUi) {
  Screen::SetResolution(160, 120);
  AddCamera("Main", {0, 1, -10}, Quaternion::Euler(0, 0, 0)).SetDepth(0);
  AddSun();
  AddBox("Green", {0, 0.5f, 5}, Colored(Color(0.1f, 0.9f, 0.2f, 1)));
  AddBox("Yellow", {1.2f, 0.5f, 5}, Colored(Color(0.9f, 0.9f, 0.1f, 1)));
  // A mirror looks back from in front of the boxes; its image is flipped left to right as
  // a mirror's is, which turns the winding of every face round.
  auto mirror_texture = std::make_shared<RenderTexture>(64, 48);
  Camera& mirror = AddCamera("Mirror", {0, 0.8f, 9}, Quaternion::Euler(0, 180, 0));
  mirror.SetTargetTexture(mirror_texture);
  mirror.SetBackgroundColor(Color(0.4f, 0.4f, 0.4f, 1));
  // Multiplying from the left acts on the projected result: clip-space x changes sign, so a point
  // at 0.3 of the half width lands at -0.3.
  mirror.SetProjectionMatrix(Matrix4x4::Scale({-1, 1, 1}) * mirror.CalculatedProjectionMatrix());
  auto& hook = mirror.Owner().AddComponent<CountingHook>();

  SceneObject& canvas = SceneObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& view = SceneObject::Create("MirrorView", RectTransform::Ensure(canvas));
  RectTransform& rect = RectTransform::Ensure(view);
  // Anchors and pivot all at the top right corner hang the view from that corner of the screen.
  // With size 64 by 48 and an offset of -4 it covers x 92 to 156 and y 68 to 116, one texture
  // pixel to one screen pixel.
  rect.SetAnchors({1, 1}, {1, 1});
  rect.SetPivot({1, 1});
  rect.SetSizeDelta({64, 48});
  rect.SetAnchoredPosition({-4, -4});
  view.AddComponent<RawImage>().SetTexture(mirror_texture);
  world_.Step();

  const auto picture = renderer_->RenderToPicture(160, 120);
  EXPECT_EQ(renderer_->LastFrame().cameras, 2);
  // Two cameras are rendered but the hook sits on the mirror alone. A count of 2 would mean that
  // it was also called for the main camera.
  EXPECT_EQ(hook.pre_cull, 1);
  EXPECT_EQ(hook.pre_render, 1);
  EXPECT_EQ(hook.post_render, 1);
  // The mirror's centre shows the green box (its front faces survive the flip); yellow sits
  // on the mirror's right, as a mirror shows what is on the viewer's right... on its right.
  const auto centre = PixelOf(*picture, 160 - 4 - 32, 120 - 4 - 24);
  EXPECT_GT(centre[1], 2 * centre[0]) << "green in the mirror";
  // Pixel (94, 114), two in from the view's left and top edges, where no box reaches. The expected
  // 102 is the mirror's grey of 0.4 times 255.
  const auto background = PixelOf(*picture, 160 - 4 - 62, 120 - 4 - 2);
  EXPECT_NEAR(background[0], 102, 8) << "the mirror's own background";
  ExpectMatchesReference(*picture, "mirror");
}

TEST_F(GlRendererTest, UiWithCjkTextFillsMasksAndGroupAlpha) {
  Screen::SetResolution(480, 270);
  SceneObject& canvas_object = SceneObject::Create("Canvas");
  canvas_object.AddComponent<Canvas>();
  auto& scaler = canvas_object.AddComponent<CanvasScaler>();
  scaler.SetMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  // The screen is 480 by 270, so one reference unit becomes half a pixel.
  scaler.SetReferenceResolution({960, 540});
  RectTransform& root = RectTransform::Ensure(canvas_object);
  // Adds a child placed by its centre, measured from the centre of its parent, which is the canvas
  // unless another is given. Children made later are drawn over earlier ones, so the backdrop has
  // to come first.
  const auto add = [&](const std::string& name, const Vector2& centre, const Vector2& size,
                       RectTransform* parent = nullptr) -> SceneObject& {
    SceneObject& object = SceneObject::Create(name, parent != nullptr ? *parent : root);
    RectTransform& rect = RectTransform::Ensure(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return object;
  };
  Image& backdrop = add("Backdrop", {0, 0}, {960, 540}).AddComponent<Image>();
  // Its red of 0.05 is about 13 of 255. The checks below that look for low red or for a blend over
  // the backdrop rest on this.
  backdrop.SetColor(Color(0.05f, 0.1f, 0.3f, 1));

  auto frame_texture = std::make_shared<Texture2D>(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool edge = x < 4 || y < 4 || x >= 12 || y >= 12;
      frame_texture->SetPixelRgba(x, y, edge ? 0xFFFFFFFF : 0x606060FF);
    }
  }
  auto frame = Sprite::Create(frame_texture);
  // Matches the four-pixel white edge painted above, so the slices split exactly where the colour
  // changes.
  frame->SetBorder({4, 4, 4, 4});
  Image& sliced = add("Sliced", {-330, 150}, {240, 120}).AddComponent<Image>();
  sliced.SetSprite(frame);
  sliced.SetType(Image::Type::Sliced);

  Image& radial = add("Radial", {-60, 150}, {160, 160}).AddComponent<Image>();
  radial.SetColor(Color(1, 0.5f, 0, 1));
  radial.SetType(Image::Type::Filled);
  radial.SetFillMethod(Image::FillMethod::Radial360);
  // Three tenths of a full turn, 108 degrees. No single pixel of this image is checked; the
  // reference picture covers it.
  radial.SetFillAmount(0.3f);

  Image& bar = add("Bar", {250, 150}, {300, 40}).AddComponent<Image>();
  bar.SetColor(Color(0.1f, 0.9f, 0.3f, 1));
  bar.SetType(Image::Type::Filled);
  bar.SetFillMethod(Image::FillMethod::Horizontal);
  // The bar spans x 100 to 400, so half of it fills 100 to 250. The samples at 150 and 350 lie
  // well inside the filled and the empty half.
  bar.SetFillAmount(0.5f);

  Text& label = add("Label", {0, 10}, {900, 90}).AddComponent<Text>();
  // The tag colours the last two characters. Their red is ff, so they count as bright in the scan
  // of the red channel below.
  label.SetText("科目三 路考 <color=#ffd000>开始</color>");
  label.SetFontSize(64);
  label.SetAlignment(TextAnchor::MiddleCenter);

  SceneObject& mask_object = add("Mask", {-300, -170}, {200, 100});
  mask_object.AddComponent<Image>().SetColor(Color(0.2f, 0.2f, 0.2f, 1));
  mask_object.AddComponent<Mask>();
  // Centred 60 to the right of the mask and 300 wide, it runs from x -390 to -90, while the mask
  // ends at -200. So -240 lies inside both, and -120 lies in the child but outside the mask.
  add("Clipped", {60, 0}, {300, 60}, &RectTransform::Ensure(mask_object))
      .AddComponent<Image>()
      .SetColor(Color(1, 0, 0, 1));

  SceneObject& group = add("Group", {250, -170}, {200, 100});
  group.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  // An untinted image, so half alpha gives about 0.5 * 255 + 0.5 * 13 = 134, within 12 of the
  // expected 140.
  add("Faded", {0, 0}, {200, 100}, &RectTransform::Ensure(group)).AddComponent<Image>();
  world_.Step();

  const auto picture = renderer_->RenderToPicture(480, 270);
  // Reference units are half the screen's pixels; the screen's centre is (240, 135).
  const auto pixel = [&](float rx, float ry) {
    return PixelOf(*picture, static_cast<int>(240 + rx / 2), static_cast<int>(135 + ry / 2));
  };
  EXPECT_EQ(pixel(-300 + 60, -170)[0], 255) << "the clipped child inside its mask";
  EXPECT_LT(pixel(-300 + 180, -170)[0], 60) << "the clipped child outside its mask does not show";
  EXPECT_NEAR(pixel(250, -170)[0], 140, 12) << "a group at half alpha over the backdrop";
  EXPECT_GT(pixel(250 - 100, 150)[1], 200) << "the bar's filled half";
  EXPECT_LT(pixel(250 + 100, 150)[1], 60) << "the bar's empty half";
  // The frame's left edge is at -330 - 120 = -450, so this samples two units inside its white
  // border, at pixel x 16.
  EXPECT_EQ(pixel(-330 - 118, 150)[0], 255) << "the sliced frame's border";
  EXPECT_NEAR(pixel(-330, 150)[0], 0x60, 4) << "the sliced frame's centre";
  int bright = 0;
  // These rows hold just the backdrop and the label: the radial image begins at row 170, the
  // sliced frame at 180, and the mask and the group end at 75. Each pixel above 200 therefore
  // belongs to a glyph.
  for (int y = 110; y < 160; ++y) {
    for (int x = 0; x < 480; ++x) bright += PixelOf(*picture, x, y)[0] > 200 ? 1 : 0;
  }
  EXPECT_GT(bright, 400) << "the CJK glyphs";
  EXPECT_TRUE(GlyphAtlas::Of(world_).Get(U'科').HasArea());
  ExpectMatchesReference(*picture, "ui_cjk");
}

TEST_F(GlRendererTest, UiPicturesShareDrawsOnlyWhereNothingBetweenCoversThem) {
  Screen::SetResolution(64, 64);
  SceneObject& canvas = SceneObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  // Each call makes a texture of its own. It is called once per colour, so that all red pictures
  // share one sprite and can share a draw.
  const auto solid = [](std::uint32_t rgba) {
    auto texture = std::make_shared<Texture2D>(2, 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) texture->SetPixelRgba(x, y, rgba);
    }
    return Sprite::Create(texture);
  };
  const auto red = solid(0xFF0000FF);
  const auto blue = solid(0x0000FFFF);
  const auto add = [&](const Vector2& centre, const std::shared_ptr<Sprite>& sprite) {
    // Pictures are 16 pixels square. Those on the left leave gaps of four pixels between them,
    // while each on the right is shifted by four and so overlaps the one before.
    SceneObject& object = SceneObject::Create("Picture", RectTransform::Ensure(canvas));
    RectTransform& rect = RectTransform::Ensure(object);
    rect.SetSizeDelta({16, 16});
    rect.SetAnchoredPosition(centre);
    object.AddComponent<Image>().SetSprite(sprite);
  };
  // Left: red, blue apart from it, red again apart from both. Right: red, blue over it, red
  // over that. The reds but the last go in one draw, the blues in another, the last red after.
  add({-24, 20}, red);
  add({-24, 0}, blue);
  add({-24, -20}, red);
  add({16, 0}, red);
  add({20, 0}, blue);
  add({24, 0}, red);
  world_.Step();
  const auto picture = renderer_->RenderToPicture(64, 64);
  EXPECT_EQ(renderer_->LastFrame().ui_batches, 3);
  // At x 56 both the blue picture (44 to 60) and the last red one (48 to 64) cover the pixel. Red
  // shows only if that last red was not pulled forward into the first draw.
  EXPECT_GT(PixelOf(*picture, 32 + 24, 32)[0], 200) << "the last red over the blue";
  // At x 46 the first red (40 to 56) and the blue cover the pixel and the last red does not yet,
  // so blue has to win.
  EXPECT_GT(PixelOf(*picture, 32 + 20 - 6, 32)[2], 200) << "the blue over the first red";
  EXPECT_GT(PixelOf(*picture, 32 - 24, 32 - 20)[0], 200) << "the lower left red";
}

TEST_F(GlRendererTest, InterleavedMaterialsShareBatchesAndBlendedDrawLastBackToFront) {
  Screen::SetResolution(64, 64);
  AddCamera("Camera", {0, 0, -10}, Quaternion::Euler(0, 0, 0)).SetBackgroundColor(Color(0, 0, 0, 1));
  // More materials than the few recent batches looked at first, each used three times apart.
  constexpr int kMaterials = 40;
  // Kept in a list so that each round uses the same material objects again. New ones of equal
  // colour would not share a batch.
  std::vector<std::shared_ptr<Material>> materials;
  for (int i = 0; i < kMaterials; ++i) materials.push_back(Colored(Color(0.1f, 0.02f * i, 0.1f, 1)));
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < kMaterials; ++i) {
      // The rounds lie in three rows from y -3 to -2.4, below the see-through boxes, so they do
      // not touch the middle pixel.
      AddBox("Small", {-3.0f + 0.15f * i, -3.0f + round * 0.3f, 0}, materials[i], nullptr,
             {0.1f, 0.1f, 0.1f});
    }
  }
  // Two see-through boxes over the middle, the far one made first and the near one after:
  // the near one must be drawn last, whatever their order in the scene.
  AddBox("Far", {0, 0, 2}, Colored(Color(0, 0, 1, 0.5f)), nullptr, {2, 2, 0.1f});
  AddBox("Near", {0, 0, 0}, Colored(Color(1, 0, 0, 0.5f)), nullptr, {2, 2, 0.1f});
  const auto picture = renderer_->RenderToPicture(64, 64);
  // 120 small boxes fall into 40 batches, one per material, and the two see-through boxes add one
  // each: 42.
  EXPECT_EQ(renderer_->LastFrame().batches, kMaterials + 2);
  const auto middle = PixelOf(*picture, 32, 32);
  // Before lighting, blue at half alpha over black leaves 0.5, and red at half alpha over that
  // leaves 0.5 red and 0.25 blue. Drawn the other way round, blue would be the stronger.
  EXPECT_GT(middle[0], middle[2]) << "the near red box is blended over the far blue one";
  EXPECT_GT(middle[2], 20) << "the far box shows through";
}

TEST_F(GlRendererTest, TexturesAndMeshesUploadOncePerChange) {
  Screen::SetResolution(32, 32);
  AddCamera("Camera", {0, 0, -3}, Quaternion::Euler(0, 0, 0));
  auto texture = std::make_shared<Texture2D>(4, 4);
  auto material = Colored(Color::kWhite);
  material->SetMainTexture(texture);
  AddBox("A", {-0.5f, 0, 0}, material);
  AddBox("B", {0.5f, 0, 0}, material);
  // Until the boxes settle into a static batch, whose geometry is uploaded once more.
  for (int i = 0; i <= GlStaticBatches::kSettleFrames; ++i) (void)renderer_->RenderToPicture(32, 32);
  // The counters are read after the settling frames, so neither the first uploads nor the merged
  // geometry count against the frames that follow.
  const std::size_t textures = renderer_->Resources().TextureUploads();
  const std::size_t meshes = renderer_->Resources().MeshUploads();
  for (int i = 0; i < 3; ++i) (void)renderer_->RenderToPicture(32, 32);
  EXPECT_EQ(renderer_->Resources().TextureUploads(), textures);
  EXPECT_EQ(renderer_->Resources().MeshUploads(), meshes);
  // One pixel changed in place, with the texture object and the material as they were. The
  // renderer has to notice the change of content and not just a new pointer.
  texture->SetPixelRgba(0, 0, 0xFF0000FF);
  (void)renderer_->RenderToPicture(32, 32);
  EXPECT_EQ(renderer_->Resources().TextureUploads(), textures + 1);
}

TEST_F(GlRendererTest, TextMeshDrawsItsGlyphs) {
  Screen::SetResolution(64, 32);
  AddCamera("Camera", {0, 0, -4}, Quaternion::Euler(0, 0, 0)).SetBackgroundColor(Color(0, 0, 0, 1));
  SceneObject& board = SceneObject::Create("Board");
  auto& text = board.AddComponent<TextMesh>();
  text.SetText("路");
  text.SetCharacterSize(2.0f);
  text.SetAnchor(TextMesh::TextAnchor::MiddleCenter);
  // The glyphs live in the world's atlas, so the mesh needs the material that samples it.
  text.SetFontMaterial(GlyphAtlas::Of(world_).FontMaterial());
  const auto picture = renderer_->RenderToPicture(64, 32);
  // Counts bright pixels over the whole picture instead of testing one spot, so the check does not
  // depend on the exact outline of the glyph.
  int lit = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) lit += PixelOf(*picture, x, y)[0] > 128 ? 1 : 0;
  }
  EXPECT_GT(lit, 20) << "the glyph faces the camera";
  EXPECT_EQ(renderer_->LastFrame().drawn, 1);
}

// Pixel of the world point p in a picture of camera (y up, as the picture keeps them).
std::array<int, 4> PixelOfPoint(const Texture2D& picture, const Camera& camera, const Vector3& p) {
  // The point has to be in front of the camera and in view, since the division by w and the pixel
  // lookup are made without a check.
  const Vector4 clip =
      camera.ProjectionMatrix() * camera.WorldToCameraMatrix() * Vector4(p.x, p.y, p.z, 1.0f);
  // Maps -1..1 to 0..1 and then to the picture's own width: in a picture 96 wide the middle is
  // column 48. A point exactly on the right edge would give 96, one past the last column.
  const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(picture.Width()));
  const int y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(picture.Height()));
  return PixelOf(picture, x, y);
}

TEST_F(GlRendererTest, TerrainIsDrawnAndRebuiltOnlyWhenItsHeightsChange) {
  Screen::SetResolution(96, 64);
  Camera& camera = AddCamera("Camera", {5, 6, -6}, Quaternion::Euler(35, 0, 0));
  AddSun();
  SceneObject& ground = SceneObject::Create("Ground");
  auto data = std::make_shared<TerrainData>();
  // Nine samples a side over 10 m put the samples 1.25 m apart.
  data->SetHeightmapResolution(9);
  data->SetSize({10, 2, 10});
  auto& terrain = ground.AddComponent<Terrain>();
  terrain.SetTerrainData(data);
  // No material: the plain ground colour, lit by the sun.
  auto picture = renderer_->RenderToPicture(96, 64);
  const auto centre = PixelOfPoint(*picture, camera, {5, 0, 5});
  EXPECT_GT(centre[1], centre[2] + 20) << "green ground expected";
  EXPECT_EQ(renderer_->LastFrame().drawn, 1);

  // Read after the first render, so the terrain's first upload is already counted.
  const std::size_t uploads = renderer_->Resources().MeshUploads();
  for (int i = 0; i < 3; ++i) (void)renderer_->RenderToPicture(96, 64);
  EXPECT_EQ(renderer_->Resources().MeshUploads(), uploads) << "an unchanged terrain is not rebuilt";
  // A 2 m mound in the middle rises into the view over the far side.
  HeightGrid mound(3, 3);
  // Heights are fractions of the terrain's height of 2, so 1 means 2 m. The patch covers samples 3
  // to 5 on both axes, 3.75 to 6.25 m, with its middle at (5, 5).
  for (float& value : mound.values) value = 1.0f;
  ASSERT_TRUE(data->SetHeights(3, 3, mound));
  picture = renderer_->RenderToPicture(96, 64);
  EXPECT_EQ(renderer_->Resources().MeshUploads(), uploads + 1);
  const auto top = PixelOfPoint(*picture, camera, {5, 2, 5});
  EXPECT_NE(top[0] + top[1] + top[2], 3 * 26) << "the mound's top is drawn, not the background";

  auto red = Colored(Color(0.9f, 0.1f, 0.1f, 1));
  terrain.SetMaterialTemplate(red);
  picture = renderer_->RenderToPicture(96, 64);
  // Clear of the mound, whose slopes begin at x 2.5, so the ground here is still at height 0.
  const auto corner = PixelOfPoint(*picture, camera, {1, 0, 8});
  EXPECT_GT(corner[0], corner[1] + 60) << "the terrain's own material";
}

TEST_F(GlRendererTest, DecalsOnTheGroundShowAtAGrazingLookFromAfar) {
  Screen::SetResolution(160, 90);
  // Down a road, the eye 1.2 m up, a line painted level with the road's top.
  Camera& camera = AddCamera("Camera", {0, 1.2f, -60}, Quaternion::Euler(2, 0, 0));
  camera.SetFarClipPlane(2000);
  AddSun();
  // Centred at y -0.5 and 1 high, so its top is at y 0. The painted line's top comes out at
  // exactly the same height, and depth alone cannot put one over the other.
  AddBox("Road", {0, -0.5f, 0}, Colored(Color(0.25f, 0.25f, 0.25f, 1)), nullptr, {8, 1, 200});
  auto line = std::make_shared<Material>("Decal");
  line->SetMainColor(Color(1, 1, 0.2f, 1));
  line->SetRenderQueue(2450);
  AddBox("Line", {0, -0.0005f, 0}, line, nullptr, {1, 0.001f, 200});
  const auto picture = renderer_->RenderToPicture(160, 90);
  // These points are 8, 15 and 25 m ahead of the eye. At 25 m and 1.2 m up, the ground is seen at
  // less than 3 degrees.
  for (const float z : {-52.0f, -45.0f, -35.0f}) {
    const auto pixel = PixelOfPoint(*picture, camera, {0, 0, z});
    EXPECT_GT(pixel[0], 150) << "line hidden at z " << z;
    // The road is grey, with equal red and blue, so this margin cannot come from a brightly lit
    // road.
    EXPECT_GT(pixel[0], pixel[2] + 80) << "line hidden at z " << z;
  }
}

TEST_F(GlRendererTest, TheSunCastsAShadowOfABoxOnTheGround) {
  Screen::SetResolution(128, 96);
  Camera& camera = AddCamera("Camera", {0, 12, 2}, Quaternion::Euler(90, 0, 0));
  SceneObject& sun = SceneObject::Create("Sun");
  // Down and towards +z: the box's shadow reaches 1.15 m beyond its far side.
  sun.GetTransform().SetRotation(Quaternion::Euler(60, 0, 0));
  sun.AddComponent<Light>().SetType(LightType::Directional);
  AddBox("Ground", {0, -0.5f, 0}, Colored(Color(0.8f, 0.8f, 0.8f, 1)), nullptr, {30, 1, 30});
  SceneObject& box = AddBox("Box", {0, 1, 0}, Colored(Color(0.2f, 0.4f, 0.9f, 1)), nullptr, {2, 2, 2});
  // Within the shadow, between z 1 and 2.15, and not hidden by the box itself from a camera above
  // z 2.
  const Vector3 shaded{0, 0, 1.6f};
  const Vector3 open{4, 0, -3};
  auto picture = renderer_->RenderToPicture(128, 96);
  EXPECT_GT(renderer_->LastFrame().shadow_casters, 0);
  const int dark = PixelOfPoint(*picture, camera, shaded)[0];
  const int bright = PixelOfPoint(*picture, camera, open)[0];
  EXPECT_LT(dark + 60, bright) << "no shadow behind the box";

  // The box stays in the scene and only stops casting, so the ground behind it should match the
  // open ground measured in the first picture.
  box.GetComponent<MeshRenderer>()->SetShadowCasting(ShadowCastingMode::Off);
  picture = renderer_->RenderToPicture(128, 96);
  EXPECT_NEAR(PixelOfPoint(*picture, camera, shaded)[0], bright, 8) << "a box that casts none";
}

TEST_F(GlRendererTest, StillMeshesMergeIntoOneDrawPerMaterialAndLeaveWhenTheyMove) {
  Screen::SetResolution(64, 64);
  Camera& camera = AddCamera("Camera", {10, 10, 10}, Quaternion::Euler(90, 0, 0));
  camera.SetBackgroundColor(Color(0, 0, 0, 1));
  AddSun();
  const auto red = Colored(Color(1, 0, 0, 1));
  const auto green = Colored(Color(0, 1, 0, 1));
  // Two rows of small boxes in one ground cell, a mirrored one among them, and one box
  // that is moved.
  for (int i = 0; i < 6; ++i) {
    // The negative z scale turns the winding of this box's faces round. Merging has to allow for
    // that, or its faces would be culled the wrong way; the comparison with the first picture
    // would show it.
    AddBox("Red", {7.0f + i, 0, 12}, red, nullptr, {0.5f, 0.5f, i == 2 ? -0.5f : 0.5f});
    AddBox("Green", {7.0f + i, 0, 8}, green, nullptr, {0.5f, 0.5f, 0.5f});
  }
  SceneObject& mover = AddBox("Mover", {13, 0, 10}, red, nullptr, {0.5f, 0.5f, 0.5f});
  // Kept as the picture from before anything has settled, to compare the merged one with.
  const auto first = renderer_->RenderToPicture(64, 64);
  EXPECT_EQ(renderer_->LastFrame().batches, 2);
  for (int i = 0; i < GlStaticBatches::kSettleFrames; ++i) (void)renderer_->RenderToPicture(64, 64);
  auto picture = renderer_->RenderToPicture(64, 64);
  EXPECT_EQ(renderer_->LastFrame().drawn, 13);
  EXPECT_EQ(renderer_->LastFrame().batches, 2) << "one call per material once nothing moves";
  EXPECT_GT(renderer_->LastFrame().shadow_casters, 0) << "merged meshes still cast shadows";
  // Every fourth pixel both ways, 256 samples in all.
  for (int y = 0; y < 64; y += 4) {
    for (int x = 0; x < 64; x += 4) {
      const auto a = PixelOf(*first, x, y);
      const auto b = PixelOf(*picture, x, y);
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(a[c], b[c], 2) << "merged picture differs at " << x << ", " << y;
    }
  }
  // Moved: drawn at its new place in the same frame, on its own.
  const Vector3 from{13, 0, 10};
  // A free spot between the rows at z 8 and z 12, so no other box can colour the sampled pixel.
  const Vector3 to{7, 0, 10};
  mover.GetTransform().SetPosition(to);
  picture = renderer_->RenderToPicture(64, 64);
  // One call each for the still reds and the greens, and one for the moved box, which has left its
  // batch.
  EXPECT_EQ(renderer_->LastFrame().batches, 3);
  EXPECT_LT(PixelOfPoint(*picture, camera, from)[0], 30) << "the moved box is still drawn where it was";
  EXPECT_GT(PixelOfPoint(*picture, camera, to)[0], 100) << "the moved box is not drawn where it went";
  // Given another material once settled again: drawn with it in the same frame, and with
  // its own copy (Materials()) too.
  for (int i = 0; i <= GlStaticBatches::kSettleFrames; ++i) (void)renderer_->RenderToPicture(64, 64);
  // Settled again at its new place, so the material changes below hit a merged box and not one
  // that is drawn on its own anyway.
  auto& mover_renderer = *mover.GetComponent<MeshRenderer>();
  mover_renderer.SetSharedMaterial(green);
  picture = renderer_->RenderToPicture(64, 64);
  EXPECT_GT(PixelOfPoint(*picture, camera, to)[1], 100) << "the box is not drawn with its new material";
  for (int i = 0; i <= GlStaticBatches::kSettleFrames; ++i) (void)renderer_->RenderToPicture(64, 64);
  // The copy belongs to this renderer alone. The green box at (7, 0, 8) still uses the shared
  // material and must stay without blue.
  mover_renderer.Materials().front()->SetMainColor(Color(0, 0, 1, 1));
  picture = renderer_->RenderToPicture(64, 64);
  EXPECT_GT(PixelOfPoint(*picture, camera, to)[2], 100) << "the box is not drawn with its own copy";
  EXPECT_LT(PixelOfPoint(*picture, camera, {7, 0, 8})[2], 30)
      << "the copy's colour reached the shared material";
  // Destroyed: gone in the frame it is gone.
  Object::DestroyImmediate(mover);
  picture = renderer_->RenderToPicture(64, 64);
  EXPECT_LT(PixelOfPoint(*picture, camera, to)[0], 30);
  EXPECT_EQ(renderer_->LastFrame().drawn, 12);
}

TEST_F(GlRendererTest, ASettledSceneIsNotWalkedAgainYetEachChangeShowsInItsFrame) {
  Screen::SetResolution(64, 64);
  Camera& camera = AddCamera("Camera", {10, 10, 10}, Quaternion::Euler(90, 0, 0));
  camera.SetBackgroundColor(Color(0, 0, 0, 1));
  constexpr int kHiddenLayer = 5;
  // The box starts on a visible layer; one of the cases moves it to this hidden one and back.
  camera.SetCullingMask(~(1 << kHiddenLayer));
  AddSun();
  const auto red = Colored(Color(1, 0, 0, 1));
  AddBox("Other", {7, 0, 8}, Colored(Color(0, 1, 0, 1)), nullptr, {0.5f, 0.5f, 0.5f});
  // A mesh of its own, not the fixture's box_, so that editing its vertices in place leaves the
  // other boxes alone.
  const auto mesh = MakeBox();
  const Vector3 at{12, 0, 11};
  SceneObject& box = AddBox("Box", at, red, mesh, {0.5f, 0.5f, 0.5f});
  auto& renderer = *box.GetComponent<MeshRenderer>();
  auto& filter = *box.GetComponent<MeshFilter>();
  // A copy, needed to put the original shape back after the edit.
  const std::vector<Vector3> vertices = mesh->Vertices();
  std::vector<Vector3> away = vertices;
  // At a scale of 0.5 this shifts the box by 50 in the world, far out of view, while its transform
  // stays where it was.
  for (Vector3& vertex : away) vertex.x += 100.0f;
  struct Case {
    const char* name;
    std::function<void()> hide;
    std::function<void()> show;
  };
  // Each pair hides the box in one way and then undoes exactly that, so every case starts from the
  // same visible scene.
  const Case cases[] = {
      {"renderer disabled", [&] { renderer.SetEnabled(false); }, [&] { renderer.SetEnabled(true); }},
      {"object deactivated", [&] { box.SetActive(false); }, [&] { box.SetActive(true); }},
      {"layer out of the camera's mask", [&] { box.SetLayer(kHiddenLayer); }, [&] { box.SetLayer(0); }},
      {"moved away", [&] { box.GetTransform().SetPosition(at + Vector3(100, 0, 0)); },
       [&] { box.GetTransform().SetPosition(at); }},
      {"mesh edited in place", [&] { ASSERT_TRUE(mesh->SetVertices(away)); },
       [&] { ASSERT_TRUE(mesh->SetVertices(vertices)); }},
      {"mesh taken off", [&] { filter.SetSharedMesh(nullptr); }, [&] { filter.SetSharedMesh(mesh); }},
  };
  // Renders until still meshes have merged, then once more. That last frame is the one which must
  // not walk the scene.
  const auto settle = [&] {
    for (int i = 0; i <= GlStaticBatches::kSettleFrames; ++i) (void)renderer_->RenderToPicture(64, 64);
    (void)renderer_->RenderToPicture(64, 64);
    EXPECT_FALSE(renderer_->LastFrame().walked) << "a still scene is walked again";
  };
  settle();
  EXPECT_GT(PixelOfPoint(*renderer_->RenderToPicture(64, 64), camera, at)[0], 100);
  for (const Case& c : cases) {
    // Adds the case's name to any failure inside the loop.
    SCOPED_TRACE(c.name);
    c.hide();
    EXPECT_LT(PixelOfPoint(*renderer_->RenderToPicture(64, 64), camera, at)[0], 30) << "still drawn";
    // Settles while the box is hidden, so that showing it again is also noticed from rest and not
    // by a walk still due from hiding it.
    settle();
    c.show();
    EXPECT_GT(PixelOfPoint(*renderer_->RenderToPicture(64, 64), camera, at)[0], 100) << "not drawn again";
    settle();
  }
  // Made while nothing else changes: drawn in its first frame.
  const Vector3 beside{8, 0, 11};
  AddBox("New", beside, red, nullptr, {0.5f, 0.5f, 0.5f});
  EXPECT_GT(PixelOfPoint(*renderer_->RenderToPicture(64, 64), camera, beside)[0], 100);
}

}  // namespace
}  // namespace engine
