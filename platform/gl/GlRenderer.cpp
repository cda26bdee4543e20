/*
 * Draws a world's cameras and then its UI with instanced OpenGL calls. A frame first gathers what
 * can be drawn, walking the scene again only when something changed. Each camera view then culls
 * that list into draw items, which are ordered into batches, packed into one instance buffer and
 * submitted. Cameras that draw into textures run before the shadow map is made, the screen's
 * cameras after it. The item list and the instance buffer are shared by the passes and refilled
 * for each, so collected items must be submitted before the next pass collects its own.
 */
#include "platform/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <typeinfo>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Terrain.h"
#include "platform/render/TerrainMesh.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Utf8.h"

namespace engine {

namespace {

// A mat4 takes four attribute locations and a mat3 three, so the model fills 4 to 7, the tint 8
// and the normal matrix 9 to 11. u_st scales the texture coordinates by xy and then shifts them by
// zw: 0.5 with scale 2 and offset 0.25 becomes 1.25.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
layout(location = 8) in vec4 a_tint;
layout(location = 9) in mat3 a_normal_matrix;
uniform mat4 u_view_projection;
uniform vec4 u_st;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec4 world = a_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = a_normal_matrix * a_normal;
  v_uv = a_uv * u_st.xy + u_st.zw;
  v_color = a_color * a_tint;
  gl_Position = u_view_projection * world;
}
)";

// A light with w 0 is directional and its xyz is the way the light travels, hence the negation.
// Otherwise xyz is a position and the colour's alpha its range: at distance 5 of range 10 the
// fall-off is 0.5 squared, 0.25. Without lights a surface keeps its full colour instead of going
// down to the ambient. The arrays hold eight lights, so the count must not exceed that. Sunlit
// moves its sample along the normal, further at grazing angles, to keep a surface from shadowing
// itself.
constexpr const char* kLitFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_shadow_matrix;
uniform int u_shadowed;
uniform int u_lit;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec4 u_light_position[8];
uniform vec4 u_light_color[8];
// The fraction of the first light that reaches p: four comparison taps, each a 2 x 2 blend,
// over a texel and a half; outside the map everything is lit.
float Sunlit(vec3 p, vec3 n, vec3 to_light) {
  float slope = 1.0 - max(dot(n, to_light), 0.0);
  vec3 s = (u_shadow_matrix * vec4(p + n * (0.03 + 0.08 * slope), 1.0)).xyz;
  if (s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  vec2 texel = 1.5 / vec2(textureSize(u_shadow_map, 0));
  float depth = s.z - 0.0005;
  float lit = texture(u_shadow_map, vec3(s.xy + vec2(-texel.x, -texel.y) * 0.5, depth));
  lit += texture(u_shadow_map, vec3(s.xy + vec2(texel.x, -texel.y) * 0.5, depth));
  lit += texture(u_shadow_map, vec3(s.xy + vec2(-texel.x, texel.y) * 0.5, depth));
  lit += texture(u_shadow_map, vec3(s.xy + vec2(texel.x, texel.y) * 0.5, depth));
  return lit * 0.25;
}
void main() {
  vec4 base = texture(u_texture, v_uv) * v_color;
  vec3 light = vec3(1.0);
  if (u_lit == 1 && u_light_count > 0) {
    float len = length(v_normal);
    vec3 n = len > 1e-5 ? v_normal / len : vec3(0.0, 1.0, 0.0);
    light = u_ambient;
    for (int i = 0; i < u_light_count; ++i) {
      vec3 to_light;
      float attenuation = 1.0;
      if (u_light_position[i].w == 0.0) {
        to_light = -u_light_position[i].xyz;
      } else {
        vec3 d = u_light_position[i].xyz - v_world;
        float dist = length(d);
        to_light = d / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / max(u_light_color[i].a, 1e-4), 0.0, 1.0);
        attenuation = fall * fall;
      }
      float facing = max(dot(n, to_light), 0.0);
      if (i == 0 && u_shadowed == 1 && facing > 0.0) attenuation *= Sunlit(v_world, n, to_light);
      light += u_light_color[i].rgb * facing * attenuation;
    }
  }
  o_color = vec4(base.rgb * light, base.a);
}
)";

// The shadow map's casters: depth only.
constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 a_model;
uniform mat4 u_view_projection;
void main() {
  gl_Position = u_view_projection * (a_model * vec4(a_position, 1.0));
}
)";

// There is no colour output; the depth that rasterising writes is the whole result.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Sixteen floats of model matrix, four of colour and nine of normal matrix. SubmitItems writes and
// binds them at offsets 0, 16 and 20, so a change here has to be made there too.
constexpr int kInstanceFloats = 29;
// Added to lit surfaces once there is at least one light. Only the three colour parts are
// uploaded; the alpha has no effect.
constexpr Color kAmbient{0.35f, 0.35f, 0.38f, 1.0f};

// Points with a*x + b*y + c*z + d of at least 0 are on the inner side. The normal is not of unit
// length, which is enough because only signs are compared.
struct Plane {
  float a, b, c, d;
};

