#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShadowCastingMode.h"

namespace engine {

class MeshRenderer;

/// What does not move, merged: a mesh renderer whose placement, mesh, materials and flags
/// stayed the same for kSettleFrames frames joins the batch of its material in its ground
/// cell (kCellSize metres square: few calls, yet culled by
/// the cells in view), whose geometry is its members' carried to world space.
/// The renderer then draws each batch with one call instead of each member, and the walk
/// and culling see one box per batch. A member that changes in any of these, or is not
/// offered in a frame (destroyed, disabled, deactivated), leaves its batch at once; the
/// batches it left are rebuilt at the end of that frame. Renderers with a property block
/// (their colours are their own) or a see-through material are never merged.
class GlStaticBatches {
 public:
  static constexpr int kSettleFrames = 3;
  static constexpr float kCellSize = 128.0f;

  struct Batch {
    std::shared_ptr<Material> material;
    /// World-space geometry in one sub-mesh.
    std::shared_ptr<Mesh> mesh;
    Vector3 centre;
    Vector3 extents;
    std::int32_t layer_bit = 0;
    ShadowCastingMode casting = ShadowCastingMode::On;
    bool receive_shadows = true;
    int members = 0;
  };

  /// Offers a renderer drawn in this walk of the scene (walks counted from 1; a frame whose
  /// scene is known unchanged need not walk) with its filter's mesh; true when one of the
  /// batches draws it, so the caller draws it no further.
  bool Offer(const MeshRenderer& renderer, const std::shared_ptr<Mesh>& mesh, std::uint64_t walk);
  /// After the walk's offers: forgets what was not offered and rebuilds the changed batches.
  void Finish(std::uint64_t walk);
  /// Whether the last walk left nothing waiting to settle: walking an unchanged scene
  /// again would change nothing here.
  [[nodiscard]] bool Settled() const { return settling_ == 0; }

  [[nodiscard]] const std::vector<Batch>& Batches() const { return batches_; }

 private:
  struct Key {
    std::int64_t cell_x = 0;
    std::int64_t cell_z = 0;
    const Material* material = nullptr;
    std::int32_t layer_bit = 0;
    ShadowCastingMode casting = ShadowCastingMode::On;
    bool receive_shadows = true;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  /// What a renderer was last seen with.
  struct Entry {
    const MeshRenderer* renderer = nullptr;
    std::weak_ptr<Mesh> mesh;
    const Mesh* mesh_address = nullptr;
    std::uint64_t mesh_revision = 0;
    Matrix4x4 model;
    /// The renderer's instance id and slots' revision the materials were taken at.
    std::int32_t renderer_id = 0;
    std::uint64_t slots_revision = 0;
    std::vector<std::shared_ptr<Material>> materials;
    std::int32_t layer_bit = 0;
    ShadowCastingMode casting = ShadowCastingMode::On;
    bool receive_shadows = true;
    int still_frames = 0;
    std::uint64_t seen_walk = 0;
    /// Its place in the walk when it was last recorded: batches keep the scene's order.
    std::uint64_t order = 0;
    bool batched = false;
    /// The batches it is in while batched.
    std::vector<Key> keys;
  };

  [[nodiscard]] static bool Same(const Entry& entry, const MeshRenderer& renderer, const Mesh& mesh,
                                 const Matrix4x4& model, std::int32_t layer_bit);
  [[nodiscard]] static bool Opaque(const Entry& entry);
  void Record(Entry& entry, const MeshRenderer& renderer, const std::shared_ptr<Mesh>& mesh,
              const Matrix4x4& model, std::int32_t layer_bit);
  /// Takes entry out of its batches, which are rebuilt at the end of the frame.
  void Leave(Entry& entry);
  void Join(Entry& entry, const Mesh& mesh);
  void Rebuild();
  [[nodiscard]] Batch Build(const Key& key, const std::vector<std::pair<const Entry*, int>>& parts) const;
  struct Geometry {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::int32_t> indices;
  };
  /// Adds sub-mesh slot of entry's mesh, carried by its placement, to geometry.
  static void Append(const Entry& entry, const Mesh& mesh, int slot, Geometry& geometry);

  /// Found for a renderer offered: the one after the last found first (the walk's order
  /// mostly stays from frame to frame), else through index_; a new one at the end.
  [[nodiscard]] Entry& EntryFor(const MeshRenderer& renderer);

  std::vector<Entry> entries_;
  std::unordered_map<const MeshRenderer*, std::size_t> index_;
  std::size_t cursor_ = 0;
  std::uint64_t offers_ = 0;
  /// Offered in the current walk, not batched and still counting its still frames.
  std::size_t settling_ = 0;
  std::size_t settling_in_walk_ = 0;
  std::unordered_map<Key, std::size_t, KeyHash> batch_of_key_;
  std::vector<Batch> batches_;
  std::vector<Key> touched_;
};

}  // namespace engine
