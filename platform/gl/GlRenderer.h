#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlResources.h"
#include "platform/gl/GlShadowMap.h"
#include "platform/gl/GlStaticBatches.h"
#include "platform/gl/GlUiRenderer.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/ShadowCastingMode.h"
#include "platform/render/Texture2D.h"

namespace engine {

class Camera;
class Light;
class Material;
class MeshFilter;
class MeshRenderer;
class Terrain;
class TerrainData;
class TextMesh;

/// Draws a world with OpenGL 3.3: every active camera (render-texture cameras first, then
/// the screen's, each in depth order) with lit meshes, their materials and vertex colours,
/// the terrains and the text meshes; then the UI on top. The first directional light casts
/// one shadow map around what the screen's last camera looks at. Meshes outside a camera's
/// view or culling mask are skipped; what remains is drawn in batches of one material,
/// texture and mesh, one instanced call each, the batches in their materials' queue order.
/// What has not moved for a few frames is merged per material and ground cell
/// (GlStaticBatches), so a still scene costs one box test and one call per such batch; once
/// settled, it is not walked again until the world counts a change (World's transform and
/// scene change counts) or a mesh found is edited.
/// Cameras drawing into a texture (the mirrors) draw it at the window's share of
/// kFullTargetHeight and sample no shadows: the panel shows them small.
/// Decals (a "Decal" shader or a queue between the opaque and the transparent ones) are
/// pulled towards the eye in depth, so a marking painted on the ground never sinks into it.
/// Needs the context current for its whole life; main thread only.
class GlRenderer {
 public:
  /// What the last frame did (tests, benchmarks).
  struct Stats {
    int cameras = 0;
    int drawn = 0;
    int culled = 0;
    int batches = 0;
    int ui_batches = 0;
    /// Whether the scene was walked (false: nothing changed since the last walk).
    bool walked = false;
    /// Items drawn into the shadow map (0 without a directional light).
    int shadow_casters = 0;
    /// Milliseconds of the renderer's own work on the scene: the walk, culling, batching
    /// and the instance data, outside any GL call.
    double prepare_ms = 0.0;
    /// Milliseconds inside the GL calls of the scene's cameras (clears, uploads, state,
    /// draws); a software driver does its vertex work here.
    double submit_ms = 0.0;
    /// Milliseconds of the UI pass (its layout and its GL calls).
    double ui_ms = 0.0;
  };

  /// Most lights that shade one frame; further lights are ignored (the brightest kept).
  static constexpr int kMaxLights = 8;
  /// Render-stage order of the drawing hook (before the window's swap).
  static constexpr int kRenderHookOrder = 0;
  /// Windows of this height and more draw render textures (the mirrors) at their full size;
  /// lower ones at their share of it, never under half.
  static constexpr float kFullTargetHeight = 1440.0f;
  /// The colour of a terrain without a material.
  static constexpr Color kGroundColor{0.42f, 0.52f, 0.32f, 1.0f};

