// The result half of the baker: what the native baker reports during StartBake becomes
// mesh objects, materials, colliders and terrain heights.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/HeightGrid.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Terrain.h"
#include "platform/render/TerrainData.h"
#include "roads/baking/PavioMeshBaker.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioLine.h"
#include "roads/model/PavioNode.h"
#include "roads/model/PavioNodeO.h"
#include "roads/model/PavioRoad.h"
#include "roads/model/PavioSection.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/TerrainRegistry.h"

namespace {

using pavio::MeshResult;

// Upper bounds on what one result may carry; the native side is not trusted beyond them.
constexpr std::int32_t kMaxResultVertices = 1 << 22;
// Taken from the shared PAVIO_MAX_BAKE_LIST constant, so the limit on lists per result is the one
// defined there and not a second number kept here.
constexpr std::int32_t kMaxResultLists = PAVIO_MAX_BAKE_LIST;
// Applies to one list at a time, not to the sum over a result: 16,777,216 indices, or at most
// 5,592,405 whole triangles in each sub-mesh.
constexpr std::int32_t kMaxListIndices = 1 << 24;

// Thickness of the box that stands in for a straight road surface. The box centre is lowered by
// half of this, so changing the value moves the underside and leaves the top where it is.
constexpr float kRoadSlab = 0.2f;

// Plain int copies of the mesh kinds, so that a result's kind field can be compared with them
// directly and they can serve as case labels.
constexpr int kRoad = pavio::PAVIO_MESH_ROAD;
constexpr int kBelt = pavio::PAVIO_MESH_BELT;
constexpr int kWalk = pavio::PAVIO_MESH_WALK;
constexpr int kKerb = pavio::PAVIO_MESH_KERB;
constexpr int kBed = pavio::PAVIO_MESH_BED;
constexpr int kZebra = pavio::PAVIO_MESH_CROSS_ZEBRA;
constexpr int kCrossRoad = pavio::PAVIO_MESH_CROSS_ROAD;
constexpr int kCrossWalk = pavio::PAVIO_MESH_CROSS_WALK;
constexpr int kCrossLines = pavio::PAVIO_MESH_CROSS_LINES;
constexpr int kRoundKerb = pavio::PAVIO_MESH_ROUND_KERB;
// Part values for patches at the two ends of a section. A part of 0 means an ordinary piece of the
// section's body, and the code below tests for that first.
constexpr int kHeadNode = pavio::PAVIO_PART_HEAD;
constexpr int kTailNode = pavio::PAVIO_PART_TAIL;

PavioSystem* System() {
  return PavioSystem::Instance();
}

/// The result's index lists, or none when the block pointer is missing or the count is out
/// of bounds.
std::span<const pavio::NativeBuffer> Lists(const MeshResult& result) {
  // The count is checked here once, before the cast to an unsigned size, where a negative value
  // would turn into a huge span. Callers then only need to ask whether the span is empty.
  if (result.index_buffers == nullptr || result.submesh_count <= 0 ||
      result.submesh_count > kMaxResultLists) {
    return {};
  }
  return {result.index_buffers, static_cast<std::size_t>(result.submesh_count)};
}

/// One index list copied out; empty when the list is missing, too long or not triangles.
std::vector<std::int32_t> CopyList(const pavio::NativeBuffer& list) {
  // A list is refused as a whole, never trimmed: a count of 7 leaves a remainder of 1 after
  // division by 3, so all seven indices are dropped and the caller sees an empty vector.
  if (list.data == nullptr || list.count <= 0 || list.count > kMaxListIndices || list.count % 3 != 0)
    return {};
  return {list.data, list.data + list.count};
}

bool HasVertices(const MeshResult& result) {
  return result.vertex_count > 0 && result.vertex_count <= kMaxResultVertices && result.vertices != nullptr;
}

/// A new mesh named name holding the result's geometry and the given lists as sub-meshes;
/// none when any list fails the mesh's own checks (an index past the vertices).
std::shared_ptr<engine::Mesh> MakeMesh(const MeshResult& result, const std::string& name,
                                       std::vector<std::vector<std::int32_t>> lists) {
  // The mesh is built in a fixed order: vertices first, then the number of sub-meshes, then the
  // triangles, which refer to both. The lists are taken by value and moved into the mesh, so they
  // are spent afterwards.
  auto mesh = std::make_shared<engine::Mesh>(name);
  mesh->SetDontSave(true);
  PavioMeshBaker::FillMesh(*mesh, result);
  // FillMesh returns nothing, so a refused or skipped vertex block shows only as a count that
  // differs from the result's.
  if (mesh->VertexCount() != result.vertex_count) return nullptr;
  mesh->SetSubMeshCount(static_cast<int>(lists.size()));
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (!mesh->SetTriangles(std::move(lists[i]), static_cast<int>(i))) return nullptr;
  }
  return mesh;
}

/// The node's child group of a belt or walk side (none when its road lacks that side) or its
/// "Meshs" group (side outside 5 to 9).
engine::Transform* NodeGroup(PavioNode& node, int side, bool create) {
  // With create false this only looks the group up, which lets cleanup code ask for a group
  // without making an empty one. Passing -1 for side reaches the default branch on purpose and
  // gives the node's mesh group.
  switch (static_cast<SideId>(side)) {
    case SideId::Left_SideWalk:
      return node.GetLeftWalkGroup(create);
    case SideId::Left_Belt:
      return node.GetLeftBeltGroup(create);
    case SideId::Mid_Belt:
      return node.GetMidBeltGroup(create);
    case SideId::Right_Belt:
      return node.GetRightBeltGroup(create);
    case SideId::Right_SideWalk:
      return node.GetRightWalkGroup(create);
    default:
      return node.GetMeshGroup(create);
  }
}