// Clip space keeps a point while x, y and z each lie between -w and w. Each bound is the matrix's
// last row plus or minus one of the others: for the identity, row 3 plus row 0 is (1, 0, 0, 1),
// that is x + 1 >= 0.
std::array<Plane, 6> FrustumPlanes(const Matrix4x4& m) {
  const auto row = [&m](int r) { return std::array<float, 4>{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
  const auto r0 = row(0);
  const auto r1 = row(1);
  const auto r2 = row(2);
  const auto r3 = row(3);
  std::array<Plane, 6> planes{};
  const auto make = [](const std::array<float, 4>& x, const std::array<float, 4>& y, float sign) {
    return Plane{x[0] + sign * y[0], x[1] + sign * y[1], x[2] + sign * y[2], x[3] + sign * y[3]};
  };
  planes[0] = make(r3, r0, 1.0f);
  planes[1] = make(r3, r0, -1.0f);
  planes[2] = make(r3, r1, 1.0f);
  planes[3] = make(r3, r1, -1.0f);
  planes[4] = make(r3, r2, 1.0f);
  planes[5] = make(r3, r2, -1.0f);
  return planes;
}

// Tests a box, given by centre and half size, against each plane; radius is how far the box
// reaches along the plane's normal. For x + 1 >= 0, a centre at x = -3 has distance -2: a half
// size of 1 is outside, one of 2.5 still reaches in. A box that lies beyond a corner of the view
// without being fully behind one plane is kept, which costs a draw but loses nothing visible.
bool Outside(const std::array<Plane, 6>& planes, const Vector3& c, const Vector3& e) {
  for (const Plane& p : planes) {
    const float distance = p.a * c.x + p.b * c.y + p.c * c.z + p.d;
    const float radius = std::abs(p.a) * e.x + std::abs(p.b) * e.y + std::abs(p.c) * e.z;
    if (distance + radius < 0.0f) return true;
  }
  return false;
}

/// Milliseconds since start, and start moved to now.
double Lap(std::chrono::steady_clock::time_point& start) {
  const auto now = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - start).count();
  start = now;
  return ms;
}

// Judged by the shader's name alone, with case respected: "Standard" holds none of the three words
// and is lit.
bool Unlit(const Material& material) {
  const std::string& shader = material.ShaderName();
  return shader.find("Unlit") != std::string::npos || shader.find("GUI/") != std::string::npos ||
         shader.find("Text") != std::string::npos;
}

/// The component kinds the walk tells apart by exact type.
enum class DrawnKind { kTransform, kMeshRenderer, kMeshFilter, kTextMesh, kTerrain, kOther };

// The two arrays run in parallel, so a new kind needs its entry at the same index in both. A class
// derived from one of these types is a different type and comes out as kOther.
DrawnKind KindOf(const std::type_info& type) {
  static constexpr DrawnKind kKinds[] = {DrawnKind::kTransform, DrawnKind::kMeshRenderer,
                                         DrawnKind::kMeshFilter, DrawnKind::kTextMesh, DrawnKind::kTerrain};
  const std::type_info* types[] = {&typeid(Transform), &typeid(MeshRenderer), &typeid(MeshFilter),
                                   &typeid(TextMesh), &typeid(Terrain)};
  // One binary holds one name per type, so the names' addresses settle almost every lookup;
  // the texts are compared only when none matched (another kind, or a type from elsewhere).
  for (std::size_t i = 0; i < std::size(types); ++i) {
    if (type.name() == types[i]->name()) return kKinds[i];
  }
  for (std::size_t i = 0; i < std::size(types); ++i) {
    if (type == *types[i]) return kKinds[i];
  }
  return DrawnKind::kOther;
}

// The determinant of the upper left 3x3 part. Its sign tells whether the matrix mirrors: a scale
// of (-1, 1, 1) gives -1.
float Determinant3(const Matrix4x4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
         m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

}  // namespace

// Compiles both programs and creates a buffer, so an OpenGL context must already be current. The
// ground material made here is for terrains that bring no material of their own.
GlRenderer::GlRenderer(World& world)
    : world_(world),
      lit_("lit", kLitVertex, kLitFragment),
      depth_("depth", kDepthVertex, kDepthFragment),
      ground_material_(std::make_shared<Material>("Standard")) {
  glGenBuffers(1, &instance_buffer_);
  ground_material_->SetName("Ground");
  ground_material_->SetMainColor(kGroundColor);
}

// OpenGL's delete calls ignore the name 0, so nothing has to be checked when no picture was ever
// rendered.
GlRenderer::~GlRenderer() {
  glDeleteBuffers(1, &instance_buffer_);
  glDeleteFramebuffers(1, &offscreen_framebuffer_);
  glDeleteTextures(1, &offscreen_color_);
  glDeleteRenderbuffers(1, &offscreen_depth_);
}

void GlRenderer::Gather() {
  // Material states are read again each frame, because a colour or texture can change without
  // causing a walk. The two last-lookup pointers refer to this map's contents and have to be reset
  // with it.
  material_states_.clear();
  last_material_ = nullptr;
  last_state_ = nullptr;
  // What the last walk found stands while nothing changed since: a still scene settled in
  // its static batches is not walked again.
  stats_.walked = WalkNeeded();
  if (stats_.walked) Walk();
  // Sorting and cutting work on a copy, since the walked list has to last for later frames without
  // a walk, in which another light may be the brighter one.
  lights_ = walked_lights_;
  // Directional lights first (they light everything), then the brightest.
  std::stable_sort(lights_.begin(), lights_.end(), [](const Light* a, const Light* b) {
    const bool a_dir = a->Type() == LightType::Directional;
    const bool b_dir = b->Type() == LightType::Directional;
    if (a_dir != b_dir) return a_dir;
    return a->Intensity() > b->Intensity();
  });
  // UploadLights fills arrays of exactly this many lights without checking a bound itself, so the
  // cut has to happen here.
  if (lights_.size() > static_cast<std::size_t>(kMaxLights)) lights_.resize(kMaxLights);
  for (const Terrain* terrain : terrains_) terrain_meshes_[terrain].seen_frame = frame_;
}

// Compares the world's two change counters with the values noted at the last walk, and also walks
// while the static batches have not settled. The meshes' revisions are checked one by one at the
// end, after the cheap tests.
bool GlRenderer::WalkNeeded() const {
  if (walks_ == 0 || world_.TransformChangeCount() != walked_transforms_ ||
      world_.SceneChangeCount() != walked_scene_ || !statics_.Settled()) {
    return true;
  }
  // The meshes are held by the filters that were walked, which are all still there.
  return std::any_of(walked_meshes_.begin(), walked_meshes_.end(),
                     [](const MeshRevision& seen) { return seen.mesh->Revision() != seen.revision; });
}

void GlRenderer::Walk() {
  ++walks_;
  // The counters are noted before the objects are visited, so a change made during the walk
  // differs from them and brings another walk next frame.
  walked_transforms_ = world_.TransformChangeCount();
  walked_scene_ = world_.SceneChangeCount();
  walked_meshes_.clear();
  walked_lights_.clear();
  drawables_.clear();
  text_meshes_.clear();
  terrains_.clear();
  cameras_.clear();
  // The drawn kinds are matched by exact type, which is far cheaper than a cast per
  // component and kind on a route of thousands of objects; only behaviours are cast
  // further. Still meshes go to their static batches.
  world_.ForEachSceneObject(false, [this](SceneObject& object) {
    // A renderer and its filter may stand in either order among the components, so they are only
    // noted here and paired after the loop.
    MeshRenderer* renderer = nullptr;
    const MeshFilter* filter = nullptr;
    const Component* transform = &object.GetTransform();
    for (const auto& component : object.Components()) {
      Component* c = component.get();
      // Told apart without reading the transform itself: one memory fetch less an object.
      if (c == transform) continue;
      const DrawnKind kind = KindOf(typeid(*c));
      // A transform lives as long as its object, which the walk found alive.
      if (kind == DrawnKind::kTransform || !c->IsAlive()) continue;
      switch (kind) {
        case DrawnKind::kTransform:
          break;
        case DrawnKind::kMeshRenderer:
          renderer = static_cast<MeshRenderer*>(c);
          break;
        case DrawnKind::kMeshFilter:
          filter = static_cast<const MeshFilter*>(c);
          break;
        case DrawnKind::kTextMesh:
          text_meshes_.push_back(static_cast<TextMesh*>(c));
          break;
        case DrawnKind::kTerrain: {
          const auto* terrain = static_cast<const Terrain*>(c);
          // A terrain without data is left out at this point; TerrainGeometry dereferences the
          // data without testing it.
          if (terrain->IsActiveAndEnabled() && terrain->GetTerrainData() != nullptr)
            terrains_.push_back(terrain);
          break;
        }
        case DrawnKind::kOther:
          if (Behaviour* behaviour = c->AsBehaviour();
              behaviour != nullptr && behaviour->IsActiveAndEnabled()) {
            // Cameras and lights are recorded only while active and enabled.
            if (auto* camera = dynamic_cast<Camera*>(behaviour)) cameras_.push_back(camera);
            if (auto* light = dynamic_cast<Light*>(behaviour)) walked_lights_.push_back(light);
          }
          break;
      }
    }
    if (renderer != nullptr && filter != nullptr && renderer->Enabled()) {
      const std::shared_ptr<Mesh>& mesh = filter->SharedMesh();
      // Neighbours mostly share a mesh: one record for a run of them.
      if (mesh != nullptr && (walked_meshes_.empty() || walked_meshes_.back().mesh != mesh.get()))
        walked_meshes_.push_back({mesh.get(), mesh->Revision()});
      // A renderer that the static batches accept must not become a drawable as well, or it would
      // be drawn twice.
      if (!statics_.Offer(*renderer, mesh, walks_)) AddDrawable(*renderer, *filter);
    }
    return true;
  });
  statics_.Finish(walks_);
}

// Records what the passes need to cull and draw one renderer, so that no component has to be
// searched again per view. A drawable stays in use over frames until the next walk clears the
// list. A renderer whose mesh is null, or has no GPU mesh, is not recorded.
void GlRenderer::AddDrawable(MeshRenderer& renderer, const MeshFilter& filter) {
  const std::shared_ptr<Mesh>& shared_mesh = filter.SharedMesh();
  if (shared_mesh == nullptr) return;
  Drawable drawable;
  drawable.renderer = &renderer;
  drawable.source = shared_mesh.get();
  // Neighbours mostly share a mesh: the last lookup is kept.
  if (!drawables_.empty() && drawables_.back().source == drawable.source) {
    drawable.mesh = drawables_.back().mesh;
  } else {
    drawable.mesh = resources_.MeshFor(shared_mesh);
  }
  if (drawable.mesh == nullptr) return;
  const SceneObject& object = renderer.Owner();
  // The matrix's address is kept, not a copy, so it is only good while the object lives; the
  // passes test the renderer before they follow it.
  const Matrix4x4& model = object.GetTransform().LocalToWorldMatrix();
  drawable.model = &model;
  // The mesh's box carried to world axes: centre moved, extents through |M|.
  const Bounds& local = shared_mesh->GetBounds();
  drawable.centre = model.MultiplyPoint3x4(local.center);
  const Vector3& e = local.extents;
  drawable.extents =
      Vector3(std::abs(model(0, 0)) * e.x + std::abs(model(0, 1)) * e.y + std::abs(model(0, 2)) * e.z,
              std::abs(model(1, 0)) * e.x + std::abs(model(1, 1)) * e.y + std::abs(model(1, 2)) * e.z,
              std::abs(model(2, 0)) * e.x + std::abs(model(2, 1)) * e.y + std::abs(model(2, 2)) * e.z);
  // Shifting an unsigned 1 keeps layer 31 within range; layer 5 gives 32.
  drawable.layer_bit = static_cast<std::int32_t>(1u << static_cast<unsigned>(object.Layer()));
  drawable.casting = renderer.ShadowCasting();
  // With a property block, colour and texture are asked of the renderer for each slot instead of
  // being taken from the material's state.
  drawable.overridden = renderer.HasPropertyBlock();
  drawable.receive_shadows = renderer.ReceiveShadows();
  drawables_.push_back(drawable);
}

// Collects what drawing needs from a material once per frame; Gather empties the map. The kept
// pointer and the references handed out rely on entries staying in place while others are added.
const GlRenderer::MaterialState& GlRenderer::StateOf(const Material& material) {
  // Neighbours on a route mostly share a material: the last lookup is kept.
  if (&material == last_material_ && last_state_ != nullptr) return *last_state_;
  last_material_ = &material;
  const auto found = material_states_.find(&material);
  if (found != material_states_.end()) {
    last_state_ = &found->second;
    return found->second;
  }
  MaterialState state;
  state.color = material.MainColor();
  state.texture = material.MainTexture();
  state.texture_id = resources_.TextureFor(state.texture);
  const Vector2 scale = material.MainTextureScale();
  const Vector2 offset = material.MainTextureOffset();
  state.texture_st = Vector4(scale.x, scale.y, offset.x, offset.y);
  state.lit = !Unlit(material);
  // A material that names no queue counts as 2000, plain opaque. From 3000 on it is blended, and
  // anything strictly between is treated as a decal: 2450 is drawn opaque, but with a depth offset
  // and without casting a shadow.
  state.queue = material.RenderQueue().value_or(2000);
  state.queued_transparent = state.queue >= 3000;
  state.decal =
      material.ShaderName().find("Decal") != std::string::npos || (state.queue > 2000 && state.queue < 3000);
  last_state_ = &material_states_.emplace(&material, std::move(state)).first->second;
  return *last_state_;
}

void GlRenderer::Render(unsigned framebuffer, int width, int height) {
  ++frame_;
  stats_ = Stats();
  // An empty target or a failed shader draws nothing at all, not even the UI, and leaves the
  // statistics at zero.
  if (width <= 0 || height <= 0 || !lit_.Valid()) return;
  auto clock = std::chrono::steady_clock::now();
  Gather();

  // A copy is sorted, because cameras_ stays in use for later frames that do not walk. Within each
  // of the two groups the lower depth is drawn first, so a higher one ends up on top.
  std::vector<Camera*> cameras = cameras_;
  // Off-screen views first, so the screen's cameras and the UI show this frame's mirrors.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    const bool a_off = a->TargetTexture() != nullptr;
    const bool b_off = b->TargetTexture() != nullptr;
    if (a_off != b_off) return a_off;
    return a->Depth() < b->Depth();
  });
  stats_.prepare_ms += Lap(clock);
  // What draws into a texture is shown on a panel well under the texture's size at the
  // usual window sizes, and a software renderer's time goes with the pixels.
  const float target_scale = std::clamp(static_cast<float>(height) / kFullTargetHeight, 0.5f, 1.0f);
  // Several cameras may share one texture. Only the first to draw into it clears its colour
  // unconditionally; the later ones add to the picture.
  std::vector<const RenderTexture*> cleared_targets;
  bool screen_cleared = false;
  const auto draw = [&](Camera& camera) {
    ++stats_.cameras;
    if (const auto& texture = camera.TargetTexture()) {
      const GlResources::Target* target = resources_.TargetFor(texture, target_scale);
      if (target == nullptr) return;
      const bool first =
          std::find(cleared_targets.begin(), cleared_targets.end(), texture.get()) == cleared_targets.end();
      if (first) cleared_targets.push_back(texture.get());
      DrawCamera(camera, target->framebuffer, target->width, target->height, first);
    } else {
      DrawCamera(camera, framebuffer, width, height, !screen_cleared);
      screen_cleared = true;
    }
  };
  // Called again after the shadow map, which turns the scissor test off. The clock restarts here
  // because the camera draws and the shadow pass time themselves, and their time would otherwise
  // be counted twice.
  const auto begin_views = [this, &clock] {
    clock = std::chrono::steady_clock::now();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_SCISSOR_TEST);
    stats_.submit_ms += Lap(clock);
  };
  // The texture views sample no shadows, so they go before the shadow map: a software
  // driver then has them drawn by the time the panels show them, instead of queued behind
  // the shadow map.
  const auto screen_views = std::find_if(cameras.begin(), cameras.end(), [](const Camera* camera) {
    return camera->TargetTexture() == nullptr;
  });
  // While this is false the lit shader skips the shadow map, which at this point still holds the
  // last frame's casters.
  shadows_in_view_ = false;
  begin_views();
  for (auto it = cameras.begin(); it != screen_views; ++it) draw(**it);
  // Draws into its own framebuffer, viewport and item list, so it has to lie between two camera
  // views and not inside one.
  shadow_ready_ = RenderShadows(cameras);
  shadows_in_view_ = shadow_ready_;
  begin_views();
  for (auto it = screen_views; it != cameras.end(); ++it) draw(**it);
  // The last view may have left another framebuffer or a partial rectangle. The scissor test is
  // still on and limits glClear too, so both rectangles go back to the full size before the UI.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glScissor(0, 0, width, height);
  // Without a screen camera nobody has cleared the target, and the UI would be drawn over old
  // contents.
  if (!screen_cleared) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  clock = std::chrono::steady_clock::now();
  stats_.ui_batches = ui_.Render(world_, resources_, width, height);
  stats_.ui_ms += Lap(clock);
  glDisable(GL_SCISSOR_TEST);
  // Drops what was used neither in this frame nor in the one before: in frame 10 an entry last
  // seen in 9 stays and one from 8 goes. The caches are keyed by address, so an entry must not
  // linger after its component.
  std::erase_if(text_geometry_, [this](const auto& entry) { return entry.second.seen_frame + 1 < frame_; });
  std::erase_if(terrain_meshes_, [this](const auto& entry) { return entry.second.seen_frame + 1 < frame_; });
  if (frame_ % 300 == 0) resources_.Collect();
}

