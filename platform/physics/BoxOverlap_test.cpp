/*
 * Checks BoxOverlap::Classify in two ways: against a short table of hand-placed boxes, and against
 * Bullet on 20000 pseudo-random pairs. BulletTouches supplies the reference by running Bullet's
 * own algorithm on one pair and looking for a contact at or below zero distance. Unsure verdicts
 * are skipped in the random comparison, so the decided pairs are counted to show that Classify
 * does not pass by declining to answer. The random sequence starts from a fixed state, so a run
 * can be repeated.
 */
#include "platform/physics/BoxOverlap.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace engine {
namespace {

// Bullet's own answer, asked as the query world asks it for a trigger pair.
bool BulletTouches(btCollisionDispatcher& dispatcher, const btTransform& pose_a, const btVector3& half_a,
                   const btTransform& pose_b, const btVector3& half_b) {
  btBoxShape shape_a(half_a);
  btBoxShape shape_b(half_b);
  btCollisionObject a;
  btCollisionObject b;
  a.setCollisionShape(&shape_a);
  b.setCollisionShape(&shape_b);
  a.setWorldTransform(pose_a);
  b.setWorldTransform(pose_b);
  const btCollisionObjectWrapper wrap_a(nullptr, &shape_a, &a, pose_a, -1, -1);
  const btCollisionObjectWrapper wrap_b(nullptr, &shape_b, &b, pose_b, -1, -1);
  btCollisionAlgorithm* algorithm =
      dispatcher.findAlgorithm(&wrap_a, &wrap_b, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  btManifoldResult result(&wrap_a, &wrap_b);
  algorithm->processCollision(&wrap_a, &wrap_b, btDispatcherInfo(), &result);
  btManifoldArray manifolds;
  algorithm->getAllContactManifolds(manifolds);
  bool touching = false;
  for (int m = 0; m < manifolds.size(); ++m) {
    // Bullet also keeps contacts with a small positive distance, for shapes that are close but
    // still apart, so a contact point alone does not mean touching.
    for (int p = 0; p < manifolds[m]->getNumContacts(); ++p)
      touching = touching || manifolds[m]->getContactPoint(p).getDistance() <= 0.0f;
  }
  // The dispatcher supplied the memory, so the destructor is run by hand before that memory is
  // handed back. The contacts are read first because the destructor gives up the manifold.
  algorithm->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(algorithm);
  return touching;
}

using Verdict = BoxOverlap::Verdict;

TEST(BoxOverlapTest, ClearCasesAreDecidedAndContactIsLeftToBullet) {
  const btVector3 unit(1.0f, 1.0f, 1.0f);
  const btTransform origin = btTransform::getIdentity();
  const auto at = [](float x, float y, float z) {
    return btTransform(btQuaternion::getIdentity(), {x, y, z});
  };
  // Turned 0.7 rad about y, the box reaches cos 0.7 + sin 0.7 = 1.41 along x, so its corner comes
  // to 2.2 - 1.41 = 0.79, inside the face at 1. Unturned, it would leave a gap of 0.2.
  const btTransform turned(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), 0.7f), btVector3(2.2f, 0.0f, 0.0f));
  struct Case {
    btTransform pose_b;
    Verdict expected;
  };
  const Case cases[] = {
      {at(0.05f, 0.0f, 0.0f), Verdict::Overlapping},  // stacked in one place
      {at(1.5f, 1.5f, 0.0f), Verdict::Overlapping},   // corners overlapping
      {at(2.5f, 0.0f, 0.0f), Verdict::Apart},         // a gap between faces
      {at(2.0f, 0.0f, 0.0f), Verdict::Unsure},        // faces just touching
      {at(2.0f, 2.0f, 2.0f), Verdict::Unsure},        // corners just touching
      {turned, Verdict::Overlapping},                 // a turned corner reaching in
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxOverlap::Classify(origin, unit, c.pose_b, unit), c.expected) << c.pose_b.getOrigin().x();
  }
}

TEST(BoxOverlapTest, AgreesWithBulletWheneverItDecides) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  // The state must not be zero, or the shifts and xors would keep it zero. The top 24 bits (64 -
  // 40) fit a float exactly and give a fraction from 0 to just below 1.
  const auto between = [&state](float low, float high) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return low + (high - low) * static_cast<float>(state >> 40) / static_cast<float>(1u << 24);
  };
  int decided = 0;
  constexpr int kPairs = 20000;
  for (int n = 0; n < kPairs; ++n) {
    // Near the origin and far from it, where the rounding of positions grows.
    const float far = n % 2 == 0 ? 0.0f : 1500.0f;
    const auto pose = [&] {
      // With w at least 0.1 the length cannot be zero, so normalized() is well defined.
      const btQuaternion rotation(between(-1.0f, 1.0f), between(-1.0f, 1.0f), between(-1.0f, 1.0f),
                                  between(0.1f, 1.0f));
      const btVector3 place(far + between(-3.0f, 3.0f), between(-3.0f, 3.0f), between(-3.0f, 3.0f));
      return btTransform(rotation.normalized(), place);
    };
    const auto half = [&] {
      return btVector3(between(0.1f, 2.5f), between(0.1f, 2.5f), between(0.1f, 2.5f));
    };
    const btTransform pose_a = pose();
    const btTransform pose_b = pose();
    const btVector3 half_a = half();
    const btVector3 half_b = half();
    const Verdict verdict = BoxOverlap::Classify(pose_a, half_a, pose_b, half_b);
    if (verdict == Verdict::Unsure) continue;
    ++decided;
    ASSERT_EQ(verdict == Verdict::Overlapping, BulletTouches(dispatcher, pose_a, half_a, pose_b, half_b))
        << "pair " << n;
  }
  // Left to Bullet are the pairs near contact, and those only an edge axis keeps apart.
  EXPECT_GT(decided, kPairs * 3 / 4);
}

}  // namespace
}  // namespace engine