// The range test comes before the cast to SideId, so -1 or a value at or above Side_Count is
// looked up as DefaultRoad. The renderer is handed on to the section along with the kind.
std::shared_ptr<engine::Material> MaterialForMesh(PavioSection& section, int side, int kind,
                                                  engine::MeshRenderer* renderer) {
  // A side the baker made up reads as the whole road.
  const bool known = side >= 0 && side < static_cast<int>(SideId::Side_Count);
  return section.GetMaterialForMesh(known ? static_cast<SideId>(side) : SideId::DefaultRoad, kind, renderer);
}

// Accepts an empty pointer, so callers can pass on whatever the material lookup gave them without
// testing it first.
void ClearDontSave(const std::shared_ptr<engine::Material>& material) {
  if (material) material->SetDontSave(false);
}

/// Lets the route forget the renderers under object before it goes.
void ForgetRenderersUnder(PavioRoute* route, engine::SceneObject& object) {
  if (route == nullptr) return;
  std::vector<engine::MeshRenderer*> renderers = object.GetComponentsInChildren<engine::MeshRenderer>(true);
  if (!renderers.empty()) route->ForgetRenderers(renderers);
}

// Empties the group but keeps the group itself. A null group means there is nothing to clear,
// which is the normal case for a side that was never built.
void DestroyChildren(engine::Transform* group, PavioRoute* route) {
  if (group == nullptr) return;
  // The children are copied out first because destroying one changes the group's own child list,
  // which must not happen under a running loop.
  std::vector<engine::Transform*> children(group->Children().begin(), group->Children().end());
  for (engine::Transform* child : children) {
    // The route has to forget the renderers while they still exist; after the destroy call they
    // can no longer be collected from the object.
    ForgetRenderersUnder(route, child->Owner());
    engine::Object::DestroyImmediate(child->Owner());
  }
}

/// Clears the mesh-dirty marks of the section's nodes: its start node, then along the chain
/// up to its end node, stopping where the chain leaves the start node's route.
void ClearNodeMarks(PavioSection& section) {
  PavioNode* start = section.start_node.Get();
  if (start == nullptr) return;
  // The start node is cleared even when the section has no end node or its route can't be found.
  start->mesh_dirty = false;
  const PavioRoute* owner = start->FindOwnerRoute();
  PavioNode* end = section.end_node.Get();
  // A chain that closes without reaching the end node must not walk forever.
  const int limit = owner != nullptr ? owner->GetNodesCount() + 2 : 2;
  // Counts the nodes walked after the start. A route of 5 nodes allows 7 steps, and a start node
  // without a route allows 2.
  int steps = 0;
  // A node bound to the start node marks a closed chain, so the walk ends there before touching
  // it.
  for (PavioNode* n = PavioNode::NextNode(start);
       n != nullptr && n->bind_node.Get() != start && steps < limit; n = PavioNode::NextNode(n), ++steps) {
    // The mark is cleared before the stop test, so the end node is included, and so is the first
    // node that turns out to belong to another route.
    n->mesh_dirty = false;
    if (n == end || n->FindOwnerRoute() != owner) break;
  }
}

/// Grows the route's bounds by the mesh's world box.
void GrowRouteBounds(PavioRoute& route, const engine::Mesh& mesh, const engine::Transform& transform) {
  // The box is taken to world space through the object's transform, so the object must already
  // have its parent and final position when this is called. The route receives the x/z footprint
  // and the upper height.
  const engine::Vector3 m0 = transform.TransformPoint(mesh.GetBounds().Min());
  const engine::Vector3 m1 = transform.TransformPoint(mesh.GetBounds().Max());
  route.GrowBounds(engine::Rect(m0.x, m0.z, m1.x - m0.x, m1.z - m0.z), m1.y);
  PavioSystem::data_dirty = true;
}

// Kinds other than belt, walk and kerb give an empty string, so a patch of such a kind ends up
// named just "Patch-".
const char* SideKindName(int kind) {
  switch (kind) {
    case kBelt:
      return "Belt";
    case kWalk:
      return "Walk";
    case kKerb:
      return "Kerb";
    default:
      return "";
  }
}

/// Bed pieces carry their section too, so pieces of different sections under the road's one
/// "RoadBeds" group never share a name.
std::string BedName(int route, int section, int piece) {
  return "RoadBed-" + std::to_string(route) + "-" + std::to_string(section) + "-" + std::to_string(piece);
}

/// The name of a single-list road result.
std::string RoadPieceName(const MeshResult& result, int route) {
  // The name doubles as the key by which RemoveStaleResult finds the piece from an earlier bake,
  // so equal indices must give equal names. For route 2, section 3, piece 4 a road body is
  // "Mesh2-3-4", a bed "RoadBed-2-3-4" and a belt "Belt-4"; belts need no section number since
  // they hang in a group of their own section.
  const std::string n = std::to_string(result.piece_index);
  if (result.part == 0) {
    if (result.kind == kBelt || result.kind == kWalk || result.kind == kKerb) {
      return std::string(SideKindName(result.kind)) + "-" + n;
    }
    if (result.kind == kBed) return BedName(route, result.section_index, result.piece_index);
    return "Mesh" + std::to_string(route) + "-" + std::to_string(result.section_index) + "-" + n;
  }
  if (result.kind == kRoad) return "Patch";
  if (result.kind == kBed) return "Patch-" + BedName(route, result.section_index, result.piece_index);
  return std::string("Patch-") + SideKindName(result.kind);
}

/// How far right of the road's centre line the middle of its carriageway lies.
float CarriagewayOffset(const PavioRoad& road) {
  float left = 0.0f;
  float right = 0.0f;
  float offset = 0.0f;
  // A side without a walk counts as width 0. With a left walk of 3 and a right walk of 1 the
  // result is 0.5 * (3 - 1) = 1: on a road 12 wide the carriageway runs from -3 to 5, and its
  // middle is at 1.
  if (!road.TryGetLaneWidthOffset(SideId::Left_SideWalk, left, offset)) left = 0.0f;
  if (!road.TryGetLaneWidthOffset(SideId::Right_SideWalk, right, offset)) right = 0.0f;
  return 0.5f * (left - right);
}

