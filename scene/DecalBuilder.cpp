/*
 * Projects ground meshes onto a decal by working in the decal's local space, where the box is the
 * unit cube. Build brings each triangle of the affected objects into that space, and AddTriangle
 * drops those facing too far away, clips the rest and adds them to the mesh builder. The builder
 * is then pushed along its normals and written to the decal's own mesh. Because BuildAndSetDirty
 * uses one shared builder, its builds must not overlap.
 */
#include "scene/DecalBuilder.h"

#include <array>
#include <memory>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "scene/DecalBase.h"
#include "scene/DecalUtils.h"
#include "scene/PolygonClippingUtils.h"

namespace {

/// The sprite's rectangle in 0..1 texture space.
engine::Rect UvRect(const engine::Sprite& sprite) {
  // Pixels (1, 1) with size 2 x 2 on a 4 x 4 texture give (0.25, 0.25, 0.5, 0.5). A missing or
  // zero-sized texture divides by 1, which avoids a null access and a division by zero.
  const engine::Rect& region = sprite.Region();
  const auto& texture = sprite.Texture();
  const float width =
      texture != nullptr && texture->Width() > 0 ? static_cast<float>(texture->Width()) : 1.0f;
  const float height =
      texture != nullptr && texture->Height() > 0 ? static_cast<float>(texture->Height()) : 1.0f;
  return {region.x / width, region.y / height, region.width / width, region.height / height};
}

void AddTriangle(MeshBuilder& builder, const DecalBase& decal, const engine::Rect& rect,
                 const std::array<engine::Vector3, 3>& corners, bool face_up) {
  // The normal is taken before clipping, while there are exactly three corners; corner order
  // decides which way it points.
  const engine::Vector3 normal =
      engine::Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]).Normalized();
  const float angle = face_up ? engine::Vector3::Angle(engine::Vector3::kUp, normal)
                              : engine::Vector3::Angle(engine::Vector3::kForward, normal * -1.0f);
  // An angle equal to maxAngle is kept, so at the default of 90 a vertical wall still receives a
  // face-up decal.
  if (angle > decal.maxAngle) return;
  const std::vector<engine::Vector3> clipped =
      PolygonClippingUtils::Clip(std::vector<engine::Vector3>(corners.begin(), corners.end()));
  if (!clipped.empty()) builder.AddPolygon(clipped, normal, rect, face_up);
}

}  // namespace

MeshBuilder& DecalBuilder::Shared() {
  // One builder for the scene's decals; it is emptied at the end of each build.
  static MeshBuilder builder;
  return builder;
}

std::vector<engine::SceneObject*> DecalBuilder::BuildAndSetDirty(DecalBase& decal, bool face_up) {
  return Build(Shared(), decal, face_up);
}

std::vector<engine::SceneObject*> DecalBuilder::Build(MeshBuilder& builder, DecalBase& decal, bool face_up) {
  engine::SceneObject& object = decal.Owner();
  auto* filter = object.GetComponent<engine::MeshFilter>();
  if (filter == nullptr) filter = &object.AddComponent<engine::MeshFilter>();
  auto* renderer = object.GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr) renderer = &object.AddComponent<engine::MeshRenderer>();
  // This exit comes after the filter and renderer exist, so an earlier mesh and material are
  // cleared, and before the builder is touched, so nothing is left in it.
  if (decal.material == nullptr || decal.sprite == nullptr) {
    filter->SetSharedMesh(nullptr);
    renderer->SetSharedMaterials({});
    return {};
  }

  const engine::Rect rect = UvRect(*decal.sprite);
  const std::vector<engine::MeshFilter*> affected = DecalUtils::GetAffectedObjects(decal);
  const engine::Matrix4x4& world_to_decal = decal.GetTransform().WorldToLocalMatrix();
  for (engine::MeshFilter* target : affected) {
    const std::shared_ptr<engine::Mesh>& mesh = target->SharedMesh();
    if (mesh == nullptr) continue;
    // Read right to left: target local to world, then world to decal local.
    const engine::Matrix4x4 to_decal = world_to_decal * target->GetTransform().LocalToWorldMatrix();
    const std::vector<engine::Vector3>& vertices = mesh->Vertices();
    const std::vector<std::int32_t> triangles = mesh->Triangles();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
      std::array<engine::Vector3, 3> corners;
      bool valid = true;
      for (std::size_t k = 0; k < 3; ++k) {
        const auto index = static_cast<std::size_t>(triangles[i + k]);
        // The sign is tested on the signed value; one bad index drops the whole triangle, not the
        // mesh.
        if (triangles[i + k] < 0 || index >= vertices.size()) {
          valid = false;
          break;
        }
        corners[k] = to_decal.MultiplyPoint3x4(vertices[index]);
      }
      if (valid) AddTriangle(builder, decal, rect, corners, face_up);
    }
  }
  // The push must come before ToMesh, which writes out the vertices as they then stand.
  builder.Push(decal.pushDistance);
  // A mesh left from an earlier build is refilled in place rather than replaced.
  if (filter->SharedMesh() == nullptr) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName("DecalBase");
    filter->SetSharedMesh(std::move(mesh));
  }
  builder.ToMesh(*filter->SharedMesh());
  renderer->SetSharedMaterial(decal.material);

  // Every affected object is listed, even one without a mesh or with no triangle inside the box.
  std::vector<engine::SceneObject*> receivers;
  receivers.reserve(affected.size());
  for (engine::MeshFilter* target : affected) receivers.push_back(&target->Owner());
  return receivers;
}
