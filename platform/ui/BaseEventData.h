#pragma once

namespace engine {

class EventSystem;

/// What every UI event carries: the event system that sent it and whether a handler
/// marked it used.
class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* event_system = nullptr) : event_system_(event_system) {}
  virtual ~BaseEventData() = default;
  BaseEventData(const BaseEventData&) = default;
  BaseEventData& operator=(const BaseEventData&) = default;

  [[nodiscard]] EventSystem* GetEventSystem() const { return event_system_; }
  [[nodiscard]] bool Used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

 private:
  EventSystem* event_system_;
  bool used_ = false;
};

}  // namespace engine
