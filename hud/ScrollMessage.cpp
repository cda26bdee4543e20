/*
 * Moves prompts through two text lines. Show starts a prompt on a line, queues it or drops it;
 * SelectShow prepares the line and starts FadeIn, which hands over to FadeOut after the keep
 * phase. FadeOut first starts the oldest waiting prompt, so the queue advances only when a line
 * begins to leave. scrolling_busy covers rise and keep, not the fade-out. Each line's generation
 * number tells a running fade that its line was given to a newer prompt.
 */
#include "hud/ScrollMessage.h"

#include <algorithm>

#include "hud/DisplayMarkup.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Wait.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicle/VehicleContext.h"

namespace {

// A line's dark backing keeps it legible over any part of the view.
constexpr float kBackingAlpha = 0.65f;
constexpr float kBackingPadding = 48.0f;

}  // namespace

ScrollMessage::ScrollMessage(const ScrollMessage& other)
    : Behaviour(other),
      main_msg(other.main_msg),
      second_msg(other.second_msg),
      duration_fadein(other.duration_fadein),
      duration_fadeout(other.duration_fadeout),
      duration_keep(other.duration_keep),
      message_space(other.message_space),
      first_from_pos(other.first_from_pos),
      first_to_pos(other.first_to_pos),
      first_hide_pos(other.first_hide_pos) {}

// Awake takes the rects and both line records from these labels, so they must be remapped before
// it runs.
void ScrollMessage::RemapReferences(const engine::CloneMap& map) {
  map.Remap(main_msg);
  map.Remap(second_msg);
}

void ScrollMessage::Awake() {
  Instance = this;
  main_rect = main_msg ? &main_msg->GetRectTransform() : nullptr;
  second_rect = second_msg ? &second_msg->GetRectTransform() : nullptr;
  // The template width is read before FitBacking can narrow the line; it is the upper limit for
  // each later prompt.
  if (main_rect) line_width_ = main_rect->SizeDelta().x;
  // SelectShow tints the label transparent, so its design colour must be taken before the first
  // prompt.
  if (main_msg) prefer_color = main_msg->GetColor();
  hide_color = engine::Color(prefer_color.r, prefer_color.g, prefer_color.b, 0.0f);
  // Copied once: a later change to duration_keep alone does not alter the keep phase.
  time_to_keep = duration_keep;
  first_msg_para.text = main_msg;
  first_msg_para.rect = main_rect;
  second_msg_para.text = second_msg;
  second_msg_para.rect = second_rect;
  // The car's own prompts (the engine key turned in gear) come up on the newest line pair.
  VehicleContext::Current().show_scroll_message = [](std::string_view text) {
    // The hook captures no component and asks Instance at each call, so it does nothing when none
    // is alive.
    if (ScrollMessage* scroll = Instance.Get()) scroll->Show(std::string(text), false);
  };
}

// Running fades read both colours each frame and pick up the change at once; a line in its keep
// phase shows it when its fade-out starts.
void ScrollMessage::SetPreferColor(const engine::Color& color) {
  prefer_color = color;
  hide_color = engine::Color(color.r, color.g, color.b, 0.0f);
}

void ScrollMessage::ProcessText(std::string& text) {
  DisplayMarkup::Reduce(text);
}

// A line that is fading out still counts as shown until FadeOut deactivates its object.
bool ScrollMessage::IsShown(const MessagePara& line) {
  return line.text && line.text->Owner().ActiveSelf();
}

// Lines are told apart by address, so pass one of the two members, not a copy.
MessagePara& ScrollMessage::OtherLine(const MessagePara& line) {
  return &line == &first_msg_para ? second_msg_para : first_msg_para;
}

void ScrollMessage::Show(std::string text, bool important) {
  ProcessText(text);
  if (IsShown(first_msg_para)) {
    if (scrolling_busy) {
      QueueStep(text, important);
    } else if (!IsShown(second_msg_para) && text != first_msg_para.text->GetText()) {
      SelectShow(second_msg_para, text);
    }
  } else if (IsShown(second_msg_para) && scrolling_busy) {
    QueueStep(text, important);
  } else {
    SelectShow(first_msg_para, text);
  }
  // Dropped prompts are recorded too, so QueueStep compares with the last prompt that arrived: B,
  // B queues one copy, while B, C, B queues all three.
  last_msg_text = std::move(text);
}

void ScrollMessage::QueueStep(const std::string& text, bool important) {
  if (text == last_msg_text) return;
  EnqueueMessage(text, important);
}

void ScrollMessage::EnqueueMessage(const std::string& msg, bool important) {
  if (pending_msgs.size() >= kQueueCapacity) {
    if (!important) return;
    pending_msgs.pop_front();
  }
  pending_msgs.push_back(msg);
}

