#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/Log.h"

/// Fixed-capacity ring buffer that drops its oldest element when a new one arrives while it
/// is full. Allocates only in its constructor; every operation is constant time.
///
/// Indexing outside the stored elements is refused: the error "NearQueque Index Access Out
/// Range !" is logged and a read gives T{}; callers are expected to check Length() first.
template <class T>
class NearQueque {
 public:
  static constexpr const char* kOutOfRangeMessage = "NearQueque Index Access Out Range !";

  /// An empty buffer of `capacity` slots (at least 1; a smaller value is a programmer error
  /// and is raised to 1 with an error log).
  explicit NearQueque(int capacity) : capacity(capacity < 1 ? 1 : capacity) {
    if (capacity < 1) engine::Log::Error("NearQueque: capacity " + std::to_string(capacity) + " raised to 1");
    queue.resize(static_cast<std::size_t>(this->capacity));
  }
  virtual ~NearQueque() = default;
  NearQueque(const NearQueque&) = default;
  NearQueque& operator=(const NearQueque&) = default;

  /// Forgets the elements; the slots keep their values.
  void Clear() {
    head = 0;
    tail = 0;
    length = 0;
  }
  [[nodiscard]] bool IsEmpty() const { return length == 0; }
  [[nodiscard]] bool IsFull() const { return length == capacity; }
  [[nodiscard]] int Length() const { return length; }
  [[nodiscard]] int Capacity() const { return capacity; }

  /// The element `index` places after the oldest (0 oldest, Length() - 1 newest).
  [[nodiscard]] T operator[](int index) const {
    if (index < 0 || index >= length) {
      engine::Log::Error(kOutOfRangeMessage);
      return T{};
    }
    return queue[static_cast<std::size_t>((head + index) % capacity)];
  }

  /// Writes storage slot `index` directly (0 to capacity - 1); meant for pre-filling right
  /// after Clear(), when slot and position coincide.
  void Set(int index, const T& value) {
    if (index < 0 || index >= capacity) {
      engine::Log::Error(kOutOfRangeMessage);
      return;
    }
    queue[static_cast<std::size_t>(index)] = value;
  }

  /// Appends value as the newest element, dropping the oldest when full.
  void Enqueue(const T& value) {
    if (queue.empty()) return;  // disposed
    if (IsFull()) Dequeue();
    queue[static_cast<std::size_t>(tail)] = value;
    ++length;
    tail = (tail + 1) % capacity;
  }

  /// Drops the oldest element; nothing when empty.
  void Dequeue() {
    if (IsEmpty()) return;
    head = (head + 1) % capacity;
    --length;
  }

  /// Releases the storage; the buffer then reads as empty and ignores new elements.
  virtual void Dispose() {
    std::vector<T>().swap(queue);
    Clear();
  }

 private:
  std::vector<T> queue;
  int length = 0;
  int capacity;
  int head = 0;
  int tail = 0;
};