void LogBadList(const char* text) {
  engine::Log::Error(text);
}

}  // namespace

// Copies the native arrays element by element into engine vectors, so the mesh ends up with its
// own data. Nothing is reported on failure; the mesh is just left without the vertices, which
// MakeMesh detects.
void PavioMeshBaker::FillMesh(engine::Mesh& mesh, const MeshResult& result) {
  if (!HasVertices(result)) return;
  const auto count = static_cast<std::size_t>(result.vertex_count);
  std::vector<engine::Vector3> vertices(count);
  for (std::size_t i = 0; i < count; ++i) {
    vertices[i] = {result.vertices[i].x, result.vertices[i].y, result.vertices[i].z};
  }
  // Normals and texture coordinates belong to vertices by index, so there is no point in setting
  // them once the vertices were refused.
  if (!mesh.SetVertices(std::move(vertices))) return;
  // Normals and texture coordinates are each optional: a null pointer leaves that channel unset
  // and the mesh is still usable.
  if (result.normals != nullptr) {
    std::vector<engine::Vector3> normals(count);
    for (std::size_t i = 0; i < count; ++i)
      normals[i] = {result.normals[i].x, result.normals[i].y, result.normals[i].z};
    (void)mesh.SetNormals(std::move(normals));
  }
  if (result.uvs != nullptr) {
    std::vector<engine::Vector2> uvs(count);
    for (std::size_t i = 0; i < count; ++i) uvs[i] = {result.uvs[i].x, result.uvs[i].y};
    (void)mesh.SetUv(std::move(uvs));
  }
}

// Finds the object a result should hang under, creating node groups on demand. Body pieces go to
// the section's groups and patches to the groups of an end node, with side choosing between the
// belt, walk and mesh groups. Null means no place was found, and callers then leave the new object
// without a parent.
engine::SceneObject* PavioMeshBaker::GetResultParent(PavioSection& section, int kind, int side, int part) {
  PavioNode* start = section.start_node.Get();
  PavioNode* end = section.end_node.Get();
  // Beds ignore the side and sit in the mesh group of an end node. Any part other than the head
  // counts as the tail here; the road handler places body beds itself and doesn't come this way
  // for them.
  if (kind == kBed) {
    PavioNode* node = part == kHeadNode ? start : end;
    if (node == nullptr) return nullptr;
    return &NodeGroup(*node, -1, true)->Owner();
  }
  PavioNode* node = nullptr;
  if (part != 0) {
    // The node that carries the patch spline is preferred. If the one at the requested end has
    // none, the node at the other end is used instead.
    if (part == kHeadNode) {
      node = start != nullptr && start->patch_spline ? start : end;
    } else {
      node = end != nullptr && end->patch_spline ? end : start;
    }
    // Past this point a nonzero part implies a valid node, which the dereferences of node below
    // depend on.
    if (node == nullptr) return nullptr;
  }
  engine::Transform* group = nullptr;
  // Road surfaces skip the side groups whatever side their list names. The range test relies on
  // the walk and belt sides being consecutive values.
  if (kind != kRoad && side >= static_cast<int>(SideId::Left_SideWalk) &&
      side <= static_cast<int>(SideId::Right_SideWalk)) {
    if (part != 0) {
      group = NodeGroup(*node, side, true);
    } else {
      switch (static_cast<SideId>(side)) {
        case SideId::Left_SideWalk:
          group = section.GetLeftWalkGroup();
          break;
        case SideId::Left_Belt:
          group = section.GetLeftBeltGroup();
          break;
        case SideId::Mid_Belt:
          group = section.GetMidBeltGroup();
          break;
        case SideId::Right_Belt:
          group = section.GetRightBeltGroup();
          break;
        // Only Right_SideWalk can get here, because the range test above let through nothing but
        // the five belt and walk sides.
        default:
          group = section.GetRightWalkGroup();
          break;
      }
    }
  } else {
    group = part != 0 ? NodeGroup(*node, -1, true) : section.GetMeshGroup();
  }
  return group != nullptr ? &group->Owner() : nullptr;
}

// Makes room for a rebuilt piece by destroying the child of the same name. For a patch with no
// such child it goes on to empty the node's belt groups for belts the road no longer has, since no
// new result would ever replace those.
void PavioMeshBaker::RemoveStaleResult(engine::SceneObject& parent, PavioSection& section,
                                       const std::string& name, int part) {
  PavioRoute* route = section.route.Get();
  for (engine::Transform* child : parent.GetTransform().Children()) {
    if (child->Owner().Name() != name) continue;
    ForgetRenderersUnder(route, child->Owner());
    engine::Object::DestroyImmediate(child->Owner());
    // Leaves at once because the destroy call has changed the child list being looped over. One
    // bake result replaces at most one object.
    return;
  }
  if (part == 0) return;
  PavioNode* start = section.start_node.Get();
  PavioNode* end = section.end_node.Get();
  PavioNode* node = start != nullptr && start->patch_spline ? start : end;
  if (part == kTailNode && end != nullptr && end->patch_spline) node = end;
  if (node == nullptr) return;
  // Only roads have belts, so the cast ends the cleanup for a node that belongs to any other kind
  // of route.
  const auto* road = dynamic_cast<const PavioRoad*>(node->FindOwnerRoute());
  if (road == nullptr) return;
  // The groups are looked up with create false: a belt that was never built should not gain an
  // empty group just to have it cleared.
  if (!road->MidBelt) DestroyChildren(NodeGroup(*node, static_cast<int>(SideId::Mid_Belt), false), route);
  if (!road->LeftBelt) DestroyChildren(NodeGroup(*node, static_cast<int>(SideId::Left_Belt), false), route);
  if (!road->RightBelt) DestroyChildren(NodeGroup(*node, static_cast<int>(SideId::Right_Belt), false), route);
}

