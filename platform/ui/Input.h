#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/math/Vector2.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Touch.h"

namespace engine {

/// Pointer and key state of one World, sampled once per frame at the input stage from the
/// events queued since (by the window back end or a test, see InputInjector). Between two
/// samples the state stays as the last frame saw it, so every reader in a frame agrees.
/// A World service: Input::Current() or world.Service<Input>().
class Input {
 public:
  /// Order of the sampling hook in the input stage; the event system routes after it.
  static constexpr int kSampleHookOrder = -100;
  static constexpr int kMousePointerId = -1;
  /// Most queued events kept between two samples; older ones beyond it are dropped
  /// (logged), so a stalled loop cannot grow the queue without bound.
  static constexpr std::size_t kMaxQueuedEvents = 4096;
  static constexpr std::size_t kMaxQueuedTextBytes = 4096;

  explicit Input(World& world);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  /// The current World's input state.
  [[nodiscard]] static Input& Current();

  // Queueing (takes effect at the next input stage).
  void QueuePointer(const PointerInput& event);
  void QueueKey(KeyCode key, bool down);
  /// Queues typed text (UTF-8, as the window system composed it); at most kMaxQueuedTextBytes
  /// wait for one frame, the rest is dropped.
  void QueueText(std::string_view utf8);

  // This frame's state.
  /// The pointer events of this frame, in arrival order.
  [[nodiscard]] std::span<const PointerInput> FramePointerEvents() const { return frame_pointer_events_; }
  [[nodiscard]] Vector2 MousePosition() const { return mouse_position_; }
  /// Wheel notches turned this frame (see PointerInput::scroll_delta).
  [[nodiscard]] Vector2 MouseScrollDelta() const { return mouse_scroll_delta_; }
  /// Left button (0) only; other buttons read as up.
  [[nodiscard]] bool GetMouseButton(int button) const { return button == 0 && mouse_held_; }
  [[nodiscard]] bool GetMouseButtonDown(int button) const { return button == 0 && mouse_down_; }
  [[nodiscard]] bool GetMouseButtonUp(int button) const { return button == 0 && mouse_up_; }
  /// Fingers held this frame, and those lifted in it (phase Ended).
  [[nodiscard]] int TouchCount() const { return static_cast<int>(touches_.size()); }
  /// Precondition: 0 <= index < TouchCount().
  [[nodiscard]] const Touch& GetTouch(int index) const {
    return touches_.at(static_cast<std::size_t>(index));
  }
  [[nodiscard]] std::span<const Touch> Touches() const { return touches_; }
  [[nodiscard]] bool GetKey(KeyCode key) const { return Contains(keys_held_, key); }
  [[nodiscard]] bool GetKeyDown(KeyCode key) const { return Contains(keys_down_, key); }
  [[nodiscard]] bool GetKeyUp(KeyCode key) const { return Contains(keys_up_, key); }
  /// Text typed this frame (UTF-8), for the text field that has the focus.
  [[nodiscard]] const std::string& InputString() const { return frame_text_; }
  [[nodiscard]] bool AnyKey() const { return !keys_held_.empty() || mouse_held_ || !touches_.empty(); }

  /// Moves the queued events into the frame state; the input-stage hook calls it.
  void Sample();

 private:
  struct KeyEvent {
    KeyCode key;
    bool down;
  };

  static bool Contains(const std::vector<KeyCode>& keys, KeyCode key);
  void ApplyKey(const KeyEvent& event);
  void ApplyPointer(const PointerInput& event);
  Touch* FindTouch(int finger_id);

  World& world_;
  HookId hook_;
  std::vector<PointerInput> queued_pointer_events_;
  std::vector<KeyEvent> queued_key_events_;
  std::vector<PointerInput> frame_pointer_events_;
  std::vector<Touch> touches_;
  std::vector<KeyCode> keys_held_;
  std::vector<KeyCode> keys_down_;
  std::vector<KeyCode> keys_up_;
  std::string queued_text_;
  std::string frame_text_;
  Vector2 mouse_position_;
  Vector2 mouse_scroll_delta_;
  bool mouse_held_ = false;
  bool mouse_down_ = false;
  bool mouse_up_ = false;
  bool overflow_logged_ = false;
};

}  // namespace engine
