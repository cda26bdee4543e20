/*
 * Collects pointer, key and text events as they arrive and turns them into one fixed state per
 * frame. The Queue methods only fill bounded buffers; Sample, run by a hook in the input stage,
 * clears what lasted one frame and then replays the queues through ApplyKey and ApplyPointer. Held
 * keys, the held button and live touches carry over between samples, while down, up, scroll and
 * text last for one.
 */
#include "platform/ui/Input.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace engine {

Input::Input(World& world) : world_(world) {
  // The hook captures this, so the object must stay at one address and the destructor has to
  // remove the hook.
  hook_ = world_.AddHook(
      Stage::Input, [this] { Sample(); }, kSampleHookOrder);
  queued_pointer_events_.reserve(64);
  frame_pointer_events_.reserve(64);
}

Input::~Input() {
  world_.RemoveHook(hook_);
}

Input& Input::Current() {
  return World::Current().Service<Input>();
}

void Input::QueuePointer(const PointerInput& event) {
  if (queued_pointer_events_.size() >= kMaxQueuedEvents) {
    // Both queues share this flag and Sample resets it, so a flood logs once between samples
    // instead of once per event.
    if (!overflow_logged_)
      Log::Warning("Input: too many pointer events queued before a frame; dropping the oldest");
    overflow_logged_ = true;
    queued_pointer_events_.erase(queued_pointer_events_.begin());
  }
  queued_pointer_events_.push_back(event);
}

void Input::QueueKey(KeyCode key, bool down) {
  if (queued_key_events_.size() >= kMaxQueuedEvents) {
    if (!overflow_logged_)
      Log::Warning("Input: too many key events queued before a frame; dropping the oldest");
    overflow_logged_ = true;
    queued_key_events_.erase(queued_key_events_.begin());
  }
  queued_key_events_.push_back({key, down});
}

void Input::QueueText(std::string_view utf8) {
  const std::size_t room = kMaxQueuedTextBytes - std::min(kMaxQueuedTextBytes, queued_text_.size());
  // Text that does not fit is refused whole, so no multi-byte character is cut: with 4090 bytes
  // waiting, 6 more fit and 7 do not.
  if (utf8.size() > room) {
    Log::Warning("Input: too much text typed before a frame; the rest was dropped");
    return;
  }
  queued_text_.append(utf8);
}

bool Input::Contains(const std::vector<KeyCode>& keys, KeyCode key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

Touch* Input::FindTouch(int finger_id) {
  for (Touch& touch : touches_) {
    if (touch.finger_id == finger_id) return &touch;
  }
  return nullptr;
}

void Input::Sample() {
  keys_down_.clear();
  keys_up_.clear();
  for (const KeyEvent& event : queued_key_events_) ApplyKey(event);
  queued_key_events_.clear();
  frame_text_.clear();
  frame_text_.swap(queued_text_);

  mouse_down_ = false;
  mouse_up_ = false;
  mouse_scroll_delta_ = Vector2::kZero;
  // A lifted finger stays readable as Ended for one frame and goes here, before new events are
  // applied.
  std::erase_if(touches_, [](const Touch& touch) { return touch.phase == TouchPhase::Ended; });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.delta_position = Vector2::kZero;
  }
  frame_pointer_events_.clear();
  frame_pointer_events_.swap(queued_pointer_events_);
  for (const PointerInput& event : frame_pointer_events_) ApplyPointer(event);
  overflow_logged_ = false;
}

void Input::ApplyKey(const KeyEvent& event) {
  if (event.down) {
    // A repeated down for a held key is ignored, so key repeat does not raise GetKeyDown again.
    if (Contains(keys_held_, event.key)) return;
    keys_held_.push_back(event.key);
    if (!Contains(keys_down_, event.key)) keys_down_.push_back(event.key);
  } else {
    if (!Contains(keys_held_, event.key)) return;
    std::erase(keys_held_, event.key);
    if (!Contains(keys_up_, event.key)) keys_up_.push_back(event.key);
  }
}

void Input::ApplyPointer(const PointerInput& event) {
  if (event.pointer_id == kMousePointerId) {
    mouse_position_ = event.position;
    if (event.type == PointerInput::Type::Scroll) mouse_scroll_delta_ += event.scroll_delta;
    if (event.type == PointerInput::Type::Down && !mouse_held_) mouse_held_ = mouse_down_ = true;
    if (event.type == PointerInput::Type::Up && mouse_held_) {
      mouse_held_ = false;
      mouse_up_ = true;
    }
    return;
  }
  Touch* touch = FindTouch(event.pointer_id);
  switch (event.type) {
    case PointerInput::Type::Down:
      // An Ended entry still here was lifted earlier in this same sample; a new press of that id
      // reuses it, and the frame then shows Began.
      if (touch != nullptr && touch->phase != TouchPhase::Ended) return;
      if (touch == nullptr) touch = &touches_.emplace_back();
      *touch = Touch{event.pointer_id, event.position, Vector2::kZero, TouchPhase::Began};
      return;
    case PointerInput::Type::Move:
      if (touch == nullptr || touch->phase == TouchPhase::Ended) return;
      touch->delta_position += event.position - touch->position;
      touch->position = event.position;
      // Began outlasts moves in the same frame, so readers do not miss the press.
      if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
      return;
    case PointerInput::Type::Up:
      if (touch == nullptr || touch->phase == TouchPhase::Ended) return;
      touch->delta_position += event.position - touch->position;
      touch->position = event.position;
      touch->phase = TouchPhase::Ended;
      return;
    case PointerInput::Type::Scroll:
      return;  // the wheel belongs to the mouse
  }
}

}  // namespace engine
