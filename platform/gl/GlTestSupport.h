#pragma once

// Test support for the renderer: one hidden window (and its context) per test program on
// the display or a private Xvfb, box meshes, and comparison of pictures with the reference
// images under tests/fixtures/screens.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/PngWriter.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"
#include "platform/window/TestDisplay.h"
#include "platform/window/TestLeakSuppressions.h"
#include "platform/window/Window.h"
#include "tests/support/TestTree.h"

namespace engine::testing {

/// The display and the window live as long as the test program.
class GlEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    display_ = std::make_unique<TestDisplay>();
    if (!display_->Available()) return;
    KeepGlDriverLoaded();
    WindowSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.hidden = true;
    window_ = Window::Open(settings);
  }
  void TearDown() override {
    window_.reset();
    display_.reset();
  }
  [[nodiscard]] static Window* SharedWindow() { return window_.get(); }

 private:
  static inline std::unique_ptr<TestDisplay> display_;
  static inline std::unique_ptr<Window> window_;
};

/// A unit cube centred on the origin, 24 vertices with normals and uv; clockwise fronts.
inline std::shared_ptr<Mesh> MakeBox(bool vertex_colors = false) {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<std::int32_t> indices;
  const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& n : axes) {
    const Vector3 v = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    const Vector3 u = Vector3::Cross(n, v);
    const Vector3 c = n * 0.5f;
    const auto base = static_cast<std::int32_t>(vertices.size());
    const Vector3 corners[4] = {c - u * 0.5f - v * 0.5f, c - u * 0.5f + v * 0.5f, c + u * 0.5f + v * 0.5f,
                                c + u * 0.5f - v * 0.5f};
    const Vector2 tex[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
      vertices.push_back(corners[i]);
      normals.push_back(n);
      uv.push_back(tex[i]);
      // A gradient that runs with height, so vertex colours show.
      colors.push_back(corners[i].y > 0 ? Color(1, 1, 0, 1) : Color(0, 0.6f, 1, 1));
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  auto mesh = std::make_shared<Mesh>("Box");
  EXPECT_TRUE(mesh->SetVertices(std::move(vertices)));
  EXPECT_TRUE(mesh->SetNormals(std::move(normals)));
  EXPECT_TRUE(mesh->SetUv(std::move(uv)));
  if (vertex_colors) {
    EXPECT_TRUE(mesh->SetColors(std::move(colors)));
  }
  EXPECT_TRUE(mesh->SetTriangles(std::move(indices)));
  return mesh;
}

/// The channels of pixel (x, y), y up.
inline std::array<int, 4> PixelOf(const Texture2D& picture, int x, int y) {
  const std::uint32_t rgba = picture.GetPixelRgba(x, y);
  return {static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 255),
          static_cast<int>((rgba >> 8) & 255), static_cast<int>(rgba & 255)};
}

/// Compares picture with tests/fixtures/screens/<name>.png: at most 0.5 % of the pixels
/// may differ by more than 24 in a channel (software rasterisers round differently across
/// versions). DF_WRITE_SCREENS=1 (or a missing reference) writes the reference instead; a
/// mismatch leaves the actual picture beside the build for a look.
inline void ExpectMatchesReference(const Texture2D& picture, const std::string& name) {
  const std::filesystem::path dir = testtree::Fixture("screens");
  const std::filesystem::path reference = dir / (name + ".png");
  const char* write = std::getenv("DF_WRITE_SCREENS");
  if ((write != nullptr && std::string(write) == "1") || !std::filesystem::exists(reference)) {
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(PngWriter::Write(reference, picture));
    ADD_FAILURE() << "wrote the reference " << reference << "; look at it, then run again";
    return;
  }
  std::ifstream in(reference, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  Texture2D expected;
  ASSERT_TRUE(expected.LoadImage(bytes));
  ASSERT_EQ(expected.Width(), picture.Width());
  ASSERT_EQ(expected.Height(), picture.Height());
  const auto a = picture.Pixels();
  const auto b = expected.Pixels();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.size(); i += 4) {
    for (std::size_t c = 0; c < 4; ++c) {
      if (std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])) > 24) {
        ++differing;
        break;
      }
    }
  }
  const std::size_t allowed = a.size() / 4 / 200;
  if (differing > allowed) {
    const auto actual = std::filesystem::temp_directory_path() / (name + ".actual.png");
    (void)PngWriter::Write(actual, picture);
    ADD_FAILURE() << name << ": " << differing << " pixels differ from the reference (" << allowed
                  << " allowed); the picture drawn is " << actual;
  }
}

}  // namespace engine::testing