void ScrollMessage::SelectShow(MessagePara& line, const std::string& text) {
  if (!line.text || !line.rect) return;
  // A line restarted while an earlier prompt's fade still runs on it (after OffTextShow)
  // would otherwise be faded out and hidden by that earlier routine.
  ++line.generation;
  line.rect->SetAnchoredPosition(first_from_pos);
  line.text->SetText(text);
  // Measures the text just set, so it must follow SetText.
  FitBacking(line);
  // Made transparent before activation, so the line does not flash in its old colour.
  Tint(line, hide_color);
  line.text->Owner().SetActive(true);
  line.show_start_time = engine::Time::RealtimeSinceStartup();
  last_show_msg = &line;
  StartRoutine(FadeIn(line));
}

void ScrollMessage::Tint(const MessagePara& line, const engine::Color& color) {
  line.text->SetColor(color);
  // Only the backing's alpha follows the line: a text alpha of 0.5 gives 0.5 * 0.65 = 0.325.
  if (auto* backing = line.text->Owner().GetComponent<engine::Image>()) {
    engine::Color shade = backing->GetColor();
    shade.a = color.a * kBackingAlpha;
    backing->SetColor(shade);
  }
}

void ScrollMessage::FitBacking(const MessagePara& line) const {
  if (line.text->Owner().GetComponent<engine::Image>() == nullptr) return;
  // A text 300 wide gets a 348 wide backing; with a template width of 1200, one of 1190 is held at
  // 1200.
  const float width = std::min(line_width_, line.text->PreferredWidth() + kBackingPadding);
  line.rect->SetSizeDelta({width, line.rect->SizeDelta().y});
}

void ScrollMessage::OffTextShow() {
  if (main_msg) main_msg->Owner().SetActive(false);
  if (second_msg) second_msg->Owner().SetActive(false);
}

engine::Routine ScrollMessage::FadeIn(MessagePara& line) {
  // Remembered so that each resume can detect a restart of the line and leave it to the newer
  // routine.
  const std::uint32_t generation = line.generation;
  scrolling_busy = true;
  MessagePara& other = OtherLine(line);
  while (engine::Time::RealtimeSinceStartup() - line.show_start_time <= duration_fadein) {
    if (line.generation != generation || !line.text || !line.rect) co_return;
    const float elapsed = engine::Time::RealtimeSinceStartup() - line.show_start_time;
    // With the default times and positions, 0.2 s into the rise t is 0.25 and y is -275.
    const float t = std::clamp(elapsed / duration_fadein, 0.0f, 1.0f);
    Tint(line, engine::Color::Lerp(hide_color, prefer_color, t));
    engine::Vector2 position = engine::Vector2::Lerp(first_from_pos, first_to_pos, t);
    if (other.rect) {
      // The rise stops message_space below the other line's lower edge: with that line at y -200
      // and 40 high, the limit is -250.
      const float limit = other.rect->AnchoredPosition().y - other.rect->GetRect().height - message_space;
      if (position.y >= limit) position = engine::Vector2(first_from_pos.x, limit);
    }
    line.rect->SetAnchoredPosition(position);
    co_await engine::Wait::NextFrame();
  }
  co_await engine::Wait::Seconds(time_to_keep);
  // A replaced routine leaves scrolling_busy alone, because the flag now belongs to the newer
  // prompt.
  if (line.generation != generation || !line.rect) co_return;
  // Cleared before FadeOut starts, since FadeOut may start a waiting prompt that sets it again.
  scrolling_busy = false;
  line.hide_start_time = engine::Time::RealtimeSinceStartup();
  // The rise may have ended below first_to_pos, so the drift starts from the actual position.
  line.last_pos = line.rect->AnchoredPosition();
  StartRoutine(FadeOut(line));
}

engine::Routine ScrollMessage::FadeOut(MessagePara& line) {
  // Read before the queue is served: if the next prompt lands on this same line, the number
  // changes and this fade ends.
  const std::uint32_t generation = line.generation;
  if (!pending_msgs.empty()) {
    MessagePara& next = last_show_msg == &first_msg_para ? second_msg_para : first_msg_para;
    const std::string text = pending_msgs.front();
    pending_msgs.pop_front();
    SelectShow(next, text);
  }
  while (engine::Time::RealtimeSinceStartup() - line.hide_start_time <= duration_fadeout) {
    if (line.generation != generation || !line.text || !line.rect) co_return;
    const float elapsed = engine::Time::RealtimeSinceStartup() - line.hide_start_time;
    const float t = std::clamp(elapsed / duration_fadeout, 0.0f, 1.0f);
    Tint(line, engine::Color::Lerp(prefer_color, hide_color, t));
    line.rect->SetAnchoredPosition(engine::Vector2::Lerp(line.last_pos, first_hide_pos, t));
    co_await engine::Wait::NextFrame();
  }
  // The line may have been restarted during the last wait, so it is hidden only if it still
  // belongs to this fade.
  if (line.generation == generation && line.text) line.text->Owner().SetActive(false);
}