// Covers a straight piece with simple boxes in place of a mesh collider. Positions are built from
// three directions, along the road, to its right and up, and are local to the piece's object. Road
// and walk pieces get one box, kerbs one or two, and other kinds none.
void PavioMeshBaker::BuildColliders(const MeshResult& result, PavioRoad& road, engine::SceneObject& object,
                                    int side) {
  PavioSection* section = road.GetSection(result.section_index);
  // One box can follow only a straight piece, and the direction comes from the two end nodes, so
  // curves and sections lacking a node are left out.
  if (section == nullptr || section->isCurve() || section->start_node.Get() == nullptr ||
      section->end_node.Get() == nullptr) {
    return;
  }
  const engine::Vector3 dir =
      (section->end_node.Get()->Position() - section->start_node.Get()->Position()).Normalized();
  // A proper direction has squared length 1, so this catches end nodes lying on the same spot,
  // where no direction exists.
  if (dir.SqrMagnitude() < 0.5f) return;
  const engine::Vector3 right(dir.z, 0.0f, -dir.x);
  const engine::Vector3 up = engine::Vector3::Cross(dir, right);
  // Distance of the piece's middle from the section's middle. With length 100, piece_start 20 and
  // piece_length 10 this is (40 - 100 + 10) * 0.5 = -25: the piece spans 20 to 30, its middle is
  // at 25, and that is 25 short of the halfway point at 50.
  const float t = (2.0f * result.piece_start - section->length + result.piece_length) * 0.5f;
  const float h = bake_settings.height_offset;
  const float kx = bake_settings.kerb_size.x;
  const float ky = bake_settings.kerb_size.y;
  const float sx = road.SideKerbSize.x;
  const float sy = road.SideKerbSize.y;
  const float w = road.TotalRoadWidth;
  const engine::Quaternion rotation = engine::Quaternion::LookRotation(dir, up);
  const engine::Vector3 along = t * dir;

  // Each box is a unit cube sized through its local scale, so scale reads as width, height and
  // length in the rotated frame whose z axis runs along the road.
  const auto add = [&](const char* name, int layer, const engine::Vector3& scale,
                       const engine::Vector3& position) -> engine::SceneObject& {
    engine::SceneObject& box = engine::SceneObject::Create(name, object.GetTransform());
    box.SetLayer(layer);
    box.GetTransform().SetLocalPositionAndRotation(position, rotation);
    box.GetTransform().SetLocalScale(scale);
    box.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3::kOne);
    return box;
  };

  if (result.kind == kRoad) {
    // A flat box is a plane nothing can hit here: the road's box is a slab whose top face lies
    // where the surface is.
    // The slab lies under the carriageway, which is off the centre line when the walks differ.
    add("Collider", object.Layer(), {road.RoadWidthWithoutWalks(), kRoadSlab, result.piece_length},
        along + CarriagewayOffset(road) * right + (h - kRoadSlab * 0.5f) * up);
    return;
  }
  if (result.kind == kWalk) {
    // Results with several lists arrive with side -1, which names no walk, so they get no box.
    if (side < 0) return;
    const bool left = side == static_cast<int>(SideId::Left_SideWalk);
    // Each walk is as wide as its own side.
    const float walk = left ? road.LeftWalkWidth : road.RightWalkWidth;
    // Pushes the box from the centre line to the middle of its walk. A road 12 wide with a walk of
    // 2 gives 6 - 1 = 5, negative on the left side.
    const float lateral = (w * 0.5f - walk * 0.5f) * (left ? -1.0f : 1.0f);
    add("Collider", object.Layer(), {walk, ky - 0.015f, result.piece_length},
        along + lateral * right + ((h + ky - 0.015f - 0.01f) * 0.5f) * up);
    return;
  }
  if (result.kind != kKerb) return;

  float sw = 0.0f;
  float so = 0.0f;
  const bool edge_kerbs = side == -1 || side == static_cast<int>(SideId::DefaultRoad);
  // The edge kerbs sit by the total width alone; every other side is placed by its para.
  if (!edge_kerbs && !road.TryGetLaneWidthOffset(static_cast<SideId>(side), sw, so)) return;
  // Kerb boxes share this one size whichever side they belong to; only their positions differ.
  const engine::Vector3 scale(sx, sy, result.piece_length);
  const int default_layer = 0;
  // Below a total width of 1 the piece gets a single kerb box: centred for edge kerbs, and at the
  // first position for the other sides.
  const bool two = w >= 1.0f;
  if (edge_kerbs && !two) {
    add("Collider", default_layer, scale, along + (sy * 0.5f) * up);
    return;
  }
  engine::Vector3 p1 = engine::Vector3::kZero;
  engine::Vector3 p2 = engine::Vector3::kZero;
  bool placed = true;
  switch (side) {
    case -1:
    case static_cast<int>(SideId::DefaultRoad):
      // Edge kerbs stand just outside the road. With w = 12 and sx = 0.2 their centres are at -6.1
      // and 6.1, so the inner faces touch the edges at -6 and 6.
      p1 = -(w * 0.5f + sx * 0.5f) * right + (sy * 0.5f) * up;
      p2 = (w * 0.5f + sx * 0.5f) * right + (sy * 0.5f) * up;
      break;
    case static_cast<int>(SideId::Left_SideWalk):
      // Both kerbs lie within the walk's width, the outer one a full kerb height above the inner.
      // With w = 12, sw = 2 and kx = 0.2 the walk spans -6 to -4 and the centres are at -5.9 and
      // -4.1.
      p1 = -(w * 0.5f - kx * 0.5f) * right + (1.5f * sy - 0.01f + h) * up;
      p2 = -(w * 0.5f - sw + kx * 0.5f) * right + (0.5f * sy - 0.01f + h) * up;
      break;
    case static_cast<int>(SideId::Left_Belt):
    case static_cast<int>(SideId::Right_Belt):
      // One formula serves both belts because the offset so is counted from the road's left edge.
      // With w = 12, sw = 1 and sx = 0.2, an offset of 2 gives -3.9 and -3.1, and an offset of 9
      // gives 3.1 and 3.9.
      p1 = -(w * 0.5f - so - sx * 0.5f) * right + (sy * 0.5f) * up;
      p2 = -(w * 0.5f - so - sw + sx * 0.5f) * right + (sy * 0.5f) * up;
      break;
    case static_cast<int>(SideId::Mid_Belt):
      // The middle belt is taken as centred on the road, so only its width matters: sw = 2 and sx
      // = 0.2 give -0.9 and 0.9.
      p1 = -(sw * 0.5f - sx * 0.5f) * right + (sy * 0.5f) * up;
      p2 = (sw * 0.5f - sx * 0.5f) * right + (sy * 0.5f) * up;
      break;
    case static_cast<int>(SideId::Right_SideWalk):
      // Mirror image of the left walk, with the inner kerb first: w = 12, sw = 2 and kx = 0.2 give
      // 4.1 and 5.9, the higher one again on the outside.
      p1 = (w * 0.5f - sw + kx * 0.5f) * right + (0.5f * sy - 0.01f + h) * up;
      p2 = (w * 0.5f - kx * 0.5f) * right + (1.5f * sy - 0.01f + h) * up;
      break;
    default:
      placed = false;  // lane sides keep their colliders at the piece's origin
      break;
  }
  add("Collider1", default_layer, scale, placed ? along + p1 : engine::Vector3::kZero);
  if (two) add("Collider2", default_layer, scale, placed ? along + p2 : engine::Vector3::kZero);
}

