#pragma once

#include <optional>
#include <vector>

#include "app_main/testing/ScriptDriver.h"
#include "subject3/LightData.h"
#include "subject3/LightTab.h"

class LightGroupPanel;

namespace scripttest {

class SessionPlayer;

/// The learner at the light exam's panel: taps its lamp controls by their names and keeps
/// track of the hazard lamps and the indicator stalk, which the lamp knob does not reset.
class LampPanel {
 public:
  explicit LampPanel(SessionPlayer& player) : player_(player), driver_(player) {}

  [[nodiscard]] LightGroupPanel& Panel();
  /// The control named name pressed for seconds and let go.
  void Press(const char* name, double seconds = 0.1);
  /// Everything off, then the lamps of lamps switched on.
  void SwitchOn(const std::vector<LightTab>& lamps);
  /// Waits for the next answer window: the question asked in it, or none when the exam is over
  /// (all answered or failed). The script waits for the question's text, so that its presses
  /// count from the question whatever came before.
  std::optional<LightData> NextQuestion();
  /// Waits for the answer window to close.
  void AwaitJudgement();

 private:
  SessionPlayer& player_;
  ScriptDriver driver_;
  bool hazard_ = false;
  bool indicating_ = false;
};

}  // namespace scripttest