// Draws one camera into its part of a target. The work is done in a callback that the camera
// invokes with the view to draw, and the matrices are taken from that view.
void GlRenderer::DrawCamera(Camera& camera, unsigned framebuffer, int width, int height,
                            bool first_on_target) {
  camera.Render([&](const Camera& view) {
    auto clock = std::chrono::steady_clock::now();
    const Rect& rect = view.ViewportRect();
    // Both edges are rounded on their own, not the width, so views side by side meet without a
    // gap: on 101 pixels a left half ends at 51 and a right half starts at 51.
    const int x = static_cast<int>(std::lround(std::clamp(rect.x, 0.0f, 1.0f) * static_cast<float>(width)));
    const int y = static_cast<int>(std::lround(std::clamp(rect.y, 0.0f, 1.0f) * static_cast<float>(height)));
    const int x_end = static_cast<int>(
        std::lround(std::clamp(rect.x + rect.width, 0.0f, 1.0f) * static_cast<float>(width)));
    const int y_end = static_cast<int>(
        std::lround(std::clamp(rect.y + rect.height, 0.0f, 1.0f) * static_cast<float>(height)));
    if (x_end <= x || y_end <= y) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, x_end - x, y_end - y);
    glScissor(x, y, x_end - x, y_end - y);
    // A camera drawing over part of the target (a picture in a picture) paints its own
    // background; one drawing over the whole of an already drawn target only clears depth,
    // so stacked cameras add to the picture below.
    const bool whole = x == 0 && y == 0 && x_end == width && y_end == height;
    GLbitfield clear = GL_DEPTH_BUFFER_BIT;
    if (first_on_target || !whole) {
      // The background is the sky (no skybox is drawn), so it is opaque whatever its alpha
      // says: a mirror's sky must not let the panel behind its view show through, nor a
      // picture's sky read as see-through.
      const Color& background = view.BackgroundColor();
      glClearColor(background.r, background.g, background.b, 1.0f);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    // glClear leaves the depth alone while depth writing is off, so the mask has to be on before
    // it.
    glDepthMask(GL_TRUE);
    glClear(clear);
    stats_.submit_ms += Lap(clock);
    const Matrix4x4 view_projection = view.ProjectionMatrix() * view.WorldToCameraMatrix();
    CollectItems(view, view_projection);
    stats_.prepare_ms += Lap(clock);
    // A negative determinant means that the view mirrors the scene. Triangles then wind the other
    // way on screen, and SubmitItems has to be told so that it does not cull the visible sides.
    SubmitItems(view_projection, Determinant3(view_projection) < 0.0f);
  });
}

