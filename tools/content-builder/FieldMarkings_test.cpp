/*
 * Paints two fixed triggers, an L-shaped polyline and a line across a ramp, from small JSON texts
 * and checks where the strips end up. Paint runs the whole path from parsing to Finish, so a test
 * sees both the strips and whether the source was accepted. Expected numbers follow from the
 * geometry of Line and Ramp, so changing those helpers means working them out again.
 */
#include "tools/content-builder/FieldMarkings.h"

#include <gtest/gtest.h>

#include "platform/math/Quaternion.h"

namespace {

using engine::Vector3;

std::shared_ptr<TriggerData> Line(std::int32_t id, std::vector<Vector3> points) {
  auto trigger = std::make_shared<TriggerData>();
  trigger->instance_id = id;
  trigger->points = std::move(points);
  return trigger;
}

/// A 1 m block tilted 5.71 degrees nose up (a 10 % ramp), its top through (0, 0.5, 0).
std::shared_ptr<PersistentEntity> Ramp() {
  auto ramp = std::make_shared<PersistentEntity>();
  ramp->instanceId = 60;
  ramp->transform = LocalTransform({}, {-5.7106f, 0.0f, 0.0f}, {6, 1, 15});
  const Vector3 normal = engine::Quaternion::Euler(ramp->transform.rotation) * Vector3::kUp;
  // Does the reverse of what the painting code does to find the top: half the 1 m height back
  // along the normal puts the centre below (0, 0.5, 0).
  ramp->transform.position = Vector3(0.0f, 0.5f, 0.0f) - normal * 0.5f;
  return ramp;
}

std::vector<std::shared_ptr<PersistentEntity>> Paint(const std::string& json, bool& ok) {
  SourceObject source(engine::Json::parse(json), "case");
  const std::vector<std::shared_ptr<TriggerData>> triggers = {Line(7, {{0, 0, 0}, {0, 0, 4}, {3, 0, 4}}),
                                                              Line(8, {{-1, 0, 2}, {1, 0, 2}})};
  auto lines = FieldMarkings::Lines(source.Objects("markings"), triggers, {Ramp()});
  // Must follow Lines, which reads the markings' members; before that they would count as unknown.
  ok = source.Finish();
  return lines;
}

TEST(FieldMarkings, StripsFollowEachSegmentOnTheGroundOrTheRamp) {
  bool ok = false;
  const auto lines = Paint(R"({"markings": [{"trigger": 7}, {"trigger": 8, "width": 0.4, "on": 60}]})", ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(lines.size(), 3u);
  // A polyline's segments, each a strip of its own, long enough to close the corner.
  EXPECT_EQ(lines[0]->instanceId, 700);
  EXPECT_EQ(lines[1]->instanceId, 701);
  EXPECT_EQ(lines[0]->prefabId, FieldMarkings::kLineAsset);
  // Halfway between z = 0 and z = 4; the length below is those 4 m plus the default width of 0.15.
  EXPECT_NEAR(lines[0]->transform.position.z, 2.0f, 1e-4f);
  EXPECT_NEAR(lines[0]->transform.scale.z, 4.15f, 1e-4f);
  EXPECT_NEAR(lines[0]->transform.scale.x, 0.15f, 1e-6f);
  // Turns the strip's local z axis into the field, which shows the direction without depending on
  // how the Euler angles are expressed.
  const Vector3 across = engine::Quaternion::Euler(lines[1]->transform.rotation) * Vector3(0, 0, 1);
  EXPECT_NEAR(across.x, 1.0f, 1e-4f) << "the second segment runs along +x";
  // Across the ramp 2 m up from its centre: 0.2 m higher, tilted with it.
  EXPECT_NEAR(lines[2]->transform.position.y, 0.7f, 1e-3f);
  const Vector3 up = engine::Quaternion::Euler(lines[2]->transform.rotation) * Vector3::kUp;
  // The sine of 5.71 degrees is 0.0995, and the ramp's normal leans towards -z.
  EXPECT_NEAR(up.z, -0.0995f, 1e-3f);
  EXPECT_NEAR(lines[2]->transform.scale.x, 0.4f, 1e-6f);
}

TEST(FieldMarkings, UnknownTriggersBlocksAndWidthsFail) {
  // A missing trigger, a missing block, a zero width, and a member that nothing reads.
  for (const char* json :
       {R"({"markings": [{"trigger": 9}]})", R"({"markings": [{"trigger": 7, "on": 61}]})",
        R"({"markings": [{"trigger": 7, "width": 0}]})", R"({"markings": [{"trigger": 7, "colour": 1}]})"}) {
    // Starts as true, so the failure has to come from Paint.
    bool ok = true;
    static_cast<void>(Paint(json, ok));
    EXPECT_FALSE(ok) << json;
  }
}

}  // namespace
