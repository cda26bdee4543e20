#pragma once

#include <deque>
#include <string>

#include "hud/MessagePara.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace engine {
class CloneMap;
}

/// The scrolling prompt of a session: two text lines. A prompt rises into view and fades
/// in, stays, then drifts up and fades out while the next one rises on the other line;
/// prompts that arrive while the lines are busy wait in a short queue. Fades run on real
/// time (they go on during a pause); the keep phase runs on game time. Main thread only.
class ScrollMessage : public engine::Behaviour {
 public:
  /// Prompts that may wait at once.
  static constexpr std::size_t kQueueCapacity = 5;

  ScrollMessage() = default;
  ScrollMessage(const ScrollMessage& other);

  /// The newest live component; set at creation, never cleared.
  static inline engine::Ref<ScrollMessage> Instance;

  /// Shows the prompt (display markup reduced) on a free line, queues it, or drops it.
  void Show(std::string text, bool important);
  /// Appends to the queue; when full, a normal prompt is dropped and an important one
  /// first removes the oldest waiting prompt.
  void EnqueueMessage(const std::string& msg, bool important);
  /// The preferred colour of shown lines; the hidden colour is the same with alpha 0.
  void SetPreferColor(const engine::Color& color);
  /// Reduces the display markup in place.
  static void ProcessText(std::string& text);
  /// Starts the text on a line: placed at the start position, transparent, then FadeIn.
  void SelectShow(MessagePara& line, const std::string& text);
  /// Hides both line labels at once; running fades and the queue go on.
  void OffTextShow();

  /// Waiting prompts, oldest first.
  [[nodiscard]] const std::deque<std::string>& PendingMessages() const { return pending_msgs; }
  /// A line is rising or being kept.
  [[nodiscard]] bool ScrollingBusy() const { return scrolling_busy; }

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Text> main_msg;
  engine::Ref<engine::Text> second_msg;
  float duration_fadein = 0.8f;
  float duration_fadeout = 2.0f;
  float duration_keep = 4.0f;
  /// Minimum gap in UI units kept below the other line.
  float message_space = 10.0f;
  engine::Ref<engine::RectTransform> main_rect;
  engine::Ref<engine::RectTransform> second_rect;
  engine::Color hide_color{1.0f, 1.0f, 1.0f, 0.0f};
  engine::Color prefer_color = engine::Color::kWhite;
  engine::Vector2 first_from_pos{0.0f, -300.0f};
  engine::Vector2 first_to_pos{0.0f, -200.0f};
  engine::Vector2 first_hide_pos{0.0f, -140.0f};
  /// The keep phase's length in game seconds, taken from duration_keep at creation.
  float time_to_keep = 4.0f;
  MessagePara first_msg_para;
  MessagePara second_msg_para;
  /// The line started most recently; null before the first prompt.
  MessagePara* last_show_msg = nullptr;
  std::string last_msg_text;

 protected:
  void Awake() override;

 private:
  void QueueStep(const std::string& text, bool important);
  engine::Routine FadeIn(MessagePara& line);
  engine::Routine FadeOut(MessagePara& line);
  [[nodiscard]] MessagePara& OtherLine(const MessagePara& line);
  static bool IsShown(const MessagePara& line);
  /// The line's colour; a backing picture on the line's object fades with it.
  static void Tint(const MessagePara& line, const engine::Color& color);
  /// A line with a backing is as wide as its text (up to its template width).
  void FitBacking(const MessagePara& line) const;

  std::deque<std::string> pending_msgs;
  bool scrolling_busy = false;
  float line_width_ = 1200.0f;
};
