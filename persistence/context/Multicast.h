#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

/// Identifies one handler added to a `Multicast`; 0 is none.
struct SubscriptionId {
  std::uint32_t value = 0;
  [[nodiscard]] bool IsNone() const { return value == 0; }
  friend bool operator==(const SubscriptionId&, const SubscriptionId&) = default;
};

/// An event with any number of handlers, called in the order they were added. Handlers may
/// add or remove handlers (themselves included) while the event is raised: a raise calls the
/// handlers present when it began, skipping those removed since. Main thread only.
template <class Signature>
class Multicast;

template <class R, class... Args>
class Multicast<R(Args...)> {
 public:
  using Handler = std::function<R(Args...)>;

  /// Adds a handler; an empty function adds nothing and gives none.
  SubscriptionId Add(Handler handler) {
    if (!handler) return {};
    const SubscriptionId id{next_id_++};
    entries_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  /// Removes one handler; unknown ids are ignored.
  void Remove(SubscriptionId id) {
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
  }
  void Clear() { entries_.clear(); }
  [[nodiscard]] bool Empty() const { return entries_.empty(); }
  [[nodiscard]] std::size_t Count() const { return entries_.size(); }

  /// Calls every handler. For a result type other than void, gives the last handler's result
  /// (none without handlers).
  auto Raise(Args... args) const {
    const std::vector<Entry> snapshot = entries_;
    if constexpr (std::is_void_v<R>) {
      for (const Entry& entry : snapshot) {
        if (IsPresent(entry.id)) (*entry.handler)(args...);
      }
    } else {
      std::optional<R> result;
      for (const Entry& entry : snapshot) {
        if (IsPresent(entry.id)) result = (*entry.handler)(args...);
      }
      return result;
    }
  }

 private:
  struct Entry {
    SubscriptionId id;
    std::shared_ptr<Handler> handler;
  };

  [[nodiscard]] bool IsPresent(SubscriptionId id) const {
    for (const Entry& entry : entries_) {
      if (entry.id == id) return true;
    }
    return false;
  }

  std::vector<Entry> entries_;
  std::uint32_t next_id_ = 1;
};
