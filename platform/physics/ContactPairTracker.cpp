#include "platform/physics/ContactPairTracker.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

bool Before(const ContactPair& left, const ContactPair& right) {
  return left.key != right.key ? left.key < right.key : left.trigger < right.trigger;
}

bool Names(const ContactPair& pair, const Collider* collider) {
  return pair.a == collider || pair.b == collider;
}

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
  std::sort(current_.begin(), current_.end(), Before);
  events_.clear();
  for (const ContactPair& pair : pending_exits_) events_.push_back({ContactPhase::Exit, pair});
  pending_exits_.clear();

  // Three merge passes over the two sorted sets keep the groups in order without a sort
  // of the events (which could allocate).
  for (const ContactPhase phase : {ContactPhase::Exit, ContactPhase::Enter, ContactPhase::Stay}) {
    auto old_pair = previous_.begin();
    auto new_pair = current_.begin();
    while (old_pair != previous_.end() || new_pair != current_.end()) {
      if (new_pair == current_.end() || (old_pair != previous_.end() && Before(*old_pair, *new_pair))) {
        if (phase == ContactPhase::Exit) {
          ContactPair ended = *old_pair;
          ended.contact_count = 0;
          events_.push_back({ContactPhase::Exit, ended});
        }
        ++old_pair;
      } else if (old_pair == previous_.end() || Before(*new_pair, *old_pair)) {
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
}

void ContactPairTracker::Remove(const Collider* collider) {
  for (ContactEvent& event : events_) {
    if (Names(event.pair, collider)) event.live = false;
  }
  for (const ContactPair& pair : previous_) {
    if (!Names(pair, collider)) continue;
    ContactPair ended = pair;
    ended.contact_count = 0;
    pending_exits_.push_back(ended);
  }
  std::erase_if(previous_, [collider](const ContactPair& pair) { return Names(pair, collider); });
}

void ContactPairTracker::TakeExitsOf(const Collider* collider, std::vector<ContactPair>& out) {
  for (const ContactPair& pair : pending_exits_) {
    if (Names(pair, collider)) out.push_back(pair);
  }
  std::erase_if(pending_exits_, [collider](const ContactPair& pair) { return Names(pair, collider); });
}

void ContactPairTracker::Clear() {
  current_.clear();
  previous_.clear();
  pending_exits_.clear();
  contacts_.clear();
  events_.clear();
}

}  // namespace engine