// Refills the shared item list for one camera: meshes, then terrains, then texts. The order
// matters little, since OrderItems sorts them before drawing.
void GlRenderer::CollectItems(const Camera& camera, const Matrix4x4& view_projection) {
  items_.clear();
  const Vector3 eye = camera.GetTransform().Position();
  const std::int32_t mask = camera.CullingMask();
  CollectMeshes(view_projection, eye, mask, Pass::Color);
  CollectTerrains(view_projection, eye, mask);
  for (TextMesh* text : text_meshes_) {
    // Texts are tested again for each view because the list may be older than this frame.
    if (!text->IsAlive() || !text->Owner().ActiveInHierarchy()) continue;
    if ((mask & (1 << text->Owner().Layer())) == 0) continue;
    AddTextMesh(*text, eye);
  }
}

// Turns the drawables one view can see into draw items, one for each filled material slot. The
// depth pass leaves out renderers that cast no shadow, the colour pass those that are nothing but
// shadow. Only the colour pass counts towards drawn and culled, so shadows do not inflate the
// numbers.
void GlRenderer::CollectMeshes(const Matrix4x4& view_projection, const Vector3& eye, std::int32_t mask,
                               Pass pass) {
  const auto planes = FrustumPlanes(view_projection);
  for (const Drawable& drawable : drawables_) {
    if (pass == Pass::Depth ? drawable.casting == ShadowCastingMode::Off
                            : drawable.casting == ShadowCastingMode::ShadowsOnly) {
      continue;
    }
    // A camera's hooks run between the walk and the passes and may destroy what it found.
    if ((mask & drawable.layer_bit) == 0 || !drawable.renderer->IsAlive()) continue;
    if (Outside(planes, drawable.centre, drawable.extents)) {
      if (pass == Pass::Color) ++stats_.culled;
      continue;
    }
    if (pass == Pass::Color) ++stats_.drawn;
    const GlResources::GpuMesh& mesh = *drawable.mesh;
    const MeshRenderer* renderer = drawable.renderer;
    // The squared distance sorts just as well as the distance and spares a root.
    const float distance = (drawable.centre - eye).SqrMagnitude();
    const auto& slots = renderer->SharedMaterials();
    // A slot needs both a material and a sub-mesh: three materials on a mesh with two sub-meshes
    // draw two items.
    const int count = std::min(static_cast<int>(slots.size()), static_cast<int>(mesh.sub_meshes.size()));
    for (int slot = 0; slot < count; ++slot) {
      const Material* material = slots[static_cast<std::size_t>(slot)].get();
      if (material == nullptr) continue;
      AddMeshItem(*material, mesh, slot, *drawable.model, distance, drawable.overridden ? renderer : nullptr,
                  drawable.receive_shadows, pass);
    }
  }
  CollectStaticBatches(view_projection, eye, mask, pass);
}

