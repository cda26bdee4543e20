#pragma once

#include <functional>
#include <string>
#include <vector>

#include "persistence/context/Multicast.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CloneMap;
class Text;
}  // namespace engine
class TextAnimation;

/// The animated reminder: a text that plays its entry animation, stays keep_duration
/// seconds, plays its exit animation and then calls its caller back. One reminder at a
/// time. Timing follows the scene's time scale. Main thread only.
class RemindManager : public engine::Behaviour {
 public:
  /// Name of the delayed call that starts the exit animation.
  static constexpr const char* kHideCall = "HideNow";
  /// Name of the delayed call that answers refused requests.
  static constexpr const char* kRefusedCall = "AnswerRefused";

  RemindManager() = default;
  /// Copies the settings; a copy starts idle.
  RemindManager(const RemindManager& other);

  /// Plays a reminder of text and calls callback once after its exit animation. While a
  /// reminder runs the request is refused: the running text and callback stay, and the
  /// refused callback is called later in the same frame (before the next frame's updates),
  /// so that a caller waiting on it is never left waiting.
  void ShowText(const std::string& text, std::function<void()> callback);
  /// Ends a running reminder at once; its callback is dropped without being called.
  void StopAnimation();
  /// True while a reminder runs (its text object is active).
  [[nodiscard]] bool IsShowing() const;

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Text> _Text;
  /// Seconds between the end of the entry animation and the start of the exit animation.
  float keep_duration = 5.0f;
  engine::Ref<TextAnimation> _Animation;
  std::function<void()> _EndCallBack;

 protected:
  void Start() override;

 private:
  void FindAnimation();
  void OnAnimShowEnd();
  void HideNow();
  void OnAnimHideEnd();
  void AnswerRefused();
  void Detach();

  SubscriptionId show_end_;
  SubscriptionId hide_end_;
  std::vector<std::function<void()>> refused_;
};
