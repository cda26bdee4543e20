#pragma once

#include <memory>
#include <span>

#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"
#include "scene/TriggerSegment.h"

/// Builds the ribbon mesh of a polyline band: one closed box of eight vertices and twelve
/// triangles per segment, in the polyline's world coordinates.
class TriggerMeshBuilder {
 public:
  /// Null for fewer than two points. The mesh is marked not to be saved with the scene. A
  /// width of 0 (or an unknown side) collapses each box onto its segment's vertical plane;
  /// a height of 0 makes it flat.
  [[nodiscard]] static std::shared_ptr<engine::Mesh> BuildMesh(std::span<const engine::Vector3> points,
                                                               float width, float height, SegmentSide side);
};