// Turns one road result into an object in three stages: look up the road and section, copy and
// check the geometry, then replace the old object and clear the dirty marks. Every early return
// comes before the third stage.
void PavioMeshBaker::OnRoadMeshResult(MeshResult result) {
  if (!HasVertices(result)) {
    engine::Log::Warning("错误,网格生成已忽略");
    return;
  }
  // Crossing results come in through the same callback and are split off before the route lookup,
  // since they are found by cross_index.
  if (result.is_cross != 0) {
    OnCrossMeshResult(result);
    return;
  }
  PavioSystem* system = System();
  if (system == nullptr || result.route_index < 0) return;
  PavioRoad* road = system->GetRoad(result.route_index);
  if (road == nullptr) return;
  PavioSection* section = road->GetSection(result.section_index);
  if (section == nullptr) return;
  const int r = system->GetRouteIndex(road);
  const std::span<const pavio::NativeBuffer> lists = Lists(result);
  // An empty span also counts as single. It then fails the check on triangles[0] just below, so
  // every later use of lists[0] in the single case has a list behind it.
  const bool single = lists.size() < 2;

  // Everything is checked and copied before anything is made, so a bad result leaves the
  // section dirty (rebuilt next time) and no object behind.
  std::string name;
  std::vector<std::vector<std::int32_t>> triangles;
  if (single) {
    name = RoadPieceName(result, r);
    triangles.push_back(lists.empty() ? std::vector<std::int32_t>{} : CopyList(lists[0]));
    if (triangles[0].empty()) {
      LogBadList("Why Mesh Data Null?");
      return;
    }
  } else {
    const std::string rs = std::to_string(r) + "-" + std::to_string(result.section_index);
    if (result.part == 0) {
      name = "Mesh-" + rs + "-" + std::to_string(result.piece_index);
    } else {
      name = (result.kind == kRoad ? "Patch" : "Patch-") + rs;
    }
    // A refused list still takes its place as an empty one, so that sub-mesh i keeps matching
    // material i, which is built from the same lists further down.
    for (const pavio::NativeBuffer& list : lists) triangles.push_back(CopyList(list));
  }
  std::shared_ptr<engine::Mesh> mesh = MakeMesh(result, name, std::move(triangles));
  if (!mesh) {
    LogBadList("Why Mesh Data Null?");
    return;
  }
  // Has to follow the triangles, because the normals are derived from the faces. This replaces any
  // normals that came with the result.
  if (result.kind == kBed) mesh->RecalculateNormals();

  engine::Transform* parent = nullptr;
  // Body road pieces go under the section and body beds under the road's shared group. Everything
  // else, including patches and results with several lists, is placed by GetResultParent.
  if (single && result.part == 0 && result.kind == kRoad) {
    parent = section->GetMeshGroup();
  } else if (single && result.part == 0 && result.kind == kBed) {
    parent = road->GetRoadBedsGroup(true);
  } else {
    engine::SceneObject* found = GetResultParent(
        *section, result.kind, single ? lists[0].side : static_cast<int>(SideId::DefaultRoad), result.part);
    parent = found != nullptr ? &found->GetTransform() : nullptr;
  }
  // Must run before the new object is created under the same parent, or the search by name could
  // find the new piece instead of the old one.
  if (parent != nullptr && single) RemoveStaleResult(parent->Owner(), *section, name, result.part);

  engine::SceneObject& object = engine::SceneObject::Create(name);
  if (parent != nullptr) object.GetTransform().SetParent(parent, false);
  object.GetTransform().SetLocalPosition(engine::Vector3::kZero);
  // Bed pieces are laid out about their section but kept together under the road.
  if (single && result.part == 0 && result.kind == kBed) {
    // Sets the world position, so it has to come after the parent is set and after the local
    // position was zeroed, either of which would undo it.
    object.GetTransform().SetPosition(section->GetTransform().Position());
  }
  if (result.kind == kRoad) {
    object.SetLayer(engine::LayerMask::NameToLayer("Road"));
  } else if (single && result.part == 0 && result.kind != kBelt && result.kind != kWalk &&
             result.kind != kKerb && result.kind != kBed) {
    object.SetLayer(engine::LayerMask::NameToLayer("Road"));
  }
  auto& filter = object.AddComponent<engine::MeshFilter>();
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetShadowCasting(engine::ShadowCastingMode::Off);
  int collider_side = -1;
  if (single) {
    collider_side = lists[0].side;
    std::shared_ptr<engine::Material> material =
        MaterialForMesh(*section, lists[0].side, result.kind, &renderer);
    // The flag is cleared on the material itself, so it holds for everything else that uses the
    // same material.
    ClearDontSave(material);
    renderer.SetSharedMaterial(std::move(material));
  } else {
    std::vector<std::shared_ptr<engine::Material>> materials;
    materials.reserve(lists.size());
    for (const pavio::NativeBuffer& list : lists) {
      materials.push_back(MaterialForMesh(*section, list.side, result.kind, &renderer));
      ClearDontSave(materials.back());
    }
    renderer.SetSharedMaterials(std::move(materials));
  }
  filter.SetSharedMesh(mesh);

  // The dirty marks are cleared only now that the mesh is in place. A result that was turned down
  // earlier never gets this far.
  section->SetMeshDirty(false);
  ClearNodeMarks(*section);
  road->NeedsRebuild = false;

  const PavioNode* end = section->end_node.Get();
  // Boxes are used only for body pieces of straight sections whose end node is not an extended
  // line-to-line tail. Patches, curves, belts, beds and those tails take the mesh itself as
  // collider.
  const bool boxes = result.part == 0 && !section->isCurve() &&
                     !(end != nullptr && end->tail_extend && end->isLineLine()) &&
                     (result.kind == kRoad || result.kind == kWalk || result.kind == kKerb);
  if (boxes) {
    BuildColliders(result, *road, object, collider_side);
  } else {
    engine::MeshCollider* collider = object.GetComponent<engine::MeshCollider>();
    if (collider == nullptr) collider = &object.AddComponent<engine::MeshCollider>();
    // Gathers the triangles of the whole mesh, so a piece with several sub-meshes still has one
    // collider.
    const std::vector<std::int32_t> all = mesh->Triangles();
    collider->SetMesh(mesh->Vertices(), all);
    // The collider is made even when colliders are switched off and is merely disabled.
    collider->SetEnabled(system->enable_colliders);
  }

  // Needs the object's final transform, so it stays after all the positioning above.
  GrowRouteBounds(*road, *mesh, object.GetTransform());
  // These two extras are for body pieces only and need the finished object: the bed's filter must
  // already hold its mesh, and the road copy is made from the complete object.
  if (result.part == 0 && result.kind == kBed) road->BuildBedsInvert(filter);
  if (result.part == 0 && result.kind == kRoad) section->AddBottomCopy(object);
}

