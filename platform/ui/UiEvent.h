#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A list of listeners a widget calls (a button's click, a slider's value). Listeners are
/// added at run time, so copying a widget (Instantiate) gives the copy an empty list: a
/// listener bound to the original's objects must not fire for the copy.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  /// A copy starts without listeners (see above); a move keeps them.
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }
  UiEvent(UiEvent&&) noexcept = default;
  UiEvent& operator=(UiEvent&&) noexcept = default;
  ~UiEvent() = default;

  /// Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.emplace_back(next_id_, std::move(listener));
    return next_id_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  [[nodiscard]] int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  /// Calls every listener in adding order. Listeners added or removed meanwhile take
  /// effect from the next Invoke.
  void Invoke(Args... args) const {
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
      if (listener) listener(args...);
    }
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_id_ = 1;
};

}  // namespace engine