// Same tests as for single drawables, applied to a whole merged batch at once, so its members are
// drawn or culled together. The statistics still count the members.
void GlRenderer::CollectStaticBatches(const Matrix4x4& view_projection, const Vector3& eye, std::int32_t mask,
                                      Pass pass) {
  const auto planes = FrustumPlanes(view_projection);
  for (const GlStaticBatches::Batch& batch : statics_.Batches()) {
    if (pass == Pass::Depth ? batch.casting == ShadowCastingMode::Off
                            : batch.casting == ShadowCastingMode::ShadowsOnly) {
      continue;
    }
    if ((mask & batch.layer_bit) == 0) continue;
    if (Outside(planes, batch.centre, batch.extents)) {
      if (pass == Pass::Color) stats_.culled += batch.members;
      continue;
    }
    const GlResources::GpuMesh* mesh = resources_.MeshFor(batch.mesh);
    if (mesh == nullptr || batch.material == nullptr) continue;
    if (pass == Pass::Color) stats_.drawn += batch.members;
    // The identity is passed as the model, so a batch's vertices have to be in world space
    // already. Its one material goes with sub-mesh 0.
    AddMeshItem(*batch.material, *mesh, 0, Matrix4x4::kIdentity, (batch.centre - eye).SqrMagnitude(), nullptr,
                batch.receive_shadows, pass);
  }
}

// Adds one sub-mesh to the item list unless it is empty or, in the depth pass, throws no shadow.
// overriding is null for renderers without a property block, whose colour and texture then come
// from the material's cached state.
void GlRenderer::AddMeshItem(const Material& material, const GlResources::GpuMesh& mesh, int slot,
                             const Matrix4x4& model, float distance, const MeshRenderer* overriding,
                             bool receive_shadows, Pass pass) {
  if (mesh.sub_meshes[static_cast<std::size_t>(slot)].second == 0) return;
  const MaterialState& state = StateOf(material);
  const Color color =
      overriding != nullptr ? overriding->ResolvedColor(slot, Material::kMainColor) : state.color;
  // Decided from the final colour: a property block with alpha 0.5 makes an object blended even
  // when its material is opaque.
  const bool blended = color.a < 1.0f || state.queued_transparent;
  // Blended surfaces and decals flat on the ground throw no shadow worth its cost.
  if (pass == Pass::Depth && (blended || state.decal)) return;
  DrawItem& item = items_.emplace_back();
  item.material = &material;
  item.mesh = &mesh;
  item.sub_mesh = slot;
  item.model = model;
  item.distance = distance;
  item.color = color;
  item.blended = blended;
  item.offset = state.decal;
  item.texture = overriding != nullptr
                     ? resources_.TextureFor(overriding->ResolvedTexture(slot, Material::kMainTexture))
                     : state.texture_id;
  item.texture_st = state.texture_st;
  item.lit = state.lit;
  item.queue = state.queue;
  item.receive_shadows = receive_shadows;
}

// Terrains are collected for camera views only and not for the shadow map, so the ground throws no
// shadow. They are placed by their position alone, without turn or scale, which is why moving the
// box's centre is enough for culling.
void GlRenderer::CollectTerrains(const Matrix4x4& view_projection, const Vector3& eye, std::int32_t mask) {
  const auto planes = FrustumPlanes(view_projection);
  for (const Terrain* terrain : terrains_) {
    if (!terrain->IsAlive() || (mask & (1 << terrain->Owner().Layer())) == 0) continue;
    const std::shared_ptr<Mesh>& geometry = TerrainGeometry(*terrain);
    const Vector3 origin = terrain->GetPosition();
    const Bounds& local = geometry->GetBounds();
    // The box is built from its full size, while Outside works with the half size it then reads
    // back from extents.
    const Bounds world(local.center + origin, local.Size());
    if (Outside(planes, world.center, world.extents)) {
      ++stats_.culled;
      continue;
    }
    const GlResources::GpuMesh* mesh = resources_.MeshFor(geometry);
    if (mesh == nullptr) continue;
    const Material& material =
        terrain->MaterialTemplate() != nullptr ? *terrain->MaterialTemplate() : *ground_material_;
    const MaterialState& state = StateOf(material);
    DrawItem item;
    item.material = &material;
    item.mesh = mesh;
    item.model = Matrix4x4::Translate(origin);
    item.distance = (world.center - eye).SqrMagnitude();
    item.color = state.color;
    item.texture = state.texture_id;
    item.texture_st = state.texture_st;
    item.lit = state.lit;
    item.queue = state.queue;
    ++stats_.drawn;
    items_.push_back(item);
  }
}

// Builds a terrain's mesh again when its data was replaced or edited. The cache holds the data
// weakly: once the old data is gone, lock gives null and no longer equals the new, even if that
// sits at the same address. The revision catches edits in place.
const std::shared_ptr<Mesh>& GlRenderer::TerrainGeometry(const Terrain& terrain) {
  const std::shared_ptr<TerrainData>& data = terrain.GetTerrainData();
  TerrainMeshCache& cache = terrain_meshes_[&terrain];
  if (cache.mesh == nullptr || cache.data.lock() != data || cache.revision != data->Revision()) {
    cache.mesh = TerrainMesh::Build(*data);
    cache.data = data;
    cache.revision = data->Revision();
  }
  return cache.mesh;
}

