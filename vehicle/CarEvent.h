#pragma once

#include <functional>
#include <utility>
#include <vector>

/// A multicast event of the car components. Handlers run in the order they were added;
/// adding or removing handlers from inside a handler is safe.
template <class... Args>
class CarEvent {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds a handler; the id removes it again.
  int Add(Handler handler) {
    handlers_.emplace_back(++last_id_, std::move(handler));
    return last_id_;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  void Clear() { handlers_.clear(); }
  [[nodiscard]] bool Empty() const { return handlers_.empty(); }

  void Raise(Args... args) const {
    const auto snapshot = handlers_;
    for (const auto& entry : snapshot) {
      if (entry.second) entry.second(args...);
    }
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int last_id_ = 0;
};
