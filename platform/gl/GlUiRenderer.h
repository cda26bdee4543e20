#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gl/GlProgram.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace engine {

class GlResources;
class GlyphAtlas;
class Image;
class RawImage;
class SceneObject;
class Text;
class Texture;
class World;

/// Draws the UI over whatever is in the framebuffer: the root canvases by sorting order,
/// each tree in hierarchy order (parents under children), with images (simple, sliced,
/// tiled, filled by every method), raw images, text from the glyph atlas, canvas groups'
/// alpha, and masks clipping their subtree to their rectangle's screen box. Quads under one
/// clip go in one draw call per texture, moved ahead of what they do not overlap (the
/// software renderer pays for each draw, and pictures and glyphs alternate). Needs the
/// context current for its whole life.
class GlUiRenderer {
 public:
  GlUiRenderer();
  ~GlUiRenderer();
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  /// Draws into the bound framebuffer of width x height pixels, which shows the whole
  /// screen (Screen::Size()). Returns the draw calls made.
  int Render(World& world, GlResources& resources, int width, int height);

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  struct Clip {
    bool on = false;
    Rect box;
  };
  /// A screen box, empty until grown.
  struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Grow(float x, float y) {
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
    void Grow(const Box& other) {
      Grow(other.x0, other.y0);
      Grow(other.x1, other.y1);
    }
    [[nodiscard]] bool Overlaps(const Box& other) const {
      return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
  };
  /// One Emit's vertices in vertices_.
  struct Run {
    std::shared_ptr<Texture> texture;
    std::size_t first = 0;
    std::size_t count = 0;
    Box box;
  };
  struct Batch {
    std::shared_ptr<Texture> texture;
    std::vector<Run> runs;
    Box box;
  };

  void Walk(const SceneObject& object, const Clip& clip);
  void DrawImage(const Image& image);
  void DrawRawImage(const RawImage& raw);
  void DrawText(const Text& text);
  /// A triangle list in the rectangle's local space, carried to the screen.
  void Emit(const std::shared_ptr<Texture>& texture, const Matrix4x4& to_screen,
            const std::vector<Vector2>& positions, const std::vector<Vector2>& uv, const Color& color);
  void Quad(std::vector<Vector2>& positions, std::vector<Vector2>& uv, const Rect& where,
            const Rect& uv_rect);
  void Place(const Run& run);
  void Flush();

  GlProgram program_;
  unsigned vertex_array_ = 0;
  unsigned vertex_buffer_ = 0;
  std::vector<Vertex> vertices_;  ///< as emitted, under the current clip
  std::vector<Vertex> ordered_;   ///< batch by batch, as uploaded
  std::vector<Batch> batches_;
  Clip clip_;
  GlResources* resources_ = nullptr;
  GlyphAtlas* atlas_ = nullptr;
  Vector2 screen_;
  float to_pixels_x_ = 1.0f;
  float to_pixels_y_ = 1.0f;
  int target_height_ = 0;
  int draw_calls_ = 0;
  std::vector<Vector2> positions_;
  std::vector<Vector2> uv_;
};

}  // namespace engine