// Draws the casters seen by the first light into the shadow map, and gives false when there is
// nothing to shadow with. Directional lights are sorted to the front, so a first light of another
// type means there is none. The fragment shader likewise applies shadows to light 0 only.
bool GlRenderer::RenderShadows(const std::vector<Camera*>& cameras) {
  if (!shadow_.Valid() || !depth_.Valid() || lights_.empty() ||
      lights_.front()->Type() != LightType::Directional) {
    return false;
  }
  // The square follows what the screen's topmost camera looks at.
  const Camera* focus_camera = nullptr;
  // The cameras arrive sorted by depth, so the last one without a texture is the topmost on
  // screen. If all of them draw into textures, the last of those is used.
  for (const Camera* camera : cameras) {
    if (camera->TargetTexture() == nullptr) focus_camera = camera;
  }
  if (focus_camera == nullptr && !cameras.empty()) focus_camera = cameras.back();
  if (focus_camera == nullptr) return false;
  auto clock = std::chrono::steady_clock::now();
  const Transform& eye = focus_camera->GetTransform();
  // The focus lies a quarter of the square's width in front of the camera, so more of the map
  // covers what is ahead than what is behind.
  const Vector3 focus = eye.Position() + eye.Forward() * (GlShadowMap::kHalfExtent * 0.5f);
  shadow_.Aim(lights_.front()->GetTransform().Rotation(), focus);
  items_.clear();
  // A mask with all bits set lets each layer cast, including ones that the camera itself does not
  // show.
  CollectMeshes(shadow_.ViewProjection(), focus, ~0, Pass::Depth);
  // Counts items, so a caster with three sub-meshes adds three.
  stats_.shadow_casters = static_cast<int>(items_.size());
  stats_.prepare_ms += Lap(clock);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_.Framebuffer());
  glViewport(0, 0, GlShadowMap::kSize, GlShadowMap::kSize);
  // A scissor rectangle left by a camera view would cut both the clear and the casters;
  // begin_views turns the test on again.
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  stats_.submit_ms += Lap(clock);
  SubmitItems(shadow_.ViewProjection(), false, Pass::Depth);
  return true;
}

// A text is drawn also when its object has no MeshRenderer; only a disabled one hides it. It is
// unlit and blended, so it is sorted by distance with the other blended items, and its queue plays
// no part.
void GlRenderer::AddTextMesh(const TextMesh& text, const Vector3& eye) {
  const SceneObject& object = text.Owner();
  const auto* renderer = object.GetComponent<MeshRenderer>();
  if (renderer != nullptr && !renderer->Enabled()) return;
  std::shared_ptr<Mesh> geometry = TextGeometry(text);
  const GlResources::GpuMesh* mesh = resources_.MeshFor(geometry);
  if (mesh == nullptr) return;
  // The renderer's first material shows the glyphs once the font texture is on it;
  // without one the font's own material does.
  const Material* material = renderer != nullptr ? renderer->SharedMaterial().get() : nullptr;
  if (material == nullptr || material->MainTexture() == nullptr) {
    material = text.FontMaterial() != nullptr ? text.FontMaterial().get()
                                              : GlyphAtlas::Of(world_).FontMaterial().get();
  }
  DrawItem item;
  item.material = material;
  item.mesh = mesh;
  item.model = object.GetTransform().LocalToWorldMatrix();
  // The glyphs come from the atlas whichever material was chosen, because the coordinates built by
  // TextGeometry refer to that texture.
  item.texture = resources_.TextureFor(GlyphAtlas::Of(world_).Texture());
  item.texture_st = Vector4(1.0f, 1.0f, 0.0f, 0.0f);
  item.color = text.GetColor();
  item.lit = false;
  item.blended = true;
  item.distance = (object.GetTransform().Position() - eye).SqrMagnitude();
  ++stats_.drawn;
  items_.push_back(item);
}

