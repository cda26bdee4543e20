#include "platform/physics/ContactPairTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Colliders are only compared by address here; these stand in for them.
Collider* Fake(int n) {
  return reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(n) * 16);
}

std::vector<std::string> Describe(ContactPairTracker& tracker) {
  std::vector<std::string> out;
  for (const ContactEvent& event : tracker.Events()) {
    if (!event.live) continue;
    const char* phase = event.phase == ContactPhase::Enter  ? "enter"
                        : event.phase == ContactPhase::Stay ? "stay"
                                                            : "exit";
    out.push_back(std::string(phase) + " " + std::to_string(event.pair.key >> 32) + "-" +
                  std::to_string(event.pair.key & 0xffffffffu));
  }
  return out;
}

void Step(ContactPairTracker& tracker, const std::vector<std::pair<int, int>>& touching) {
  tracker.BeginStep();
  for (const auto& [a, b] : touching) tracker.Add(Fake(a), a, Fake(b), b, true, {}, {});
  tracker.EndStep();
}

TEST(ContactPairTrackerTest, EnterStayExitAcrossSteps) {
  ContactPairTracker tracker;
  Step(tracker, {{1, 2}});
  EXPECT_EQ(Describe(tracker), std::vector<std::string>({"enter 1-2"}));
  // Added the other way round, still the same pair.
  Step(tracker, {{2, 1}, {1, 3}});
  EXPECT_EQ(Describe(tracker), std::vector<std::string>({"enter 1-3", "stay 1-2"}));
  // Exits come first, so a contact moving on to the next region ends up inside it.
  Step(tracker, {{1, 3}, {1, 4}});
  EXPECT_EQ(Describe(tracker), std::vector<std::string>({"exit 1-2", "enter 1-4", "stay 1-3"}));
  Step(tracker, {});
  EXPECT_EQ(Describe(tracker), std::vector<std::string>({"exit 1-3", "exit 1-4"}));
  EXPECT_TRUE(tracker.Touching().empty());
}

TEST(ContactPairTrackerTest, RemovedColliderExitsAfterTheNextStepOrOnRelease) {
  ContactPairTracker tracker;
  Step(tracker, {{1, 2}, {3, 4}});
  tracker.Remove(Fake(2));
  // Undelivered events naming it are dropped at once.
  EXPECT_EQ(Describe(tracker), std::vector<std::string>({"enter 3-4"}));
  Step(tracker, {{3, 4}});
  EXPECT_EQ(Describe(tracker), std::vector<std::string>({"exit 1-2", "stay 3-4"}));

  tracker.Remove(Fake(4));
  std::vector<ContactPair> released;
  tracker.TakeExitsOf(Fake(4), released);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0].key, (std::uint64_t{3} << 32) | 4u);
  Step(tracker, {});
  EXPECT_TRUE(Describe(tracker).empty());
}

TEST(ContactPairTrackerTest, ContactsAreFlippedWhenThePairIsStoredReversed) {
  ContactPairTracker tracker;
  ContactPoint seen_from_5;
  seen_from_5.normal = {0, 1, 0};
  seen_from_5.this_collider = Fake(5);
  seen_from_5.other_collider = Fake(2);
  const std::vector<ContactPoint> contacts = {seen_from_5};
  tracker.BeginStep();
  tracker.Add(Fake(5), 5, Fake(2), 2, false, {0, 3, 0}, contacts);
  tracker.EndStep();
  const ContactPair& pair = tracker.Events()[0].pair;
  EXPECT_EQ(pair.a, Fake(2));
  EXPECT_EQ(pair.relative_velocity, Vector3(0, -3, 0));
  const ContactPoint& stored = tracker.Contacts()[pair.first_contact];
  EXPECT_EQ(stored.normal, Vector3(0, -1, 0));
  EXPECT_EQ(stored.this_collider, Fake(2));
}

}  // namespace
}  // namespace engine
