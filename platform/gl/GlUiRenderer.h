#pragma once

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
/// alpha, and masks clipping their subtree to their rectangle's screen box. Quads that share
/// a texture and a clip go in one draw call. Needs the context current for its whole life.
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

  void Walk(const SceneObject& object, const Clip& clip);
  void DrawImage(const Image& image);
  void DrawRawImage(const RawImage& raw);
  void DrawText(const Text& text);
  /// A triangle list in the rectangle's local space, carried to the screen.
  void Emit(const std::shared_ptr<Texture>& texture, const Matrix4x4& to_screen,
            const std::vector<Vector2>& positions, const std::vector<Vector2>& uv, const Color& color);
  void Quad(std::vector<Vector2>& positions, std::vector<Vector2>& uv, const Rect& where,
            const Rect& uv_rect);
  void Flush();

  GlProgram program_;
  unsigned vertex_array_ = 0;
  unsigned vertex_buffer_ = 0;
  std::vector<Vertex> vertices_;
  std::shared_ptr<Texture> texture_;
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
