/*
 * Sorts still renderers into batches by cell, material and flags, and merges each batch into one
 * world-space mesh. In each walk the caller offers its renderers, then calls Finish with the same
 * walk number. Offers change only the entries and note the affected keys in touched_; Finish drops
 * entries not offered and rebuilds the noted batches. Offer can therefore return true before the
 * batch holds the renderer, so Batches() is to be drawn after Finish.
 */
#include "platform/gl/GlStaticBatches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

namespace {

/// The model's 3x3 cofactors (its inverse transpose up to the determinant): normals carried
/// through them stay square to their surfaces under any scale.
std::array<float, 9> Cofactors(const Matrix4x4& m) {
  // Listed row by row, so the first three also serve Append for the determinant. With a scale of
  // (2, 1, 1) the diagonal is 1, 2, 2: a normal along (1, 1, 0) becomes (1, 2, 0), still square to
  // the stretched surface.
  return {m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1), m(1, 2) * m(2, 0) - m(1, 0) * m(2, 2),
          m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0), m(0, 2) * m(2, 1) - m(0, 1) * m(2, 2),
          m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0), m(0, 1) * m(2, 0) - m(0, 0) * m(2, 1),
          m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1), m(0, 2) * m(1, 0) - m(0, 0) * m(1, 2),
          m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)};
}

std::int64_t CellOf(float coordinate) {
  // Floor, not truncation, keeps cells equally wide across zero: -1 falls in cell -1 and 1 in cell
  // 0, where truncation would put both in 0.
  return static_cast<std::int64_t>(std::floor(coordinate / GlStaticBatches::kCellSize));
}

}  // namespace

// Mixes in each field that Key's equality compares, so equal keys hash alike; the material counts
// by address, not by content.
std::size_t GlStaticBatches::KeyHash::operator()(const Key& key) const {
  std::size_t hash = std::hash<const void*>()(key.material);
  const auto mix = [&hash](std::size_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  };
  mix(static_cast<std::size_t>(key.cell_x));
  mix(static_cast<std::size_t>(key.cell_z));
  mix(static_cast<std::size_t>(key.layer_bit));
  mix(static_cast<std::size_t>(key.casting) * 2 + (key.receive_shadows ? 1 : 0));
  return hash;
}

GlStaticBatches::Entry& GlStaticBatches::EntryFor(const MeshRenderer& renderer) {
  // With an unchanged order each offer hits here without hashing. If one renderer drops out, the
  // next is found through index_ and the cursor carries on after it.
  if (cursor_ < entries_.size() && entries_[cursor_].renderer == &renderer) return entries_[cursor_++];
  const auto found = index_.find(&renderer);
  if (found != index_.end()) {
    cursor_ = found->second + 1;
    return entries_[found->second];
  }
  index_.emplace(&renderer, entries_.size());
  // Adding may move the whole vector, so a reference from an earlier call must not be kept; index_
  // holds positions for that reason.
  Entry& entry = entries_.emplace_back();
  entry.renderer = &renderer;
  cursor_ = entries_.size();
  return entry;
}