// Lays a text out as one quad per visible glyph and keeps the mesh until the text or a setting in
// the key changes. The colour is not part of the key, as it travels with the instance and needs no
// new geometry.
std::shared_ptr<Mesh> GlRenderer::TextGeometry(const TextMesh& text) {
  TextMeshCache& cache = text_geometry_[&text];
  // Marked before the early return, so that an unchanged text in use is not dropped at the end of
  // the frame.
  cache.seen_frame = frame_;
  const int size_points = text.FontSize() > 0 ? text.FontSize() : 10;
  std::string key = text.Text();
  key += '\x1f';
  key += std::to_string(size_points) + ':' + std::to_string(text.CharacterSize()) + ':' +
         std::to_string(text.LineSpacing()) + ':' + std::to_string(static_cast<int>(text.Anchor())) + ':' +
         std::to_string(static_cast<int>(text.Alignment()));
  if (cache.mesh != nullptr && cache.key == key) return cache.mesh;
  cache.key = std::move(key);

  GlyphAtlas& atlas = GlyphAtlas::Of(world_);
  // A font size of 10 with character size 1 makes an em one unit; size 20 with 0.5 gives the same.
  const float em = text.CharacterSize() * static_cast<float>(size_points) / 10.0f;
  const float line_height = atlas.LineHeightEm() * em * text.LineSpacing();
  // The view points into the component's own string and holds only for this call.
  struct Line {
    std::string_view text;
    float width = 0.0f;
  };
  std::vector<Line> lines;
  const std::string& content = text.Text();
  std::size_t start = 0;
  // Running up to and including the size gives an empty last line its place: "a\n" makes the lines
  // "a" and "", and an empty text makes one empty line.
  while (start <= content.size()) {
    const std::size_t end = std::min(content.find('\n', start), content.size());
    Line line{std::string_view(content).substr(start, end - start), 0.0f};
    for (std::size_t at = 0; at < line.text.size();)
      line.width += atlas.Get(Utf8::Next(line.text, at)).advance_em * em;
    lines.push_back(line);
    start = end + 1;
  }
  float block_width = 0.0f;
  for (const Line& line : lines) block_width = std::max(block_width, line.width);
  const float block_height = line_height * static_cast<float>(lines.size());
  // The anchor counts across three columns and then down the rows: 5 gives column 2 and row 1, so
  // the block lies wholly to the left of the origin and is centred on it in height.
  const int anchor = static_cast<int>(text.Anchor());
  const float anchor_x = static_cast<float>(anchor % 3) * 0.5f;
  const float anchor_y = static_cast<float>(anchor / 3) * 0.5f;
  const float left = -anchor_x * block_width;
  const float top = anchor_y * block_height;
  // The share of a line's spare width that goes to its left: a line of 6 in a block of 10,
  // centred, starts 2 in.
  const float align = text.Alignment() == TextMesh::TextAlignment::Left     ? 0.0f
                      : text.Alignment() == TextMesh::TextAlignment::Center ? 0.5f
                                                                            : 1.0f;

  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<std::int32_t> indices;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float pen = left + (block_width - lines[i].width) * align;
    const float baseline = top - static_cast<float>(i) * line_height - atlas.AscentEm() * em;
    for (std::size_t at = 0; at < lines[i].text.size();) {
      const GlyphAtlas::Glyph& glyph = atlas.Get(Utf8::Next(lines[i].text, at));
      // A glyph without area gets no quad, but the pen still moves on by its advance.
      if (glyph.HasArea()) {
        // Taken before the four corners are added, so it is the index of the first of them.
        const auto base = static_cast<std::int32_t>(vertices.size());
        const float x0 = pen + glyph.left_em * em;
        const float y0 = baseline + glyph.bottom_em * em;
        const float x1 = x0 + glyph.width_em * em;
        const float y1 = y0 + glyph.height_em * em;
        vertices.insert(vertices.end(), {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
        const Rect& r = glyph.uv;
        uv.insert(uv.end(),
                  {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}});
        // Clockwise seen from -Z, the side a reader faces in front of the board.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
      pen += glyph.advance_em * em;
    }
  }
  auto mesh = std::make_shared<Mesh>("Text");
  (void)mesh->SetVertices(std::move(vertices));
  (void)mesh->SetUv(std::move(uv));
  (void)mesh->SetTriangles(std::move(indices));
  cache.mesh = mesh;
  return mesh;
}

// Packs the gathered lights into the layout the fragment shader reads: w 0 with a direction or w 1
// with a position, the colour times its intensity, and the range in the alpha. glUniform writes to
// the program in use, so lit_ must be current when this is called.
void GlRenderer::UploadLights() {
  std::array<float, kMaxLights * 4> positions{};
  std::array<float, kMaxLights * 4> colors{};
  int count = 0;
  for (const Light* light : lights_) {
    const Transform& transform = light->GetTransform();
    float* p = &positions[static_cast<std::size_t>(count) * 4];
    float* c = &colors[static_cast<std::size_t>(count) * 4];
    if (light->Type() == LightType::Directional) {
      const Vector3 forward = transform.Forward();
      p[0] = forward.x;
      p[1] = forward.y;
      p[2] = forward.z;
      p[3] = 0.0f;
    } else {
      const Vector3 position = transform.Position();
      p[0] = position.x;
      p[1] = position.y;
      p[2] = position.z;
      p[3] = 1.0f;
    }
    const Color& color = light->GetColor();
    c[0] = color.r * light->Intensity();
    c[1] = color.g * light->Intensity();
    c[2] = color.b * light->Intensity();
    c[3] = light->Range();
    ++count;
  }
  glUniform1i(lit_.Uniform("u_light_count"), count);
  glUniform4fv(lit_.Uniform("u_light_position"), kMaxLights, positions.data());
  glUniform4fv(lit_.Uniform("u_light_color"), kMaxLights, colors.data());
  glUniform3f(lit_.Uniform("u_ambient"), kAmbient.r, kAmbient.g, kAmbient.b);
}

// Compares what has to be the same within one instanced draw. Model and colour are left out
// because each instance carries its own. The texture is compared besides the material because a
// property block can replace it.
bool GlRenderer::SameBatch(const DrawItem& a, const DrawItem& b) {
  return a.material == b.material && a.texture == b.texture && a.mesh == b.mesh && a.sub_mesh == b.sub_mesh &&
         a.texture_st == b.texture_st && a.receive_shadows == b.receive_shadows;
}

// Leaves out texture_st and receive_shadows, which SameBatch does compare. Equal items still hash
// alike; items that differ only in those two merely collide.
std::size_t GlRenderer::BatchKeyHash::operator()(const DrawItem* item) const {
  std::size_t hash = std::hash<const void*>()(item->material);
  const auto mix = [&hash](std::size_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  };
  mix(item->texture);
  mix(std::hash<const void*>()(item->mesh));
  mix(static_cast<std::size_t>(item->sub_mesh));
  return hash;
}

// Four items A, B, A and a blended C, with A and B in the same queue, come out as A, A, B, C:
// order_ becomes 0, 2, 1, 3.
void GlRenderer::OrderItems() {
  // Opaque items in batches of one material, texture, mesh and sub-mesh, the batches by
  // their queue and then in the order they first appear; blended items after them, back to
  // front. Linear in the items: neighbours on a route mostly fall into one of the last few
  // batches, and a comparison sort of thousands of items cost more than the rest of the
  // frame's own work.
  constexpr std::size_t kRecentBatches = 16;
  batch_first_.clear();
  batch_count_.clear();
  batch_lookup_.clear();
  blended_.clear();
  batch_of_.resize(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& item = items_[i];
    if (item.blended) {
      blended_.push_back(i);
      continue;
    }
    // An index one past the last batch stands for "none found yet".
    std::size_t batch = batch_first_.size();
    const std::size_t recent_end =
        batch_first_.size() > kRecentBatches ? batch_first_.size() - kRecentBatches : 0;
    // Newest first: with 20 batches it looks at 19 down to 4.
    for (std::size_t b = batch_first_.size(); b > recent_end; --b) {
      if (SameBatch(items_[batch_first_[b - 1]], item)) {
        batch = b - 1;
        break;
      }
    }
    // With sixteen batches or fewer the loop has already compared them all, so the map is only
    // asked beyond that.
    if (batch == batch_first_.size() && batch_first_.size() > kRecentBatches) {
      const auto found = batch_lookup_.find(&item);
      if (found != batch_lookup_.end()) batch = found->second;
    }
    if (batch == batch_first_.size()) {
      batch_first_.push_back(i);
      batch_count_.push_back(0);
      // The keys point into items_, which therefore must not grow while the map is in use.
      batch_lookup_.emplace(&item, batch);
    }
    batch_of_[i] = batch;
    ++batch_count_[batch];
  }
  // Each batch's first place in the order (batches taken by queue), then the items in their
  // own order within it.
  batch_rank_.resize(batch_first_.size());
  for (std::size_t b = 0; b < batch_rank_.size(); ++b) batch_rank_[b] = b;
  std::stable_sort(batch_rank_.begin(), batch_rank_.end(), [this](std::size_t a, std::size_t b) {
    return items_[batch_first_[a]].queue < items_[batch_first_[b]].queue;
  });
  // From here on batch_count_ holds a place instead of a size: sizes 2 and 3 become starts 0 and
  // 2, and next ends at 5, where the blended items begin. Placing an item then advances its
  // batch's entry.
  std::size_t next = 0;
  for (const std::size_t b : batch_rank_) {
    const std::size_t size = batch_count_[b];
    batch_count_[b] = next;
    next += size;
  }
  order_.resize(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].blended) order_[batch_count_[batch_of_[i]]++] = i;
  }
  std::stable_sort(blended_.begin(), blended_.end(),
                   [this](std::size_t a, std::size_t b) { return items_[a].distance > items_[b].distance; });
  std::copy(blended_.begin(), blended_.end(), order_.begin() + static_cast<std::ptrdiff_t>(next));
}

void GlRenderer::SetBatchState(const DrawItem& item, Pass pass) {
  if (pass == Pass::Depth) {
    // Back faces only: a closed caster's far side is what the ground compares against, so
    // lit faces never shadow themselves.
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    return;
  }
  if (item.blended) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour's factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by nearer opaque ones but write no depth, so they do not
    // cut holes into each other. Both of their sides are drawn.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
  }
  // A few millimetres over the ground are below the depth buffer's step a few tens of metres
  // away; the slope term keeps the lines whole at a grazing look down the road.
  if (item.offset) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -8.0f);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  glBindTexture(GL_TEXTURE_2D, item.texture);
  glUniform4f(lit_.Uniform("u_st"), item.texture_st.x, item.texture_st.y, item.texture_st.z,
              item.texture_st.w);
  glUniform1i(lit_.Uniform("u_lit"), item.lit ? 1 : 0);
  glUniform1i(lit_.Uniform("u_shadowed"), shadows_in_view_ && item.receive_shadows ? 1 : 0);
}

