/*
 * Turns the canvases of a world into batched, textured triangles and draws them over the bound
 * framebuffer. Render sets the frame's state and walks each root canvas; Walk passes visible
 * graphics to the Draw functions, which build triangles in the rectangle's local space in
 * positions_ and uv_. Emit carries these to screen coordinates, appends them to vertices_ and lets
 * Place choose a batch. Nothing reaches GL until Flush, which draws the batches under clip_ and
 * empties them. So pending runs must be flushed before clip_ changes, and once more before Render
 * restores the GL state.
 */
#include "platform/gl/GlUiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/gl/GlResources.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/Utf8.h"

namespace engine {

namespace {

// Maps screen coordinates, origin at the lower left, to clip space. With u_screen.x = 1280, x = 0
// gives -1, x = 320 gives -0.5 and x = 1280 gives 1. Positions arrive already transformed, so no
// matrix is needed here.
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertex colour multiplies the texel, alpha included. Tint and fading therefore live in the
// vertices, and elements of different colours can share one draw call.
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_texture;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

/// Most tiles one tiled image draws; past it the tiles grow, so a tiny sprite in a huge
/// rectangle cannot flood the frame.
constexpr int kMaxTilesPerAxis = 64;

// Rectangles that do not meet give a size of zero rather than a negative one: x spans 0..10 and
// 20..30 yield x = 20, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

/// Where a ray from inside (or on the edge of) rect leaves it.
Vector2 ExitPoint(const Rect& rect, const Vector2& from, float angle_deg) {
  // The nearer of the vertical and the horizontal edge ahead ends the ray. From the centre of a
  // 100 x 50 rectangle at angle 0, tx is 50 and ty stays huge, so the exit is the middle of the
  // right edge.
  const float radians = angle_deg * std::numbers::pi_v<float> / 180.0f;
  const float dx = std::cos(radians);
  const float dy = std::sin(radians);
  constexpr float kHuge = 1e30f;
  float tx = kHuge;
  float ty = kHuge;
  // The thresholds treat a nearly parallel ray as parallel. At 180 degrees the float sine is a
  // tiny negative number; from a point on the bottom edge it would make ty zero and collapse the
  // ray onto its start.
  if (dx > 1e-6f) tx = (rect.x + rect.width - from.x) / dx;
  if (dx < -1e-6f) tx = (rect.x - from.x) / dx;
  if (dy > 1e-6f) ty = (rect.y + rect.height - from.y) / dy;
  if (dy < -1e-6f) ty = (rect.y - from.y) / dy;
  const float t = std::max(0.0f, std::min(tx, ty));
  return {from.x + dx * t, from.y + dy * t};
}

}  // namespace

// The attribute layout follows Vertex: position at byte 0, uv at 8, colour at 16, with a stride of
// 32. glVertexAttribPointer records the buffer bound at that moment, so vertex_buffer_ must be
// bound first. Flush can then replace the buffer's contents without setting the attributes again.
GlUiRenderer::GlUiRenderer() : program_("ui", kUiVertex, kUiFragment) {
  glGenVertexArrays(1, &vertex_array_);
  glGenBuffers(1, &vertex_buffer_);
  glBindVertexArray(vertex_array_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
  glBindVertexArray(0);
}

GlUiRenderer::~GlUiRenderer() {
  glDeleteBuffers(1, &vertex_buffer_);
  glDeleteVertexArrays(1, &vertex_array_);
}

int GlUiRenderer::Render(World& world, GlResources& resources, int width, int height) {
  draw_calls_ = 0;
  // A program that failed to build or an empty target returns 0 before any GL state is touched.
  if (!program_.Valid() || width <= 0 || height <= 0) return 0;
  // Borrowed for this call: Flush looks textures up in resources_, DrawText takes its glyphs from
  // atlas_.
  resources_ = &resources;
  atlas_ = &GlyphAtlas::Of(world);
  screen_ = Screen::Size();
  // Layout and clips stay in screen units; only the scissor box needs pixels. A 1280-wide screen
  // in a 2560-wide target gives a factor of 2.
  to_pixels_x_ = static_cast<float>(width) / screen_.x;
  to_pixels_y_ = static_cast<float>(height) / screen_.y;
  target_height_ = height;

  std::vector<Canvas*> roots;
  for (Canvas* canvas : world.Service<UiRegistry>().Canvases()) {
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
  }
  // Stable, so canvases of equal sorting order keep the registry's order instead of changing
  // places between frames.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage is not lowered. Alpha 0.5 over an
  // opaque pixel gives 0.5 + 1 * 0.5 = 1; with the colour factors it would be 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.Id());
  glUniform2f(program_.Uniform("u_screen"), screen_.x, screen_.y);
  glUniform1i(program_.Uniform("u_texture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glScissor(0, 0, width, height);
  clip_ = Clip();
  for (Canvas* canvas : roots) {
    // Layout comes first because the walk reads the rectangles and matrices it settles.
    canvas->RefreshLayout();
    Walk(canvas->Owner(), Clip());
  }
  // The last batches are still pending here and need blending on and depth testing off, so this
  // must precede the state changes below.
  Flush();
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  return draw_calls_;
}

// Draws an object's graphics, then its children, which puts children on top. On entry and on
// return clip_ is brought to the clip given, with a flush whenever it differs, so runs collected
// under one clip are not drawn under another. An inactive object ends its whole subtree.
void GlUiRenderer::Walk(const SceneObject& object, const Clip& clip) {
  if (!object.ActiveInHierarchy()) return;
  const auto* mask = object.GetComponent<Mask>();
  const bool masking = mask != nullptr && mask->IsActiveAndEnabled();
  if (clip.on != clip_.on || (clip.on && !(clip.box == clip_.box))) {
    Flush();
    clip_ = clip;
  }
  for (const auto& component : object.Components()) {
    if (!component->IsAlive()) continue;
    const auto* graphic = dynamic_cast<const Graphic*>(component.get());
    if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
    // A hidden mask graphic is skipped, yet the mask still clips the children below.
    if (masking && !mask->ShowMaskGraphic()) continue;
    if (const auto* image = dynamic_cast<const Image*>(graphic)) DrawImage(*image);
    if (const auto* raw = dynamic_cast<const RawImage*>(graphic)) DrawRawImage(*raw);
    if (const auto* text = dynamic_cast<const Text*>(graphic)) DrawText(*text);
  }
  // The mask limits only the children; its own graphics were drawn under the outer clip. Without a
  // RectTransform the children keep that outer clip.
  Clip inner = clip;
  if (masking) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect != nullptr) {
      const auto corners = rect->GetWorldCorners();
      // A scissor box cannot turn, so a rotated mask clips to the upright box around its corners:
      // a 100 x 100 square turned by 45 degrees clips to about 141 x 141. Nested masks intersect.
      float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
      for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
      }
      const Rect box = Rect::MinMaxRect(x0, y0, x1, y1);
      inner.box = clip.on ? Intersect(clip.box, box) : box;
      inner.on = true;
    }
  }
  for (const Transform* child : object.GetTransform().Children()) Walk(child->Owner(), inner);
  if (clip.on != clip_.on || (clip.on && !(clip.box == clip_.box))) {
    Flush();
    clip_ = clip;
  }
}

// Appends two triangles, six vertices, and keeps both lists the same length, as Emit reads them by
// one index. Callers clear the lists before starting a new shape.
void GlUiRenderer::Quad(std::vector<Vector2>& positions, std::vector<Vector2>& uv, const Rect& where,
                        const Rect& uv_rect) {
  const float x0 = where.x, y0 = where.y, x1 = where.x + where.width, y1 = where.y + where.height;
  const float u0 = uv_rect.x, v0 = uv_rect.y, u1 = uv_rect.x + uv_rect.width, v1 = uv_rect.y + uv_rect.height;
  positions.insert(positions.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x0, y0}, {x1, y1}, {x1, y0}});
  uv.insert(uv.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u0, v0}, {u1, v1}, {u1, v0}});
}