// The counterpart of OnRoadMeshResult for lines. It is simpler: only the first index list is used,
// there is one default-side material, and neither colliders nor a bottom copy are made. Beds don't
// apply to lines and are dropped first.
void PavioMeshBaker::OnLineMeshResult(MeshResult result) {
  if (result.kind == kBed) return;
  PavioSystem* system = System();
  if (system == nullptr || result.route_index < 0) return;
  PavioLine* line = system->GetLine(result.route_index);
  if (line == nullptr) return;
  PavioSection* section = line->GetSection(result.section_index);
  if (section == nullptr) return;
  if (!HasVertices(result)) {
    engine::Log::Warning("错误,网格生成已忽略");
    return;
  }
  const int r = system->GetRouteIndex(line);
  std::string name;
  // Patches have a fixed name with no indices, so under one parent a new patch replaces the
  // previous one of the same name.
  if (result.part != 0) {
    name = result.kind == kRoad ? "Patch" : "Patch-";
  } else {
    name = "Mesh" + std::to_string(r) + "-" + std::to_string(result.section_index) + "-" +
           std::to_string(result.piece_index);
  }
  const std::span<const pavio::NativeBuffer> lists = Lists(result);
  std::vector<std::vector<std::int32_t>> triangles;
  triangles.push_back(lists.empty() ? std::vector<std::int32_t>{} : CopyList(lists[0]));
  std::shared_ptr<engine::Mesh> mesh =
      triangles[0].empty() ? nullptr : MakeMesh(result, name, std::move(triangles));
  // Also covers a result with no lists at all, which is why lists[0] can be read right after this
  // check.
  if (!mesh) {
    LogBadList("[ProcessLinesResult] : Why Mesh Data Null?");
    return;
  }
  mesh->RecalculateNormals();

  const int side = lists[0].side;
  engine::Transform* parent = nullptr;
  // A body piece with side -1 goes straight to the section's mesh group; any named side or patch
  // is placed by GetResultParent.
  if (side != -1 || result.part != 0) {
    engine::SceneObject* found = GetResultParent(*section, result.kind, side, result.part);
    parent = found != nullptr ? &found->GetTransform() : nullptr;
  } else {
    parent = section->GetMeshGroup();
  }
  // As with roads, the old piece goes before its replacement exists, so the name search can't hit
  // the new one.
  if (parent != nullptr) RemoveStaleResult(parent->Owner(), *section, name, result.part);

  engine::SceneObject& object = engine::SceneObject::Create(name);
  if (parent != nullptr) object.GetTransform().SetParent(parent, false);
  object.GetTransform().SetLocalPosition(engine::Vector3::kZero);
  if (result.part == 0) object.SetLayer(engine::LayerMask::NameToLayer("RoadLine"));
  auto& filter = object.AddComponent<engine::MeshFilter>();
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetShadowCasting(engine::ShadowCastingMode::Off);
  // Left at its defaults: lines ask for the DefaultRoad side whatever side the index list names.
  MatrialParam param;
  renderer.SetSharedMaterial(
      section->side_materials.GetMaterialForSide(SideId::DefaultRoad, param, &renderer));
  filter.SetSharedMesh(mesh);

  section->SetMeshDirty(false);
  ClearNodeMarks(*section);
  line->NeedsRebuild = false;
  GrowRouteBounds(*line, *mesh, object.GetTransform());
}