// Orders the collected items, packs them into the instance buffer and draws each run of equal ones
// with one call. mirrored flips which winding counts as the front. On leaving, blending, culling
// and the depth offset are off and depth writing is on, which later passes build upon.
void GlRenderer::SubmitItems(const Matrix4x4& view_projection, bool mirrored, Pass pass) {
  if (items_.empty()) return;
  auto clock = std::chrono::steady_clock::now();
  OrderItems();
  instances_.resize(items_.size() * kInstanceFloats);
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const DrawItem& item = items_[order_[i]];
    float* out = &instances_[i * kInstanceFloats];
    std::copy(item.model.m.begin(), item.model.m.end(), out);
    // The depth shader reads only the model matrix, so the rest of the instance is left unset.
    if (pass == Pass::Depth) continue;
    out[16] = item.color.r;
    out[17] = item.color.g;
    out[18] = item.color.b;
    out[19] = item.color.a;
    // Normals go through the cofactors of the model's 3x3 part (its inverse transpose up to
    // the determinant, whose sign is kept; the fragment stage normalises): once per
    // instance here rather than an inverse per vertex.
    const Matrix4x4& m = item.model;
    // A model scaled by (-1, 1, 1) has the cofactors (1, -1, -1) on its diagonal; the sign turns
    // them into (-1, 1, 1), so normals still point outwards.
    const float sign = Determinant3(m) < 0.0f ? -1.0f : 1.0f;
    // Cofactors exist where an inverse does not: a model flattened by scale (1, 0, 1) still yields
    // an upward normal.
    const float cof[9] = {m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1), m(1, 2) * m(2, 0) - m(1, 0) * m(2, 2),
                          m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0), m(0, 2) * m(2, 1) - m(0, 1) * m(2, 2),
                          m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0), m(0, 1) * m(2, 0) - m(0, 0) * m(2, 1),
                          m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1), m(0, 2) * m(1, 0) - m(0, 0) * m(1, 2),
                          m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)};
    // cof holds the cofactors row by row; the attribute takes columns.
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) out[20 + column * 3 + row] = cof[row * 3 + column] * sign;
    }
  }
  stats_.prepare_ms += Lap(clock);
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(),
               GL_STREAM_DRAW);

  GlProgram& program = pass == Pass::Depth ? depth_ : lit_;
  glUseProgram(program.Id());
  glUniformMatrix4fv(program.Uniform("u_view_projection"), 1, GL_FALSE, view_projection.m.data());
  if (pass == Pass::Color) {
    glUniform1i(lit_.Uniform("u_texture"), 0);
    // The two samplers differ in type and may not share a texture unit in a draw, so the shadow
    // map has unit 1 even in views that do not use it.
    glUniform1i(lit_.Uniform("u_shadow_map"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_.Texture());
    glUniformMatrix4fv(lit_.Uniform("u_shadow_matrix"), 1, GL_FALSE, shadow_.TextureMatrix().m.data());
    UploadLights();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces wind clockwise on screen; a mirrored view turns them round.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
  } else {
    glFrontFace(GL_CW);
  }
  // SetBatchState binds each batch's texture to the active unit, which has to be 0 again after the
  // shadow map.
  glActiveTexture(GL_TEXTURE0);

  std::size_t begin = 0;
  const DrawItem* previous = nullptr;
  while (begin < order_.size()) {
    const DrawItem& first = items_[order_[begin]];
    std::size_t end = begin + 1;
    // OrderItems put equal opaque items side by side, so a run ends at the first that differs.
    // Blended items are drawn one by one, which keeps them back to front.
    if (!first.blended) {
      while (end < order_.size()) {
        const DrawItem& next = items_[order_[end]];
        if (next.blended || !SameBatch(first, next)) break;
        ++end;
      }
    }
    // In the depth pass the state is the same for each batch, so it is set once.
    if (previous == nullptr || pass == Pass::Color) SetBatchState(first, pass);
    previous = &first;
    glBindVertexArray(first.mesh->vertex_array);
    // The attribute calls below record the buffer bound at that moment into the vertex array, so
    // the instance buffer has to be bound first.
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    // The attributes are pointed at the batch's first instance, as the draw call itself takes no
    // starting instance: beginning at item 10 means 10 * 29 * 4 = 1160 bytes.
    const std::size_t base = begin * kInstanceFloats * sizeof(float);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    for (unsigned column = 0; column < 4; ++column) {
      glVertexAttribPointer(GlResources::kInstanceModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
    }
    glVertexAttribPointer(GlResources::kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + 16 * sizeof(float)));
    for (unsigned column = 0; column < 3; ++column) {
      glVertexAttribPointer(GlResources::kInstanceNormal + column, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + (20 + column * 3) * sizeof(float)));
    }
    // The sub-mesh's start is counted in indices of four bytes, while the draw wants a byte
    // offset: index 36 becomes 144.
    const auto [first_index, count] = first.mesh->sub_meshes[static_cast<std::size_t>(first.sub_mesh)];
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first_index) * 4),
                            static_cast<GLsizei>(end - begin));
    if (pass == Pass::Color) ++stats_.batches;
    begin = end;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  stats_.submit_ms += Lap(clock);
}

// Renders a frame into a framebuffer of its own and copies it back into a new texture. The
// framebuffer is kept and made again only when the size changes. A width or height of 0 or less
// gives an empty texture. Afterwards framebuffer 0 is bound, not whichever was bound before.
std::shared_ptr<Texture2D> GlRenderer::RenderToPicture(int width, int height) {
  if (width <= 0 || height <= 0) return std::make_shared<Texture2D>();
  if (offscreen_framebuffer_ == 0 || offscreen_width_ != width || offscreen_height_ != height) {
    glDeleteFramebuffers(1, &offscreen_framebuffer_);
    glDeleteTextures(1, &offscreen_color_);
    glDeleteRenderbuffers(1, &offscreen_depth_);
    glGenTextures(1, &offscreen_color_);
    glBindTexture(GL_TEXTURE_2D, offscreen_color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &offscreen_depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, offscreen_depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &offscreen_framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, offscreen_color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, offscreen_depth_);
    offscreen_width_ = width;
    offscreen_height_ = height;
  }
  Render(offscreen_framebuffer_, width, height);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Render binds other framebuffers on its way, so the one to be read is bound again.
  glBindFramebuffer(GL_FRAMEBUFFER, offscreen_framebuffer_);
  // Rows of four-byte pixels already end on a multiple of four, so no padding slips into the
  // tightly sized buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  auto picture = std::make_shared<Texture2D>(width, height);
  (void)picture->SetPixels(pixels);
  return picture;
}

}  // namespace engine