void GlUiRenderer::DrawImage(const Image& image) {
  const RectTransform& rect_transform = image.GetRectTransform();
  Rect rect = rect_transform.GetRect();
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  const auto& sprite = image.GetSprite();
  std::shared_ptr<Texture> texture;
  // Without a usable sprite the texture stays null, uv covers the full 0..1 range and the sprite
  // size equals the rectangle, which makes the aspect step below change nothing.
  Rect uv(0.0f, 0.0f, 1.0f, 1.0f);
  Vector2 sprite_size(rect.width, rect.height);
  Vector4 border;
  if (sprite != nullptr && sprite->Texture() != nullptr && sprite->Texture()->Width() > 0) {
    texture = sprite->Texture();
    const float tw = static_cast<float>(sprite->Texture()->Width());
    const float th = static_cast<float>(sprite->Texture()->Height());
    const Rect& region = sprite->Region();
    uv = Rect(region.x / tw, region.y / th, region.width / tw, region.height / th);
    sprite_size = Vector2(region.width, region.height);
    border = sprite->Border();
  }
  if (image.PreserveAspect() && sprite_size.x > 0.0f && sprite_size.y > 0.0f &&
      (image.GetType() == Image::Type::Simple || image.GetType() == Image::Type::Filled)) {
    // Shrinks the longer side and centres the result. A square sprite in a 200 x 100 rectangle
    // becomes 100 x 100, moved right by 50. The later steps, radial pivots included, work on this
    // reduced rectangle.
    const float aspect = sprite_size.x / sprite_size.y;
    if (rect.width / rect.height > aspect) {
      const float width = rect.height * aspect;
      rect.x += (rect.width - width) * 0.5f;
      rect.width = width;
    } else {
      const float height = rect.width / aspect;
      rect.y += (rect.height - height) * 0.5f;
      rect.height = height;
    }
  }
  positions_.clear();
  uv_.clear();
  // Finds the texture point under a local point, so a partial fill uncovers the picture instead of
  // squeezing it.
  const auto map_uv = [&](const Vector2& p) {
    return Vector2(uv.x + (p.x - rect.x) / rect.width * uv.width,
                   uv.y + (p.y - rect.y) / rect.height * uv.height);
  };
  switch (image.GetType()) {
    case Image::Type::Simple:
      Quad(positions_, uv_, rect, uv);
      break;
    case Image::Type::Sliced: {
      float left = border.x, bottom = border.y, right = border.z, top = border.w;
      // Borders wider than the rectangle shrink together, as the picture's corners would.
      if (left + right > rect.width && left + right > 0.0f) {
        // Borders of 20 + 20 in a width of 30 give k = 0.75, so 15 + 15, and the middle column
        // vanishes.
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
      }
      if (bottom + top > rect.height && bottom + top > 0.0f) {
        const float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
      }
      const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
      const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
      // Texture cuts use the unshrunk borders, so a shrunk corner still shows its whole part of
      // the sprite. A border of 16 in a region 64 wide cuts at a quarter of uv.width.
      const float us[4] = {uv.x, uv.x + border.x / std::max(1.0f, sprite_size.x) * uv.width,
                           uv.x + uv.width - border.z / std::max(1.0f, sprite_size.x) * uv.width,
                           uv.x + uv.width};
      const float vs[4] = {uv.y, uv.y + border.y / std::max(1.0f, sprite_size.y) * uv.height,
                           uv.y + uv.height - border.w / std::max(1.0f, sprite_size.y) * uv.height,
                           uv.y + uv.height};
      for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
          // Columns or rows without extent, such as those of a zero border, add no quad.
          if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
          Quad(positions_, uv_, Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]),
               Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]));
        }
      }
      break;
    }
    case Image::Type::Tiled: {
      // A sprite 10 wide in a rectangle 1000 wide gets tiles of 1000 / 64 = 15.625. The floor of 1
      // also keeps the loop steps above zero.
      const float tile_w = std::max({sprite_size.x, rect.width / kMaxTilesPerAxis, 1.0f});
      const float tile_h = std::max({sprite_size.y, rect.height / kMaxTilesPerAxis, 1.0f});
      // Tiles start at the lower left and the last one is cut, not squeezed: width 100 with tiles
      // of 30 gives 30, 30, 30 and 10, the last showing a third of the sprite. The 1e-3 margin
      // stops rounding in the running sum from adding a sliver.
      for (float y = rect.y; y < rect.y + rect.height - 1e-3f; y += tile_h) {
        const float h = std::min(tile_h, rect.y + rect.height - y);
        for (float x = rect.x; x < rect.x + rect.width - 1e-3f; x += tile_w) {
          const float w = std::min(tile_w, rect.x + rect.width - x);
          Quad(positions_, uv_, Rect(x, y, w, h),
               Rect(uv.x, uv.y, uv.width * w / tile_w, uv.height * h / tile_h));
        }
      }
      break;
    }
    case Image::Type::Filled: {
      const float amount = image.FillAmount();
      if (amount <= 0.0f) return;
      const int origin = image.FillOrigin();
      const Image::FillMethod method = image.GetFillMethod();
      if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
        Rect part = rect;
        if (method == Image::FillMethod::Horizontal) {
          // Origin 1 fills from the far side, other values from the near one. With width 200 and
          // amount 0.25, origin 1 leaves a strip 50 wide at offset 150, showing the last quarter
          // of the picture.
          part.width = rect.width * amount;
          if (origin == 1) part.x = rect.x + rect.width - part.width;
        } else {
          part.height = rect.height * amount;
          if (origin == 1) part.y = rect.y + rect.height - part.height;
        }
        const Vector2 a = map_uv(part.Min());
        const Vector2 b = map_uv(part.Max());
        Quad(positions_, uv_, part, Rect::MinMaxRect(a.x, a.y, b.x, b.y));
        break;
      }
      // Radial fills: a fan from the pivot point of the method, swept from the origin.
      Vector2 centre = rect.Center();
      float facing = 0.0f;  // direction the swept area is centred on, degrees
      float sweep = 360.0f;
      // Wraps the origin into 0..3, negative values too (-1 becomes 3), because it indexes the
      // tables below.
      const int o = ((origin % 4) + 4) % 4;
      if (method == Image::FillMethod::Radial90) {
        const Vector2 corners[4] = {
            rect.Min(), {rect.x, rect.y + rect.height}, rect.Max(), {rect.x + rect.width, rect.y}};
        const float facings[4] = {45.0f, -45.0f, 225.0f, 135.0f};
        centre = corners[o];
        facing = facings[o];
        sweep = 90.0f;
      } else if (method == Image::FillMethod::Radial180) {
        const Vector2 edges[4] = {{rect.Center().x, rect.y},
                                  {rect.x, rect.Center().y},
                                  {rect.Center().x, rect.y + rect.height},
                                  {rect.x + rect.width, rect.Center().y}};
        const float facings[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        centre = edges[o];
        facing = facings[o];
        sweep = 180.0f;
      } else {
        const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        // Half a turn from the starting ray, so that taking back half the sweep lands on that ray
        // in both directions: for origin 0, 90 - 180 = -90 and 90 + 180 = 270 are the same
        // direction.
        facing = starts[o] + 180.0f;
      }
      const float direction = image.FillClockwise() ? -1.0f : 1.0f;
      const float start = facing - direction * sweep * 0.5f;
      const float swept = sweep * amount;
      // Angles swept past the start, in degrees. Corners inside the sweep become extra steps;
      // without them a triangle would cut straight across the corner. A square filled half,
      // anticlockwise from the bottom, gets 0, 45, 135 and 180: three triangles.
      std::vector<float> steps = {0.0f, swept};
      for (const Vector2& corner : {rect.Min(), Vector2(rect.x, rect.y + rect.height), rect.Max(),
                                    Vector2(rect.x + rect.width, rect.y)}) {
        const Vector2 d = corner - centre;
        // In a Radial90 fill the pivot is itself a corner and has no direction from the centre.
        if (d.SqrMagnitude() < 1e-8f) continue;
        const float angle = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
        float relative = std::fmod(direction * (angle - start), 360.0f);
        if (relative < 0.0f) relative += 360.0f;
        if (relative > 0.0f && relative < swept) steps.push_back(relative);
      }
      std::sort(steps.begin(), steps.end());
      for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const Vector2 a = ExitPoint(rect, centre, start + direction * steps[i]);
        const Vector2 b = ExitPoint(rect, centre, start + direction * steps[i + 1]);
        positions_.insert(positions_.end(), {centre, a, b});
        uv_.insert(uv_.end(), {map_uv(centre), map_uv(a), map_uv(b)});
      }
      break;
    }
  }
  Emit(texture, rect_transform.LocalToWorldMatrix(), positions_, uv_, image.DrawnColor());
}