bool GlStaticBatches::Offer(const MeshRenderer& renderer, const std::shared_ptr<Mesh>& mesh,
                            std::uint64_t walk) {
  Entry& entry = EntryFor(renderer);
  // Zero marks an entry never offered; without that test a new entry would pass as seen in walk 0
  // during walk 1. A second offer in the same walk fails the test as well and starts the count
  // again.
  const bool seen_last_walk = entry.seen_walk != 0 && entry.seen_walk + 1 == walk;
  entry.seen_walk = walk;
  if (renderer.HasPropertyBlock() || mesh == nullptr) {
    Leave(entry);
    // A null address cannot match in Same, so the renderer is recorded afresh once it can be
    // merged again.
    entry.mesh_address = nullptr;
    entry.still_frames = 0;
    return false;
  }
  const SceneObject& object = renderer.Owner();
  const Matrix4x4& model = object.GetTransform().LocalToWorldMatrix();
  // Shifted as unsigned, so layer 31 does not overflow a signed int.
  const auto layer_bit = static_cast<std::int32_t>(1u << static_cast<unsigned>(object.Layer()));
  if (seen_last_walk && Same(entry, renderer, *mesh, model, layer_bit)) {
    // Recording sets the count to 0, so a renderer first offered in walk 1 reaches 3 and may join
    // in walk 4. The cap keeps the count from growing without end.
    entry.still_frames = std::min(entry.still_frames + 1, kSettleFrames);
  } else {
    Leave(entry);
    Record(entry, renderer, mesh, model, layer_bit);
  }
  // A see-through renderer stays at the full count and is tested again in each walk. It is not
  // counted as settling, so it does not hold back Settled().
  if (!entry.batched && entry.still_frames >= kSettleFrames && Opaque(entry)) Join(entry, *mesh);
  if (!entry.batched && entry.still_frames < kSettleFrames) ++settling_in_walk_;
  return entry.batched;
}

bool GlStaticBatches::Opaque(const Entry& entry) {
  // Blended surfaces are drawn back to front one by one; merged they could not be.
  return std::none_of(entry.materials.begin(), entry.materials.end(), [](const auto& material) {
    // A material without a queue of its own counts as 2000 and passes. Empty slots are passed over
    // here, as Join skips them.
    return material != nullptr &&
           (material->MainColor().a < 1.0f || material->RenderQueue().value_or(2000) >= 3000);
  });
}

bool GlStaticBatches::Same(const Entry& entry, const MeshRenderer& renderer, const Mesh& mesh,
                           const Matrix4x4& model, std::int32_t layer_bit) {
  // The instance id tells apart a new renderer at a freed one's address, and the slots' revision
  // stands in for comparing the material lists.
  return entry.mesh_address == &mesh && entry.mesh_revision == mesh.Revision() && entry.model == model &&
         entry.layer_bit == layer_bit && entry.casting == renderer.ShadowCasting() &&
         entry.receive_shadows == renderer.ReceiveShadows() && entry.renderer_id == renderer.InstanceId() &&
         entry.slots_revision == renderer.SlotsRevision();
}

void GlStaticBatches::Record(Entry& entry, const MeshRenderer& renderer, const std::shared_ptr<Mesh>& mesh,
                             const Matrix4x4& model, std::int32_t layer_bit) {
  entry.mesh = mesh;
  entry.mesh_address = mesh.get();
  entry.mesh_revision = mesh->Revision();
  entry.model = model;
  // A moving renderer is recorded in each walk; comparing first spares copying an unchanged list.
  if (entry.materials != renderer.SharedMaterials()) entry.materials = renderer.SharedMaterials();
  entry.renderer_id = renderer.InstanceId();
  entry.slots_revision = renderer.SlotsRevision();
  entry.layer_bit = layer_bit;
  entry.casting = renderer.ShadowCasting();
  entry.receive_shadows = renderer.ReceiveShadows();
  entry.still_frames = 0;
  // The counter is never reset, so a renderer recorded again sorts after those that stayed still.
  entry.order = offers_++;
}

void GlStaticBatches::Leave(Entry& entry) {
  if (!entry.batched) return;
  // An entry can be in several batches, one key per drawn slot, and each must be rebuilt without
  // it.
  touched_.insert(touched_.end(), entry.keys.begin(), entry.keys.end());
  entry.keys.clear();
  entry.batched = false;
}

