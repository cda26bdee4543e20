#include "platform/render/Terrain.h"

#include "platform/core/Transform.h"

namespace engine {

Vector3 Terrain::GetPosition() const {
  return GetTransform().Position();
}

float Terrain::SampleHeight(const Vector3& world_position) const {
  if (data_ == nullptr) return 0.0f;
  const Vector3 local = world_position - GetPosition();
  const Vector3& size = data_->Size();
  // A flat (zero-size) axis has one sample across it; read its first edge.
  const float u = size.x > 0.0f ? local.x / size.x : 0.0f;
  const float v = size.z > 0.0f ? local.z / size.z : 0.0f;
  return data_->GetInterpolatedHeight(u, v);
}

}  // namespace engine
