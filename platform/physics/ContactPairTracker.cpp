/*
 * Diffs the sorted touching pairs of two consecutive steps to produce contact events. A step runs
 * BeginStep, then Add for each pair, then EndStep, which merges current_ against previous_ and
 * swaps them. Remove marks pairs gone and queues their exits, which the next EndStep emits unless
 * TakeExitsOf has handed them out first. The collider indexes store positions in the vectors, so
 * whatever moves or refills a vector must also invalidate its index.
 */
#include "platform/physics/ContactPairTracker.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// A lambda rather than a function pointer, so that the sort of millions of pairs inlines it.
constexpr auto kBefore = [](const ContactPair& left, const ContactPair& right) {
  // With trigger as tie-break, a pair that switches between trigger and solid compares as two
  // different pairs: the old one exits and the new one enters.
  return left.key != right.key ? left.key < right.key : left.trigger < right.trigger;
};

}  // namespace

void ContactPairTracker::BeginStep() {
  current_.clear();
  contacts_.clear();
}

void ContactPairTracker::Add(Collider* a, std::uint32_t serial_a, Collider* b, std::uint32_t serial_b,
                             bool trigger, const Vector3& relative_velocity_b_minus_a,
                             std::span<const ContactPoint> contacts_from_a) {
  const bool swapped = serial_b < serial_a;
  ContactPair pair;
  pair.a = swapped ? b : a;
  pair.b = swapped ? a : b;
  // The lower serial fills the high half, so serials 7 and 3 give (3 << 32) | 7 in either argument
  // order, and sorting goes by lower serial, then higher.
  pair.key =
      swapped ? (std::uint64_t{serial_b} << 32) | serial_a : (std::uint64_t{serial_a} << 32) | serial_b;
  pair.trigger = trigger;
  pair.relative_velocity = swapped ? -relative_velocity_b_minus_a : relative_velocity_b_minus_a;
  pair.first_contact = static_cast<std::uint32_t>(contacts_.size());
  pair.contact_count = static_cast<std::uint32_t>(contacts_from_a.size());
  for (ContactPoint contact : contacts_from_a) {
    if (swapped) {
      contact.normal = -contact.normal;
      std::swap(contact.this_collider, contact.other_collider);
    }
    contacts_.push_back(contact);
  }
  current_.push_back(pair);
}

void ContactPairTracker::EndStep() {
  std::sort(current_.begin(), current_.end(), kBefore);
  // Pairs marked gone already have a queued exit; left in previous_, the merge below would end
  // them a second time.
  CompactTouching();
  events_.clear();
  for (std::size_t i = 0; i < pending_exits_.size(); ++i) {
    if (!exit_taken_[i]) events_.push_back({ContactPhase::Exit, pending_exits_[i]});
  }
  pending_exits_.clear();
  exit_taken_.clear();
  exits_taken_count_ = 0;
  exits_noted_ = 0;
  exits_of_.Clear();
  touching_indexed_ = false;
  events_indexed_ = false;

  // Three merge passes over the two sorted sets keep the groups in order without a sort
  // of the events (which could allocate).
  for (const ContactPhase phase : {ContactPhase::Exit, ContactPhase::Enter, ContactPhase::Stay}) {
    auto old_pair = previous_.begin();
    auto new_pair = current_.begin();
    // With previous {1, 2} and current {2, 3}, the passes emit exit 1, then enter 3, then stay 2.
    while (old_pair != previous_.end() || new_pair != current_.end()) {
      if (new_pair == current_.end() || (old_pair != previous_.end() && kBefore(*old_pair, *new_pair))) {
        if (phase == ContactPhase::Exit) {
          ContactPair ended = *old_pair;
          // The old range pointed into contacts_, which BeginStep has since cleared for the new
          // step.
          ended.contact_count = 0;
          events_.push_back({ContactPhase::Exit, ended});
        }
        ++old_pair;
      } else if (old_pair == previous_.end() || kBefore(*new_pair, *old_pair)) {
        if (phase == ContactPhase::Enter) events_.push_back({ContactPhase::Enter, *new_pair});
        ++new_pair;
      } else {
        if (phase == ContactPhase::Stay) events_.push_back({ContactPhase::Stay, *new_pair});
        ++old_pair;
        ++new_pair;
      }
    }
  }
  std::swap(previous_, current_);
  // gone_count_ is already zero here, because CompactTouching ran before the merge.
  previous_gone_.assign(previous_.size(), false);
}