void GlStaticBatches::Join(Entry& entry, const Mesh& mesh) {
  // The centre of the bounds picks the cell for the whole mesh, even where it reaches over the
  // edge: a centre at x = 300, z = -10 goes to cell (2, -1).
  const Vector3 centre = entry.model.MultiplyPoint3x4(mesh.GetBounds().center);
  // Materials without a sub-mesh, and sub-meshes without a material, are left out.
  const int slots = std::min(static_cast<int>(entry.materials.size()), mesh.SubMeshCount());
  entry.keys.clear();
  for (int slot = 0; slot < slots; ++slot) {
    const Material* material = entry.materials[static_cast<std::size_t>(slot)].get();
    if (material == nullptr || mesh.GetTriangles(slot).empty()) continue;
    entry.keys.push_back({CellOf(centre.x), CellOf(centre.z), material, entry.layer_bit, entry.casting,
                          entry.receive_shadows});
  }
  touched_.insert(touched_.end(), entry.keys.begin(), entry.keys.end());
  entry.batched = true;
}

void GlStaticBatches::Finish(std::uint64_t walk) {
  cursor_ = 0;
  // Publishes this walk's count and zeroes it for the next.
  settling_ = std::exchange(settling_in_walk_, 0);
  bool gone = false;
  for (Entry& entry : entries_) {
    if (entry.seen_walk == walk) continue;
    // Must come before the erasure below, as it hands the entry's keys to touched_; otherwise the
    // batch would go on drawing a renderer that is gone.
    Leave(entry);
    gone = true;
  }
  if (gone) {
    std::erase_if(entries_, [walk](const Entry& entry) { return entry.seen_walk != walk; });
    // Erasing shifts the later entries, so the stored positions are all made anew. The entries
    // keep their relative order, which the cursor relies on.
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].renderer, i);
  }
  if (!touched_.empty()) Rebuild();
}

void GlStaticBatches::Rebuild() {
  // Every batch's parts, from the entries that are batched now.
  std::unordered_map<Key, std::vector<std::pair<const Entry*, int>>, KeyHash> parts;
  std::unordered_map<Key, std::uint64_t, KeyHash> first_order;
  for (const Entry& entry : entries_) {
    if (!entry.batched) continue;
    int slot = 0;
    for (const Key& key : entry.keys) {
      while (entry.materials[static_cast<std::size_t>(slot)].get() != key.material) ++slot;
      parts[key].emplace_back(&entry, slot);
      // A batch takes the lowest order among its members, which gives its place in the sorted
      // list.
      const auto [order, inserted] = first_order.try_emplace(key, entry.order);
      if (!inserted) order->second = std::min(order->second, entry.order);
      ++slot;
    }
  }
  std::unordered_map<Key, bool, KeyHash> touched;
  for (const Key& key : touched_) touched[key] = true;
  touched_.clear();
  std::vector<std::pair<std::uint64_t, Key>> keys;
  keys.reserve(parts.size());
  for (const auto& [key, order] : first_order) keys.emplace_back(order, key);
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<Batch> batches;
  std::unordered_map<Key, std::size_t, KeyHash> batch_of_key;
  batches.reserve(keys.size());
  // Keys come from batched entries alone, so a batch that lost its last member is not carried
  // over.
  for (const auto& [order, key] : keys) {
    const auto old = batch_of_key_.find(key);
    if (old != batch_of_key_.end() && !touched.contains(key)) {
      // The untouched batch keeps its mesh object, so a GPU copy cached by address and revision
      // still fits. Each key comes up once, so nothing is moved out twice.
      batches.push_back(std::move(batches_[old->second]));
    } else {
      batches.push_back(Build(key, parts[key]));
    }
    batch_of_key.emplace(key, batches.size() - 1);
  }
  // Replaced after the loop, which still looks up old positions in both.
  batches_ = std::move(batches);
  batch_of_key_ = std::move(batch_of_key);
}