// Builds or refreshes one part of a crossing. Unlike road pieces, which are destroyed and made
// anew, each tagged part keeps its object and has its mesh and material swapped. The kind decides
// the tag, the material source, the layer and whether there is a collider.
void PavioMeshBaker::OnCrossMeshResult(MeshResult result) {
  PavioSystem* system = System();
  if (system == nullptr || result.cross_index < 0) return;
  PavioNodeO* crossing = system->GetCross(result.cross_index);
  if (crossing == nullptr) return;
  if (!HasVertices(result)) {
    engine::Log::Warning("错误,网格生成已忽略");
    return;
  }
  const std::span<const pavio::NativeBuffer> lists = Lists(result);
  if (lists.empty()) return;

  // Drops walk and kerb parts that the current settings no longer call for, judged by the crossing
  // itself and the roads at connected nodes 0 and 1. A walk result skips this, so it can't remove
  // the part it is about to fill.
  if (result.kind != kCrossWalk) {
    // Null when the slot has no node or when the node's route is not a road; the tests below treat
    // both as an arm without walk or kerb.
    const auto road_of = [&](int i) -> PavioRoad* {
      PavioNode* node = crossing->GetConnectedNode(i);
      return node != nullptr ? dynamic_cast<PavioRoad*>(node->FindOwnerRoute()) : nullptr;
    };
    PavioRoad* c0 = road_of(0);
    PavioRoad* c1 = road_of(1);
    const bool arms_walk = (c0 != nullptr && c0->HasSideWalk()) || (c1 != nullptr && c1->HasSideWalk());
    if (!(crossing->HasSideWalk() && arms_walk)) crossing->RemoveResultEntity("CrossWalk");
    const bool arms_kerb = (c0 != nullptr && c0->BuildKerb) || (c1 != nullptr && c1->BuildKerb);
    if (!crossing->HasSideWalk() || !arms_kerb) crossing->RemoveResultEntity("SideKerb");
  }
  crossing->mesh_ever_build = true;

  std::string tag;
  std::string mesh_name;
  int material_index = -1;
  const MatrialParam* config_material = nullptr;
  bool road_layer = false;
  // The tag is the name under which the part is found again, and it must match the strings given
  // to RemoveResultEntity above. A material comes either from the crossing by index or from
  // PavioConfig, never from both.
  switch (result.kind) {
    case kKerb:
      tag = "SideKerb";
      material_index = 2;
      break;
    case kBed:
      tag = "CrossBed" + std::to_string(result.piece_index);
      material_index = 3;
      break;
    case kZebra:
      tag = "CrossZebra";
      config_material = &PavioConfig::zebra_line_mat;
      break;
    case kCrossRoad:
      tag = "CrossRoad";
      mesh_name = tag;
      material_index = 0;
      road_layer = true;
      break;
    case kCrossWalk:
      tag = "CrossWalk";
      mesh_name = tag;
      material_index = 1;
      road_layer = true;
      break;
    case kCrossLines:
      tag = "CrossLines";
      config_material = &PavioConfig::dash_line_mat;
      break;
    case kRoundKerb:
      tag = "RoundKerb";
      material_index = 2;
      break;
    default:
      mesh_name = "Unknown";
      break;
  }

  // A nonzero part forces the single form even if more lists came along; only the first is then
  // used.
  const bool single = lists.size() < 2 || result.part != 0;
  std::vector<std::vector<std::int32_t>> triangles;
  if (single) {
    triangles.push_back(CopyList(lists[0]));
  } else if (result.kind == kRoundKerb) {
    // A round kerb takes exactly its first two lists, to pair with the two materials set below.
    // The single test has already made sure that there are at least two.
    triangles.push_back(CopyList(lists[0]));
    triangles.push_back(CopyList(lists[1]));
  } else {
    for (const pavio::NativeBuffer& list : lists) triangles.push_back(CopyList(list));
  }
  if (triangles[0].empty()) return;
  std::shared_ptr<engine::Mesh> mesh = MakeMesh(result, mesh_name, std::move(triangles));
  if (!mesh) return;

  engine::SceneObject* object = nullptr;
  engine::Transform* parent = &crossing->GetTransform();
  // Unknown kinds have no tag to be found by, so each such result makes a fresh object.
  if (tag.empty()) {
    object = &engine::SceneObject::Create("Unknown");
  } else {
    object = crossing->GetResultEntity(tag, parent, true);
    if (object == nullptr) return;
  }
  if (road_layer) object->SetLayer(engine::LayerMask::NameToLayer("Road"));
  // The object may be left from an earlier bake and already carry these components, so they are
  // looked up before being added; a second bake must not stack duplicates.
  engine::MeshFilter* filter = object->GetComponent<engine::MeshFilter>();
  if (filter == nullptr) filter = &object->AddComponent<engine::MeshFilter>();
  engine::MeshRenderer* renderer = object->GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr) renderer = &object->AddComponent<engine::MeshRenderer>();
  if (parent != nullptr && object->GetTransform().Parent() != parent)
    object->GetTransform().SetParent(parent, false);
  object->GetTransform().SetLocalPosition(engine::Vector3::kZero);
  // Replaces the zero position set just above. The lines are raised 0.001 over the road's height
  // offset, 0.051 for an offset of 0.05, so that they don't share a plane with the surface and
  // flicker.
  if (result.kind == kCrossLines) {
    object->GetTransform().SetLocalPosition({0.0f, PavioConfig::road_defaults.HeightOffset + 0.001f, 0.0f});
  }

  std::shared_ptr<engine::Material> material;
  if (material_index >= 0) {
    MatrialParam param;
    material = crossing->GetCrossMatByIndex(material_index, param, renderer);
  } else if (config_material != nullptr) {
    material = config_material->material;
  }
  if (single) {
    renderer->SetSharedMaterial(material);
  } else if (result.kind == kRoundKerb) {
    // The order matters: the first sub-mesh is drawn with the crossing's material and the second
    // with the round surface material.
    renderer->SetSharedMaterials({material, PavioConfig::round_surface_mat.material});
  } else {
    mesh->SetName(object->Name());
    // Materials for several lists come from the section where the result's road meets this
    // crossing. Without such a road or section, every sub-mesh falls back to the one material
    // chosen above.
    PavioRoad* road = system->GetRoad(result.route_index);
    PavioSection* section = road != nullptr ? road->GetSectionAtCross(*crossing) : nullptr;
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const pavio::NativeBuffer& list : lists) {
      materials.push_back(section != nullptr ? MaterialForMesh(*section, list.side, result.kind, renderer)
                                             : material);
      ClearDontSave(materials.back());
    }
    renderer->SetSharedMaterials(std::move(materials));
  }
  renderer->SetShadowCasting(engine::ShadowCastingMode::Off);
  if (result.kind == kBed) mesh->RecalculateNormals();
  filter->SetSharedMesh(mesh);

  // Only the kerb, the road surface and the round kerb get a collider; beds, walks, zebra stripes
  // and lines have none made here.
  if (result.kind == kKerb || result.kind == kCrossRoad || result.kind == kRoundKerb) {
    engine::MeshCollider* collider = object->GetComponent<engine::MeshCollider>();
    if (collider == nullptr) collider = &object->AddComponent<engine::MeshCollider>();
    const std::vector<std::int32_t> all = mesh->Triangles();
    collider->SetMesh(mesh->Vertices(), all);
    collider->SetEnabled(system->enable_colliders);
  }

  // Done last, so a result rejected on the way leaves the crossing and its nodes marked dirty.
  crossing->mesh_dirty = false;
  crossing->dirty_flags = PavioNodeO::DirtyFlag::None;
  for (const engine::Ref<PavioNode>& node : crossing->connected_nodes) {
    // A reference in the list may no longer lead to a node, hence the test on each one.
    if (PavioNode* n = node.Get()) n->mesh_dirty = false;
  }
}