  explicit GlRenderer(World& world);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Draws one frame into framebuffer (0: the window's) of width x height pixels.
  void Render(unsigned framebuffer, int width, int height);
  /// Draws one frame off screen and reads it back (bottom row first, as Texture2D keeps it).
  [[nodiscard]] std::shared_ptr<Texture2D> RenderToPicture(int width, int height);

  [[nodiscard]] const Stats& LastFrame() const { return stats_; }
  [[nodiscard]] GlResources& Resources() { return resources_; }

 private:
  struct DrawItem {
    const Material* material = nullptr;
    unsigned texture = 0;
    const GlResources::GpuMesh* mesh = nullptr;
    int sub_mesh = 0;
    bool blended = false;
    bool lit = true;
    /// Pulled towards the eye in depth (a decal).
    bool offset = false;
    bool receive_shadows = true;
    int queue = 2000;
    Vector4 texture_st;
    Matrix4x4 model;
    Color color;
    float distance = 0.0f;
  };
  /// A drawable found this frame with what every pass reads of it, worked out once in the
  /// walk while its object is at hand: placement, world box, mesh and flags.
  struct Drawable {
    MeshRenderer* renderer = nullptr;
    const Mesh* source = nullptr;
    const GlResources::GpuMesh* mesh = nullptr;
    const Matrix4x4* model = nullptr;
    Vector3 centre;
    Vector3 extents;
    std::int32_t layer_bit = 0;
    ShadowCastingMode casting = ShadowCastingMode::On;
    bool overridden = false;
    bool receive_shadows = true;
  };
  /// What a material gives every item drawn with it, worked out once per frame.
  struct MaterialState {
    Color color;
    std::shared_ptr<Texture> texture;
    unsigned texture_id = 0;
    Vector4 texture_st;
    bool lit = true;
    bool queued_transparent = false;
    bool decal = false;
    int queue = 2000;
  };
  enum class Pass { Color, Depth };
  /// A terrain's drawn surface, rebuilt when its data changes.
  struct TerrainMeshCache {
    std::weak_ptr<TerrainData> data;
    std::uint64_t revision = 0;
    std::shared_ptr<Mesh> mesh;
    std::uint64_t seen_frame = 0;
  };
  struct TextMeshCache {
    std::string key;
    std::shared_ptr<Mesh> mesh;
    std::uint64_t seen_frame = 0;
  };

  void Gather();
  /// Whether the scene may differ from what the last walk found: something moved or
  /// changed in the world, a mesh it found was edited, or a mesh is still settling.
  [[nodiscard]] bool WalkNeeded() const;
  void Walk();
  void AddDrawable(MeshRenderer& renderer, const MeshFilter& filter);
  [[nodiscard]] const MaterialState& StateOf(const Material& material);
  void DrawCamera(Camera& camera, unsigned framebuffer, int width, int height, bool first_on_target);
  void CollectItems(const Camera& camera, const Matrix4x4& view_projection);
  /// Adds the drawables inside planes seen from eye to items_ for pass.
  void CollectMeshes(const Matrix4x4& view_projection, const Vector3& eye, std::int32_t mask, Pass pass);
  void CollectStaticBatches(const Matrix4x4& view_projection, const Vector3& eye, std::int32_t mask,
                            Pass pass);
  /// The item of one material slot; overriding is the renderer whose property block
  /// colours it, if any. Blended items and decals are left out of the depth pass.
  void AddMeshItem(const Material& material, const GlResources::GpuMesh& mesh, int slot,
                   const Matrix4x4& model, float distance, const MeshRenderer* overriding,
                   bool receive_shadows, Pass pass);
  void CollectTerrains(const Matrix4x4& view_projection, const Vector3& eye, std::int32_t mask);
  [[nodiscard]] const std::shared_ptr<Mesh>& TerrainGeometry(const Terrain& terrain);
  /// Draws the shadow map for the first light when it is directional; false when none.
  bool RenderShadows(const std::vector<Camera*>& cameras);
  void AddTextMesh(const TextMesh& text, const Vector3& eye);
  /// Fills order_: opaque items grouped in batches, then blended ones back to front.
  void OrderItems();
  [[nodiscard]] static bool SameBatch(const DrawItem& a, const DrawItem& b);
  void SubmitItems(const Matrix4x4& view_projection, bool mirrored, Pass pass = Pass::Color);
  void UploadLights();
  void SetBatchState(const DrawItem& item, Pass pass);
  [[nodiscard]] std::shared_ptr<Mesh> TextGeometry(const TextMesh& text);

  World& world_;
  GlResources resources_;
  GlProgram lit_;
  GlProgram depth_;
  GlShadowMap shadow_;
  bool shadow_ready_ = false;
  /// Whether the camera being drawn samples the shadow map: the screen's cameras do; those
  /// drawing into a texture (the mirrors, a few hundred pixels on the panel) do not.
  bool shadows_in_view_ = false;
  std::shared_ptr<Material> ground_material_;
  GlUiRenderer ui_;
  unsigned instance_buffer_ = 0;
  unsigned offscreen_framebuffer_ = 0;
  unsigned offscreen_color_ = 0;
  unsigned offscreen_depth_ = 0;
  int offscreen_width_ = 0;
  int offscreen_height_ = 0;
  std::uint64_t frame_ = 0;
  // The last walk: its number and the world's change counts it saw, the meshes it found
  // with their revisions, and its lights before this frame's choice of the brightest.
  struct MeshRevision {
    const Mesh* mesh = nullptr;
    std::uint64_t revision = 0;
  };
  std::uint64_t walks_ = 0;
  std::uint64_t walked_transforms_ = 0;
  std::uint64_t walked_scene_ = 0;
  std::vector<MeshRevision> walked_meshes_;
  std::vector<Light*> walked_lights_;
  Stats stats_;
  std::vector<Drawable> drawables_;
  GlStaticBatches statics_;
  std::vector<TextMesh*> text_meshes_;
  std::vector<const Terrain*> terrains_;
  std::unordered_map<const Terrain*, TerrainMeshCache> terrain_meshes_;
  std::vector<Light*> lights_;
  std::vector<Camera*> cameras_;
  std::unordered_map<const Material*, MaterialState> material_states_;
  const Material* last_material_ = nullptr;
  const MaterialState* last_state_ = nullptr;
  std::vector<DrawItem> items_;
  std::vector<std::size_t> order_;
  // What OrderItems keeps between frames so it does not allocate: per batch its first item
  // and its count (then its next place), per item its batch, the blended items, and the
  // batches by key once there are more than a few.
  struct BatchKeyHash {
    std::size_t operator()(const DrawItem* item) const;
  };
  struct BatchKeyEqual {
    bool operator()(const DrawItem* a, const DrawItem* b) const { return SameBatch(*a, *b); }
  };
  std::vector<std::size_t> batch_first_;
  std::vector<std::size_t> batch_count_;
  std::vector<std::size_t> batch_of_;
  std::vector<std::size_t> batch_rank_;
  std::vector<std::size_t> blended_;
  std::unordered_map<const DrawItem*, std::size_t, BatchKeyHash, BatchKeyEqual> batch_lookup_;
  std::vector<float> instances_;
  std::unordered_map<const TextMesh*, TextMeshCache> text_geometry_;
};

}  // namespace engine