GlStaticBatches::Batch GlStaticBatches::Build(const Key& key,
                                              const std::vector<std::pair<const Entry*, int>>& parts) const {
  Batch batch;
  batch.layer_bit = key.layer_bit;
  batch.casting = key.casting;
  batch.receive_shadows = key.receive_shadows;
  Geometry geometry;
  for (const auto& [entry, slot] : parts) {
    const std::shared_ptr<Mesh> mesh = entry->mesh.lock();
    if (mesh == nullptr) continue;
    // The key holds a bare pointer; this shared one keeps the material alive as long as the batch.
    if (batch.material == nullptr) batch.material = entry->materials[static_cast<std::size_t>(slot)];
    Append(*entry, *mesh, slot, geometry);
    // Counts merged sub-meshes, so a renderer with two slots of the same material counts twice.
    ++batch.members;
  }
  batch.mesh = std::make_shared<Mesh>("StaticBatch");
  batch.mesh->SetDontSave(true);
  (void)batch.mesh->SetVertices(std::move(geometry.positions));
  (void)batch.mesh->SetNormals(std::move(geometry.normals));
  (void)batch.mesh->SetUv(std::move(geometry.uv));
  (void)batch.mesh->SetColors(std::move(geometry.colors));
  (void)batch.mesh->SetTriangles(std::move(geometry.indices));
  const Bounds& bounds = batch.mesh->GetBounds();
  batch.centre = bounds.center;
  batch.extents = bounds.extents;
  return batch;
}

void GlStaticBatches::Append(const Entry& entry, const Mesh& mesh, int slot, Geometry& geometry) {
  std::vector<Vector3>& positions = geometry.positions;
  std::vector<Vector3>& normals = geometry.normals;
  std::vector<Vector2>& uv = geometry.uv;
  std::vector<Color>& colors = geometry.colors;
  std::vector<std::int32_t>& indices = geometry.indices;
  // The mesh's vertices are all copied, used by this slot or not, so its indices need just this
  // offset: with 24 vertices already there, 0, 1, 2 become 24, 25, 26.
  const auto base = static_cast<std::int32_t>(positions.size());
  const Matrix4x4& m = entry.model;
  const auto cof = Cofactors(m);
  const float determinant = m(0, 0) * cof[0] + m(0, 1) * cof[1] + m(0, 2) * cof[2];
  // Cofactors carry the determinant's sign, so a mirroring placement would turn normals inward.
  // Under a scale of (-1, 1, 1) the normal (1, 0, 0) stays as it is, and the sign makes it (-1, 0,
  // 0).
  const float sign = determinant < 0.0f ? -1.0f : 1.0f;
  const std::size_t count = mesh.Vertices().size();
  for (std::size_t i = 0; i < count; ++i) {
    positions.push_back(m.MultiplyPoint3x4(mesh.Vertices()[i]));
    const Vector3 n = i < mesh.Normals().size() ? mesh.Normals()[i] : Vector3();
    Vector3 world(cof[0] * n.x + cof[1] * n.y + cof[2] * n.z, cof[3] * n.x + cof[4] * n.y + cof[5] * n.z,
                  cof[6] * n.x + cof[7] * n.y + cof[8] * n.z);
    const float length = world.Magnitude();
    // A missing normal, or one flattened by a zero scale, stays zero instead of being divided by
    // nothing.
    normals.push_back(length > 1e-12f ? world * (sign / length) : Vector3());
    uv.push_back(i < mesh.Uv().size() ? mesh.Uv()[i] : Vector2());
    colors.push_back(i < mesh.Colors().size() ? mesh.Colors()[i] : Color::kWhite);
  }
  const auto& triangles = mesh.GetTriangles(slot);
  // An incomplete triple at the end is dropped, and an empty list ends at once without underflow.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    // A mirroring placement turns the winding round; the merged triangles keep their fronts.
    const std::int32_t a = triangles[t];
    // Mirrored, the triangle 0, 1, 2 is written as 0, 2, 1.
    const std::int32_t b = sign < 0.0f ? triangles[t + 2] : triangles[t + 1];
    const std::int32_t c = sign < 0.0f ? triangles[t + 1] : triangles[t + 2];
    indices.insert(indices.end(), {base + a, base + b, base + c});
  }
}

}  // namespace engine
