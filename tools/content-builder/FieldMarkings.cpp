/*
 * Turns marking descriptions into placed strips by joining the points of an existing trigger.
 * Lines looks up the trigger and, if one is named, the block to paint on, lifts the points onto
 * that block's top plane and makes one strip per segment. Problems are recorded on the marking and
 * the loop goes on, so one run can report several. The returned strips are therefore fit for use
 * only once the caller's source has finished without failure.
 */
#include "tools/content-builder/FieldMarkings.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/math/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

/// The top face of a block centred on its origin: a point on it and its normal.
struct Surface {
  Vector3 point;
  Vector3 normal = Vector3::kUp;

  // Solves the plane equation for the height above x and z; the height of the given point is
  // ignored. On a 10 % ramp with normal (0, 0.995, -0.0995) through (0, 0.5, 0), z = 2 gives rise
  // = -0.2 and so y = 0.7. It needs a normal.y other than 0.
  [[nodiscard]] Vector3 Lift(const Vector3& ground) const {
    const float rise = (normal.x * (ground.x - point.x) + normal.z * (ground.z - point.z)) / normal.y;
    return {ground.x, point.y - rise, ground.z};
  }
};

Surface TopOf(const PersistentEntity& block) {
  const Quaternion rotation = Quaternion::Euler(block.transform.rotation);
  const Vector3 normal = rotation * Vector3::kUp;
  // The position is the block's centre, so the top lies half the height away along the tilted
  // normal, not straight up.
  return {block.transform.position + normal * (0.5f * block.transform.scale.y), normal};
}

// Gives nullptr when no trigger has the id. The pointer belongs to the list and is valid as long
// as the list keeps the trigger.
const TriggerData* FindTrigger(const std::vector<std::shared_ptr<TriggerData>>& triggers, std::int32_t id) {
  const auto found =
      std::ranges::find_if(triggers, [id](const auto& trigger) { return trigger->instance_id == id; });
  return found == triggers.end() ? nullptr : found->get();
}

const PersistentEntity* FindEntity(const std::vector<std::shared_ptr<PersistentEntity>>& entities,
                                   std::int32_t id) {
  const auto found =
      std::ranges::find_if(entities, [id](const auto& entity) { return entity->instanceId == id; });
  return found == entities.end() ? nullptr : found->get();
}

/// One strip from a to b, longer by its width so that the strips of a polyline close at corners.
std::shared_ptr<PersistentEntity> Strip(std::int32_t id, const Vector3& a, const Vector3& b, float width,
                                        const Vector3& normal) {
  auto entity = std::make_shared<PersistentEntity>();
  entity->instanceId = id;
  entity->prefabId = FieldMarkings::kLineAsset;
  entity->visible = true;
  entity->name = "Line" + std::to_string(id);
  const Vector3 along = b - a;
  // Centred between the ends, local z along the segment and local y along the surface normal. The
  // extra width adds half a width at each end: 4 m at width 0.15 becomes 4.15 m. The ends must
  // differ, or there is no direction to look along.
  entity->transform = LocalTransform((a + b) * 0.5f, Quaternion::LookRotation(along, normal).EulerAngles(),
                                     {width, 1.0f, along.Magnitude() + width});
  entity->color = {1.0f, 1.0f, 1.0f, 1.0f};
  entity->uvs_prefer.scalings = std::vector<PersistentVector2>{};
  entity->uvs_prefer.offsets = std::vector<PersistentVector2>{};
  return entity;
}

}  // namespace

std::vector<std::shared_ptr<PersistentEntity>> FieldMarkings::Lines(
    std::vector<SourceObject> markings, const std::vector<std::shared_ptr<TriggerData>>& triggers,
    const std::vector<std::shared_ptr<PersistentEntity>>& entities) {
  std::vector<std::shared_ptr<PersistentEntity>> lines;
  for (SourceObject& marking : markings) {
    const std::int32_t trigger_id = marking.Int("trigger");
    const float width = marking.Float("width", kDefaultWidth);
    // Without "on" the normal stays straight up, so the rise is 0 and the paint lies level.
    Surface surface;
    if (marking.Has("on")) {
      const PersistentEntity* block = FindEntity(entities, marking.Int("on"));
      if (block == nullptr) {
        marking.Fail("no placed block " + std::to_string(marking.Int("on")) + " to paint on");
        continue;
      }
      surface = TopOf(*block);
    }
    const TriggerData* trigger = FindTrigger(triggers, trigger_id);
    if (trigger == nullptr || !trigger->points) {
      marking.Fail("no trigger " + std::to_string(trigger_id) + " to paint");
      continue;
    }
    // Recorded without leaving the loop: the strips are still made, but the source's Finish then
    // fails.
    if (width <= 0.0f || width > 1.0f) marking.Fail("a line is wider than 0 and at most 1 m");
    const std::vector<Vector3>& points = *trigger->points;
    // Written as i + 1 < size because size - 1 would wrap around for an empty list. No points or a
    // single one give no strip.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const Vector3 a = surface.Lift(points[i]);
      const Vector3 b = surface.Lift(points[i + 1]);
      // Points closer than 1 mm have no usable direction. The segment is skipped but still counts,
      // so the ids of later strips do not shift.
      if ((b - a).Magnitude() < 1e-3f) continue;
      // Trigger 7 gives 700, 701 and so on; up to 100 segments stay clear of the next trigger's
      // numbers.
      lines.push_back(Strip(trigger_id * 100 + static_cast<std::int32_t>(i), a, b, width, surface.normal));
    }
  }
  return lines;
}