// Takes the uv rectangle from the component as it stands, with no sprite region, borders or aspect
// correction.
void GlUiRenderer::DrawRawImage(const RawImage& raw) {
  const RectTransform& rect_transform = raw.GetRectTransform();
  const Rect rect = rect_transform.GetRect();
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  positions_.clear();
  uv_.clear();
  Quad(positions_, uv_, rect, raw.UvRect());
  Emit(raw.GetTexture(), rect_transform.LocalToWorldMatrix(), positions_, uv_, raw.DrawnColor());
}

void GlUiRenderer::DrawText(const Text& text) {
  const RectTransform& rect_transform = text.GetRectTransform();
  const Rect rect = rect_transform.GetRect();
  const std::string& display = text.DisplayText();
  if (display.empty()) return;
  const auto& font = text.GetFont();
  const float size = static_cast<float>(text.FontSize());
  const float line_height = font->LineHeight(size) * text.LineSpacing();
  const TextGenerator::Layout& layout = text.Layout();
  const int anchor = static_cast<int>(text.Alignment());
  // The alignment counts row by row from the top left: value 5 gives align_x = 1 and align_y =
  // 0.5, the middle right. Text taller than the rectangle makes the spare height negative, so
  // centred text spills equally above and below.
  const float align_x = static_cast<float>(anchor % 3) * 0.5f;
  const float align_y = static_cast<float>(anchor / 3) * 0.5f;
  const float top = rect.y + rect.height - (rect.height - layout.height) * align_y;
  const Color base = text.DrawnColor();
  const auto& runs = text.ColorRuns();
  const auto texture = atlas_->Texture();
  const Matrix4x4& to_screen = rect_transform.LocalToWorldMatrix();
  // Glyphs of one colour go out together; a colour run starts a new stretch.
  Color current = base;
  positions_.clear();
  uv_.clear();
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const TextGenerator::Line& line = layout.lines[i];
    const float line_bottom = top - static_cast<float>(i + 1) * line_height;
    // The first line is drawn however low the rectangle is; a later one may reach half a unit
    // below it. With rect.y = 0, top = 50 and lines of 20, the third would end at -10, so two are
    // drawn.
    if (text.VerticalOverflow() == Text::VerticalWrap::Truncate && i > 0 && line_bottom < rect.y - 0.5f)
      break;
    float pen = rect.x + (rect.width - line.width) * align_x;
    const float baseline = top - static_cast<float>(i) * line_height - font->Ascent(size);
    for (std::size_t at = line.begin; at < line.end && at < display.size();) {
      // Colour runs are given in byte offsets, so the offset is kept before Next moves past a
      // character that may take several bytes.
      const std::size_t byte = at;
      const char32_t code_point = Utf8::Next(display, at);
      Color color = base;
      for (const auto& run : runs) {
        // There is no break, so the last matching run wins where runs overlap. Its alpha is scaled
        // by the text's own, so fading the text fades coloured parts as well: 0.8 * 0.5 = 0.4.
        if (byte >= run.begin && byte < run.end)
          color = Color(run.color.r, run.color.g, run.color.b, run.color.a * base.a);
      }
      if (!(color == current)) {
        text.ApplyMeshEffects(positions_);
        Emit(texture, to_screen, positions_, uv_, current);
        positions_.clear();
        uv_.clear();
        current = color;
      }
      const GlyphAtlas::Glyph& glyph = atlas_->Get(code_point);
      // A glyph without area adds no quad but still moves the pen.
      if (glyph.HasArea()) {
        Quad(positions_, uv_,
             Rect(pen + glyph.left_em * size, baseline + glyph.bottom_em * size, glyph.width_em * size,
                  glyph.height_em * size),
             glyph.uv);
      }
      pen += font->Advance(code_point, size);
    }
  }
  text.ApplyMeshEffects(positions_);
  Emit(texture, to_screen, positions_, uv_, current);
}

