/*
 * Checks the small stored value types against their engine counterparts. Conversions, defaults and
 * equality are tested on plain values. A stream built by hand then shows that members are matched
 * by name, and a parent with a child shows that a placement is captured in local space.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "persistence/serialization/BinarySerializer.h"
#include "persistence/serialization/ExposedParent.h"
#include "persistence/serialization/FloatRange.h"
#include "persistence/serialization/IntPair.h"
#include "persistence/serialization/LocalTransform.h"
#include "persistence/serialization/PersistentColor.h"
#include "persistence/serialization/PersistentVector2.h"
#include "persistence/serialization/StreamBuilder_test.h"
#include "persistence/serialization/TilingValue.h"
#include "persistence/serialization/UVParam.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace {

TEST(PersistentColor, IgnoresTheSerializedFlagInColourEqualityAndHash) {
  const PersistentColor plain{false, 1, 0, 0, 1};
  const PersistentColor flagged{true, 1, 0, 0, 1};
  EXPECT_EQ(plain.ToColor(), flagged.ToColor());
  EXPECT_EQ(plain.ToColor(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(plain, flagged);
  EXPECT_EQ(std::hash<PersistentColor>{}(plain), std::hash<PersistentColor>{}(flagged));
  // Three values go in and two stay: `plain` and `flagged` count as one key, while the third
  // differs in alpha.
  const std::unordered_set<PersistentColor> set{plain, flagged, {false, 1, 0, 0, 0.5f}};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_NE(plain, (PersistentColor{false, 1, 0, 0, 0.5f}));
}

TEST(PersistentValues, ConvertToAndFromEngineValues) {
  // The x component becomes the offset and y the tiling. Unequal numbers here and below make a
  // swap of the two show.
  const UVParam uv = UVParam::FromVector2({0.25f, 2});
  EXPECT_EQ(uv.offset, 0.25f);
  EXPECT_EQ(uv.tiling, 2.0f);
  EXPECT_EQ(PersistentVector2::FromVector2({3, -4}).ToVector2(), engine::Vector2(3, -4));
  EXPECT_EQ((FloatRange{1, 2}).ToVector2(), engine::Vector2(1, 2));
  EXPECT_EQ((TilingValue{5, 6}).ToVector2(), engine::Vector2(5, 6));
  const IntPair pair(3, 9);
  EXPECT_EQ(pair.i1, 3);
  EXPECT_EQ(pair.i2, 9);
  EXPECT_NE((LocalTransform{{1, 2, 3}, {}, {}}), LocalTransform{});
  EXPECT_EQ(ExposedParent{}.Tag, "Default");
}

TEST(PersistentValues, AStoredIntPairReadsBackByItsMemberNames) {
  using B = NrbfBinaryType;
  using P = NrbfPrimitiveType;
  StreamBuilder stream;
  // The members are stored in the reverse of the constructor's order: i2 is -8 and i1 is 12.
  // Matching by name gives (12, -8), whereas matching by position would give (-8, 12).
  stream.Header()
      .Library(2, kSceneEditorLibrary)
      .Class(1, "DataType.IntPair", {{"i2", B::kPrimitive, P::kInt32}, {"i1", B::kPrimitive, P::kInt32}}, 2)
      .I32(-8)
      .I32(12)
      .End();
  const auto read = BinarySerializer::DeserializeFromBytes<IntPair>(stream.Bytes());
  ASSERT_TRUE(read.HasValue());
  EXPECT_EQ(read.Get(), IntPair(12, -8));
  // The way back out must produce bytes that the reader accepts, whatever member order the writer
  // picks.
  const auto written = BinarySerializer::SerializeToBytes<IntPair>(IntPair(12, -8));
  ASSERT_TRUE(written);
  EXPECT_EQ(BinarySerializer::DeserializeFromBytes<IntPair>(*written).Get(), IntPair(12, -8));
}

TEST(PersistentValues, LocalTransformTakesTheObjectsLocalPlacement) {
  engine::World world;
  engine::SceneObject& parent = engine::SceneObject::Create("Parent");
  // The parent's offset, turn and scale all differ from the identity, so a world-space reading of
  // the child would miss the expected numbers.
  parent.GetTransform().SetLocalPosition({10, 0, -5});
  parent.GetTransform().SetLocalEulerAngles({0, 30, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  engine::Transform& child = engine::SceneObject::Create("Child", parent.GetTransform()).GetTransform();
  child.SetLocalPosition({1, 2, 3});
  child.SetLocalEulerAngles({0, -90, 0});
  child.SetLocalScale({1, 1, 0.5f});

  // The parent's placement must not leak in, and angles read back in [0, 360).
  const LocalTransform placement(child);
  EXPECT_EQ(placement.position, engine::Vector3(1, 2, 3));
  EXPECT_NEAR(placement.rotation.x, 0.0f, 1e-3f);
  // The angle set as -90 reads back as -90 + 360 = 270. Angles are compared with a tolerance,
  // position and scale exactly.
  EXPECT_NEAR(placement.rotation.y, 270.0f, 1e-3f);
  EXPECT_NEAR(placement.rotation.z, 0.0f, 1e-3f);
  EXPECT_EQ(placement.scale, engine::Vector3(1, 1, 0.5f));
}

}  // namespace