std::span<const ContactPair> ContactPairTracker::Touching() {
  CompactTouching();
  return previous_;
}

void ContactPairTracker::CompactTouching() {
  if (gone_count_ != 0) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < previous_.size(); ++i) {
      // kept never passes i, so the in-place copy overwrites no unread pair and preserves the
      // sorted order the merge relies on.
      if (!previous_gone_[i]) previous_[kept++] = previous_[i];
    }
    previous_.resize(kept);
    previous_gone_.assign(kept, false);
    gone_count_ = 0;
    // Positions in previous_ have moved.
    touching_indexed_ = false;
  }
}

void ContactPairTracker::IndexTouching() {
  if (touching_indexed_) return;
  touching_of_.Clear();
  for (std::size_t i = 0; i < previous_.size(); ++i) {
    if (!previous_gone_[i]) touching_of_.Note(previous_[i].a, previous_[i].b, static_cast<std::uint32_t>(i));
  }
  touching_indexed_ = true;
}

void ContactPairTracker::IndexEvents() {
  if (events_indexed_) return;
  events_of_.Clear();
  for (std::size_t i = 0; i < events_.size(); ++i) {
    if (events_[i].live) events_of_.Note(events_[i].pair.a, events_[i].pair.b, static_cast<std::uint32_t>(i));
  }
  events_indexed_ = true;
}

void ContactPairTracker::QueueExit(const ContactPair& pair) {
  ContactPair ended = pair;
  ended.contact_count = 0;
  pending_exits_.push_back(ended);
  exit_taken_.push_back(false);
}

void ContactPairTracker::Remove(const Collider* collider) {
  IndexEvents();
  events_of_.Take(collider, [this](std::uint32_t i) { events_[i].live = false; });
  IndexTouching();
  // In the order of previous_, as the exits were always queued.
  touching_of_.Take(collider, [this](std::uint32_t i) {
    // The pair may already have ended through its other collider; without this check its exit
    // would be queued twice.
    if (previous_gone_[i]) return;
    previous_gone_[i] = true;
    ++gone_count_;
    QueueExit(previous_[i]);
  });
}

void ContactPairTracker::TakeExitsOf(const Collider* collider, std::vector<ContactPair>& out) {
  if (exits_taken_count_ == pending_exits_.size()) return;
  // Indexed as they are first looked for: most exits are delivered with the next step.
  for (; exits_noted_ < pending_exits_.size(); ++exits_noted_) {
    const ContactPair& pair = pending_exits_[exits_noted_];
    exits_of_.Note(pair.a, pair.b, static_cast<std::uint32_t>(exits_noted_));
  }
  exits_of_.Take(collider, [this, &out](std::uint32_t i) {
    if (exit_taken_[i]) return;
    // Marked rather than erased, so positions held in exits_of_ stay valid; EndStep skips the
    // marked ones.
    exit_taken_[i] = true;
    ++exits_taken_count_;
    out.push_back(pending_exits_[i]);
  });
}

void ContactPairTracker::ForgetEvents() {
  // previous_ stays untouched, so a later Remove still queues exits for touching pairs and merely
  // indexes an empty event list.
  events_.clear();
  events_of_.Clear();
  events_indexed_ = false;
}

void ContactPairTracker::Clear() {
  current_.clear();
  previous_.clear();
  pending_exits_.clear();
  contacts_.clear();
  events_.clear();
  previous_gone_.clear();
  exit_taken_.clear();
  gone_count_ = 0;
  exits_taken_count_ = 0;
  exits_noted_ = 0;
  touching_of_.Clear();
  events_of_.Clear();
  exits_of_.Clear();
  touching_indexed_ = false;
  events_indexed_ = false;
}

}  // namespace engine