void GlUiRenderer::Emit(const std::shared_ptr<Texture>& texture, const Matrix4x4& to_screen,
                        const std::vector<Vector2>& positions, const std::vector<Vector2>& uv,
                        const Color& color) {
  // Invisible shapes stop here, so they neither cost a draw call nor keep later runs from joining
  // an earlier batch.
  if (positions.empty() || color.a <= 0.0f) return;
  // The run stores an index, not a pointer, because vertices_ may reallocate as it grows. The
  // index holds until Flush clears runs and vertices together.
  Run run{texture, vertices_.size(), positions.size(), Box()};
  vertices_.reserve(vertices_.size() + positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vector3 p = to_screen.MultiplyPoint3x4(Vector3(positions[i].x, positions[i].y, 0.0f));
    vertices_.push_back({p.x, p.y, uv[i].x, uv[i].y, color.r, color.g, color.b, color.a});
    run.box.Grow(p.x, p.y);
  }
  Place(run);
}

void GlUiRenderer::Place(const Run& run) {
  // A run may join an earlier batch of its texture when nothing drawn since overlaps it:
  // blending then gives the same pixels as drawing in order.
  for (auto batch = batches_.rbegin(); batch != batches_.rend(); ++batch) {
    if (batch->texture == run.texture) {
      batch->runs.push_back(run);
      batch->box.Grow(run.box);
      return;
    }
    // The search goes back from the newest batch and ends at the first one in the way. Its box
    // spans all its runs, so it may report an overlap with the gap between two of them; that costs
    // one more draw call but keeps the order right.
    if (batch->box.Overlaps(run.box)) break;
  }
  batches_.push_back({run.texture, {run}, run.box});
}