void PavioMeshBaker::OnBakeProgress(const char* text, pavio::PavioVector3 value) {
  std::ostringstream line;
  // A null text is replaced by an empty one, because streaming a null character pointer is
  // undefined.
  line << (text != nullptr ? text : "") << " - " << value.x << "," << value.y << "," << value.z;
  engine::Log::Info(line.str());
}

// Writes a block of heights, stored row by row with rows along y and cols along x, into a
// terrain's height map. An unknown terrain id, or a terrain without data, ends the call silently.
void PavioMeshBaker::OnTerrainHeights(std::int32_t terrain_id, std::int32_t x_base, std::int32_t y_base,
                                      float* heights, std::int32_t rows, std::int32_t cols,
                                      std::int32_t /*route_index*/) {
  // The product is taken in 64 bits: 65536 by 65536 would not fit in 32, and the wrapped value
  // could pass the limit.
  if (heights == nullptr || rows <= 0 || cols <= 0 ||
      static_cast<std::int64_t>(rows) * cols > static_cast<std::int64_t>(PAVIO_MAX_TERRAIN_CELLS)) {
    engine::Log::Warning("terrain patch refused: " + std::to_string(rows) + " x " + std::to_string(cols));
    return;
  }
  engine::Ref<engine::Terrain> terrain;
  TerrainRegistry::FindTerrain(terrain, terrain_id);
  if (terrain.Get() == nullptr || !terrain.Get()->GetTerrainData()) return;
  engine::TerrainData& data = *terrain.Get()->GetTerrainData();
  // The patch is cut to the part that lies on the height map; what hangs over is dropped.
  const std::int64_t resolution = data.HeightmapResolution();
  // With x_base = -3, cols = 10 and a resolution of 513 the kept columns are 0 to 6. The sums are
  // done in 64 bits so that a large base plus the size can't overflow.
  const std::int64_t x0 = std::max<std::int64_t>(x_base, 0);
  const std::int64_t y0 = std::max<std::int64_t>(y_base, 0);
  const std::int64_t x1 = std::min<std::int64_t>(static_cast<std::int64_t>(x_base) + cols, resolution);
  const std::int64_t y1 = std::min<std::int64_t>(static_cast<std::int64_t>(y_base) + rows, resolution);
  // The patch lies wholly off the height map, so there is nothing to write and no grid of zero or
  // negative size is made.
  if (x1 <= x0 || y1 <= y0) return;
  engine::HeightGrid grid(static_cast<int>(y1 - y0), static_cast<int>(x1 - x0));
  for (std::int64_t y = y0; y < y1; ++y) {
    for (std::int64_t x = x0; x < x1; ++x) {
      // Grid indices start at the cut corner, while the source index still counts from the uncut
      // patch. In the example above, map column 0 is grid column 0 but reads source column 0 -
      // (-3) = 3.
      grid.At(static_cast<int>(y - y0), static_cast<int>(x - x0)) =
          heights[(y - y_base) * cols + (x - x_base)];
    }
  }
  (void)data.SetHeights(static_cast<int>(x0), static_cast<int>(y0), grid);
}
