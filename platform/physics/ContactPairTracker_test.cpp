/*
 * Checks how the tracker turns the touching pairs of one step into enter, stay and exit events in
 * the next. Most tests feed pairs through Step and read the result back as text with Describe, so
 * an expected list fixes both the phases and their order. The removal tests also follow the exits
 * of a collider that leaves between steps, which come out either with the next step or through
 * TakeExitsOf. The last test calls Add directly, because Step passes no contacts or velocity.
 */
#include "platform/physics/ContactPairTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Colliders are only compared by address here; these stand in for them.
Collider* Fake(int n) {
  // Distinct numbers give distinct addresses, e.g. 2 becomes address 32. None may be dereferenced.
  return reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(n) * 16);
}

std::vector<std::string> Describe(ContactPairTracker& tracker) {
  std::vector<std::string> out;
  for (const ContactEvent& event : tracker.Events()) {
    // Events dropped by Remove stay in the span with live cleared, so readers must skip them.
    if (!event.live) continue;
    const char* phase = event.phase == ContactPhase::Enter  ? "enter"
                        : event.phase == ContactPhase::Stay ? "stay"
                                                            : "exit";
    // The key packs the lower serial into the high 32 bits and the higher into the low 32, so {2,
    // 1} prints as 1-2.
    out.push_back(std::string(phase) + " " + std::to_string(event.pair.key >> 32) + "-" +
                  std::to_string(event.pair.key & 0xffffffffu));
  }
  return out;
}

void Step(ContactPairTracker& tracker, const std::vector<std::pair<int, int>>& touching) {
  tracker.BeginStep();
  // The number doubles as the serial, which makes the printed keys predictable. Each pair is a
  // trigger pair.
  for (const auto& [a, b] : touching) tracker.Add(Fake(a), a, Fake(b), b, true, {}, {});
  tracker.EndStep();
}

TEST(ContactPairTrackerTest, EnterStayExitAcrossSteps) {
  ContactPairTracker tracker;
  Step(tracker, {{1, 2}});
  EXPECT_EQ(Describe(tracker), std::vector<std::string>({"enter 1-2"}));
  // Added the other way round, still the same pair.
  Step(tracker, {{2, 1}, {1, 3}});
  // Enters precede stays even where the key is larger, as 1-3 is here; keys order the events only
  // within one phase.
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
  // Takes the pending exit out of the tracker, so the empty step below does not report 3-4 a
  // second time.
  tracker.TakeExitsOf(Fake(4), released);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0].key, (std::uint64_t{3} << 32) | 4u);
  Step(tracker, {});
  EXPECT_TRUE(Describe(tracker).empty());
}

std::vector<std::string> Keys(const std::vector<ContactPair>& pairs) {
  std::vector<std::string> out;
  for (const ContactPair& pair : pairs)
    out.push_back(std::to_string(pair.key >> 32) + "-" + std::to_string(pair.key & 0xffffffffu));
  return out;
}

// Five colliders all touching each other, taken out one after another with reads of the
// touching set between: each pair ends exactly once, in pair order, and only the pairs of
// colliders still there go on.
TEST(ContactPairTrackerTest, OverlappingCollidersLeaveWithEachPairEndingOnce) {
  ContactPairTracker tracker;
  std::vector<std::pair<int, int>> all;
  // Yields 4+3+2+1 = 10 pairs, each added with its higher serial first.
  for (int a = 1; a <= 5; ++a)
    for (int b = a + 1; b <= 5; ++b) all.push_back({b, a});
  Step(tracker, all);
  tracker.Remove(Fake(2));
  EXPECT_EQ(Describe(tracker), std::vector<std::string>({"enter 1-3", "enter 1-4", "enter 1-5", "enter 3-4",
                                                         "enter 3-5", "enter 4-5"}));
  // Collider 2 was in four of the ten pairs, which leaves 6; removing 4 then ends 1-4, 3-4 and
  // 4-5, which leaves 3.
  EXPECT_EQ(tracker.Touching().size(), 6u);
  tracker.Remove(Fake(4));
  tracker.Remove(Fake(4));  // twice: nothing more
  EXPECT_EQ(tracker.Touching().size(), 3u);
  std::vector<ContactPair> released;
  tracker.TakeExitsOf(Fake(2), released);
  // 2-4 ended when 2 left, so the later removal of 4 must not end it again.
  EXPECT_EQ(Keys(released), std::vector<std::string>({"1-2", "2-3", "2-4", "2-5"}));
  tracker.TakeExitsOf(Fake(2), released);
  // The second call finds nothing left to take and leaves the earlier entries in the vector.
  EXPECT_EQ(released.size(), 4u);
  Step(tracker, {{1, 3}, {3, 5}, {1, 5}});
  EXPECT_EQ(Describe(tracker), std::vector<std::string>(
                                   {"exit 1-4", "exit 3-4", "exit 4-5", "stay 1-3", "stay 1-5", "stay 3-5"}));
  tracker.Remove(Fake(3));
  Step(tracker, {{1, 5}});
  EXPECT_EQ(Describe(tracker), std::vector<std::string>({"exit 1-3", "exit 3-5", "stay 1-5"}));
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
  // Serial 2 is below 5, so 2 becomes side a: normal, velocity and collider roles are all turned
  // round.
  const ContactPoint& stored = tracker.Contacts()[pair.first_contact];
  EXPECT_EQ(stored.normal, Vector3(0, -1, 0));
  EXPECT_EQ(stored.this_collider, Fake(2));
}

}  // namespace
}  // namespace engine
