/*
 * Measures a placed object through its renderers, draws random ids and projects points onto lines.
 * The bounds calculation turns the live transform for a moment, walks the hierarchy while it is
 * turned and then puts the rotation back; the other two helpers touch no scene state.
 */
#include "persistence/entities/RuntimeUtility.h"

#include <array>
#include <cmath>
#include <random>

#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Renderer.h"

using engine::Bounds;
using engine::Transform;
using engine::Vector3;

namespace {

void EncloseRenderers(const engine::SceneObject& object, Bounds& bounds) {
  for (const engine::Renderer* renderer : object.GetComponents<engine::Renderer>()) {
    bounds.Encapsulate(renderer->WorldBounds());
  }
}

// An inactive child is skipped together with its whole subtree, even if objects below it are
// active themselves. The root's own active state is not checked.
void EncloseActiveDescendants(const Transform& parent, Bounds& bounds) {
  for (const Transform* child : parent.Children()) {
    const engine::SceneObject& object = child->Owner();
    if (!object.IsAlive() || !object.ActiveSelf()) continue;
    EncloseRenderers(object, bounds);
    EncloseActiveDescendants(*child, bounds);
  }
}

float Unscaled(float size, float scale) {
  return scale != 0.0f && std::isfinite(scale) ? size / scale : size;
}

}  // namespace

Bounds RuntimeUtility::CalculateLocalBounds(Transform& t, bool unscale) {
  const engine::Quaternion rotation = t.Rotation();
  // World bounds are axis-aligned, so measuring a rotated object would give a box swollen by the
  // rotation. The saved rotation must be restored before returning.
  t.SetRotation(engine::Quaternion::kIdentity);
  const Vector3 position = t.Position();
  // Starts as a zero-size box at the object's position, so an object without renderers yields an
  // empty box centred on zero.
  Bounds bounds(position, Vector3::kZero);
  EncloseRenderers(t.Owner(), bounds);
  EncloseActiveDescendants(t, bounds);
  bounds.center -= position;
  if (unscale) {
    const Vector3 scale = t.LocalScale();
    const Vector3 size = bounds.Size();
    bounds.SetSize({Unscaled(size.x, scale.x), Unscaled(size.y, scale.y), Unscaled(size.z, scale.z)});
  }
  t.SetRotation(rotation);
  return bounds;
}

std::int32_t RuntimeUtility::GuidToInt32() {
  static std::random_device device;
  std::array<std::uint8_t, 4> bytes{};
  const std::uint32_t random = device();
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(random >> (8 * i));
  const std::uint32_t value = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                              (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
  return static_cast<std::int32_t>(value);
}

float RuntimeUtility::DisPoint2Line(const Vector3& point, const Vector3& line_point1,
                                    const Vector3& line_point2, Vector3& proj_point, bool strict_pos_mode) {
  const Vector3 along = line_point2 - line_point1;
  const float squared = Vector3::Dot(along, along);
  // Coinciding points give no direction to divide by; the plain distance is returned here, height
  // difference included.
  if (squared < 1e-10f) {
    proj_point = line_point1;
    return Vector3::Distance(point, line_point1);
  }
  const float length = std::sqrt(squared);
  const Vector3 direction = along / length;
  const float t = Vector3::Dot(point - line_point1, direction);
  const Vector3 projection = line_point1 + direction * t;
  proj_point = projection;
  // Takes its height from the unclamped projection. For the line (0,0,0) to (10,0,0) and the point
  // (12,5,3), t is 12 and the level point (12,0,3): the distance is 3, or about 3.61 in strict
  // mode, where the projection becomes (10,0,0).
  const Vector3 level_point(point.x, projection.y, point.z);
  if (strict_pos_mode) {
    if (t <= 0.0f) proj_point = line_point1;
    if (t >= length) proj_point = line_point2;
  }
  return Vector3::Distance(level_point, proj_point);
}
