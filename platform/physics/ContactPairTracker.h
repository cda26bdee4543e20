#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/ColliderPairIndex.h"
#include "platform/physics/ContactPoint.h"

namespace engine {

class Collider;

/// Phase of a touching pair within one fixed step.
enum class ContactPhase { Enter, Stay, Exit };

/// A touching pair as the tracker keeps it: `a` always has the lower registration serial.
struct ContactPair {
  Collider* a = nullptr;
  Collider* b = nullptr;
  std::uint64_t key = 0;
  bool trigger = false;
  /// Linear velocity of b's body minus a's before the step (impact speed), m/s.
  Vector3 relative_velocity;
  /// Range in Contacts(); contacts are seen from a (normals point from b toward a).
  std::uint32_t first_contact = 0;
  std::uint32_t contact_count = 0;
};

/// One event to deliver after a step; `live` turns false when either collider leaves the
/// world while the events are being delivered.
struct ContactEvent {
  ContactPhase phase = ContactPhase::Enter;
  ContactPair pair;
  bool live = true;
};

/// Turns the set of touching collider pairs seen after each step into enter, stay and exit
/// events. Buffers are reused, so a steady state allocates nothing. Events come sorted:
/// exits first (so a contact moving from one region to the next ends inside the new one),
/// then enters, then stays, each group in pair order (deterministic). Removing colliders
/// costs the pairs and events naming them, found through indexes by collider that are built
/// at the first removal after a step (the queued exits' at the first look for them).
class ContactPairTracker {
 public:
  /// Starts gathering the pairs touching after the current step.
  void BeginStep();
  /// Records a pair touching now. Serials order the pair; contacts are given as seen from
  /// `a` and are flipped when the pair is stored the other way round. Each pair once.
  void Add(Collider* a, std::uint32_t serial_a, Collider* b, std::uint32_t serial_b, bool trigger,
           const Vector3& relative_velocity_b_minus_a, std::span<const ContactPoint> contacts_from_a);
  /// Compares with the previous step and fills Events().
  void EndStep();

  [[nodiscard]] std::span<ContactEvent> Events() { return events_; }
  [[nodiscard]] std::span<const ContactPoint> Contacts() const { return contacts_; }
  /// Pairs touching after the last step, without those of removed colliders.
  [[nodiscard]] std::span<const ContactPair> Touching();

  /// The collider leaves the world: its touching pairs become exits delivered after the
  /// next step, and undelivered events naming it are dropped.
  void Remove(const Collider* collider);
  /// The step's events were delivered: removals no longer look for them (millions of stays
  /// would be indexed for the first removal of the frame).
  void ForgetEvents();
  /// Takes out the queued exits naming collider (for delivery before it is released).
  void TakeExitsOf(const Collider* collider, std::vector<ContactPair>& out);
  /// Forgets everything without producing events.
  void Clear();

 private:
  void IndexTouching();
  void IndexEvents();
  void CompactTouching();
  void QueueExit(const ContactPair& pair);

  std::vector<ContactPair> current_;
  std::vector<ContactPair> previous_;
  std::vector<ContactPair> pending_exits_;
  std::vector<ContactPoint> contacts_;
  std::vector<ContactEvent> events_;

  // Removals mark instead of erasing, so that each costs only its own pairs; the marked
  // items are dropped once, at the next step or read.
  std::vector<bool> previous_gone_;
  std::vector<bool> exit_taken_;
  std::size_t gone_count_ = 0;
  std::size_t exits_taken_count_ = 0;
  std::size_t exits_noted_ = 0;
  bool touching_indexed_ = false;
  bool events_indexed_ = false;
  ColliderPairIndex touching_of_;
  ColliderPairIndex events_of_;
  ColliderPairIndex exits_of_;
};

}  // namespace engine