void GlUiRenderer::Flush() {
  if (batches_.empty()) {
    vertices_.clear();
    return;
  }
  if (clip_.on) {
    // Rounds outwards, so pixels partly inside the clip are kept: 10.4 to 30.4 becomes 10 to 31, a
    // width of 21.
    const int x0 = static_cast<int>(std::floor(clip_.box.x * to_pixels_x_));
    const int y0 = static_cast<int>(std::floor(clip_.box.y * to_pixels_y_));
    const int x1 = static_cast<int>(std::ceil((clip_.box.x + clip_.box.width) * to_pixels_x_));
    const int y1 = static_cast<int>(std::ceil((clip_.box.y + clip_.box.height) * to_pixels_y_));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
  } else {
    glScissor(0, 0, static_cast<int>(std::ceil(screen_.x * to_pixels_x_)), target_height_);
  }
  // Runs of a batch may lie apart in vertices_, but glDrawArrays needs one contiguous range.
  // Copying them batch by batch lets the loop below advance first by each count, which requires
  // both loops to go in the same order.
  ordered_.clear();
  ordered_.reserve(vertices_.size());
  for (const Batch& batch : batches_) {
    for (const Run& run : batch.runs) {
      const auto first = vertices_.begin() + static_cast<std::ptrdiff_t>(run.first);
      ordered_.insert(ordered_.end(), first, first + static_cast<std::ptrdiff_t>(run.count));
    }
  }
  glUseProgram(program_.Id());
  glBindVertexArray(vertex_array_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ordered_.size() * sizeof(Vertex)), ordered_.data(),
               GL_STREAM_DRAW);
  GLint first = 0;
  for (const Batch& batch : batches_) {
    GLsizei count = 0;
    for (const Run& run : batch.runs) count += static_cast<GLsizei>(run.count);
    glBindTexture(GL_TEXTURE_2D, resources_->TextureFor(batch.texture));
    glDrawArrays(GL_TRIANGLES, first, count);
    first += count;
    ++draw_calls_;
  }
  vertices_.clear();
  batches_.clear();
}

}  // namespace engine
