#include "platform/physics/ContactPairTracker.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

bool Before(const ContactPair& left, const ContactPair& right) {
  return left.key != right.key ? left.key < right.key : left.trigger < right.trigger;
}

void Note(std::unordered_map<const Collider*, std::vector<std::uint32_t>>& positions, const ContactPair& pair,
          std::size_t at) {
  const auto position = static_cast<std::uint32_t>(at);
  positions[pair.a].push_back(position);
  if (pair.b != pair.a) positions[pair.b].push_back(position);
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
  CompactTouching();
  events_.clear();
  for (std::size_t i = 0; i < pending_exits_.size(); ++i) {
    if (!exit_taken_[i]) events_.push_back({ContactPhase::Exit, pending_exits_[i]});
  }
  pending_exits_.clear();
  exit_taken_.clear();
  DropIndex();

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
      if (!previous_gone_[i]) previous_[kept++] = previous_[i];
    }
    previous_.resize(kept);
    previous_gone_.assign(kept, false);
    gone_count_ = 0;
    // Positions in previous_ have moved.
    indexed_ = false;
  }
}

void ContactPairTracker::BuildIndex() {
  if (indexed_) return;
  DropIndex();
  for (std::size_t i = 0; i < previous_.size(); ++i) {
    if (!previous_gone_[i]) Note(previous_of_, previous_[i], i);
  }
  for (std::size_t i = 0; i < events_.size(); ++i) Note(events_of_, events_[i].pair, i);
  for (std::size_t i = 0; i < pending_exits_.size(); ++i) {
    if (!exit_taken_[i]) Note(exits_of_, pending_exits_[i], i);
  }
  indexed_ = true;
}

void ContactPairTracker::DropIndex() {
  previous_of_.clear();
  events_of_.clear();
  exits_of_.clear();
  indexed_ = false;
}

void ContactPairTracker::QueueExit(const ContactPair& pair) {
  ContactPair ended = pair;
  ended.contact_count = 0;
  pending_exits_.push_back(ended);
  exit_taken_.push_back(false);
  Note(exits_of_, ended, pending_exits_.size() - 1);
}

void ContactPairTracker::Remove(const Collider* collider) {
  BuildIndex();
  if (const auto events = events_of_.find(collider); events != events_of_.end()) {
    for (const std::uint32_t i : events->second) events_[i].live = false;
    events_of_.erase(events);
  }
  const auto touching = previous_of_.find(collider);
  if (touching == previous_of_.end()) return;
  // In the order of previous_, as the exits were always queued.
  for (const std::uint32_t i : touching->second) {
    if (previous_gone_[i]) continue;
    previous_gone_[i] = true;
    ++gone_count_;
    QueueExit(previous_[i]);
  }
  previous_of_.erase(touching);
}

void ContactPairTracker::TakeExitsOf(const Collider* collider, std::vector<ContactPair>& out) {
  BuildIndex();
  const auto exits = exits_of_.find(collider);
  if (exits == exits_of_.end()) return;
  for (const std::uint32_t i : exits->second) {
    if (exit_taken_[i]) continue;
    exit_taken_[i] = true;
    out.push_back(pending_exits_[i]);
  }
  exits_of_.erase(exits);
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
  DropIndex();
}

}  // namespace engine
