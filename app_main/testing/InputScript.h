#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/KeyCode.h"

namespace scripttest {

/// One line of a recorded input script.
///
/// The text form, one action a line ('#' starts a comment):
///   t=1.20 down 960 540      pointer 0 goes down at (960, 540)
///   t=1.24 move#1 900 500    pointer 1 moves
///   t=1.40 up                pointer 0 goes up where it last was
///   t=0.50 host 2,u,t,0      a host message arrives
///   t=3.00 end               the script ends here (its last frame)
///   wait "开始考试" 20        waits, up to 20 s, until a visible text contains the quote
///   t=2.00 key W down        a key goes down (A-Z, 0-9, Space, Up, Down, Left, Right,
///                            Backspace, Return); "up" lifts it
///   mode desk                first line only: one mouse pointer (pointer 0) and the keyboard
///   gone "近光" 20            waits, up to 20 s, until no visible text contains the quote
///   t=0.50 type "learner"    the quoted text is typed on the keyboard (into the focused field)
/// Positions are pixels of the UI's reference resolution (1920 x 1080) from the top-left
/// corner, as on a screenshot of the window. Times are seconds since the script's start or
/// since its last wait (or gone) ended, whichever is later; they never decrease between two waits.
struct ScriptLine {
  enum class Kind { Down, Move, Up, Host, End, Wait, Gone, Key, Type };

  Kind kind = Kind::Move;
  double time_s = 0.0;
  int pointer = 0;
  float x = 0.0f;
  float y = 0.0f;
  /// Up only: false when the line gave no position.
  bool has_position = true;
  /// Host: the message; Wait and Gone: the text waited for; Type: the text typed.
  std::string text;
  /// Wait and Gone only.
  double timeout_s = 10.0;
  /// Key only: pressed, else released.
  bool key_down = false;
};

class InputScript {
 public:
  /// Upper bounds on outside input: a script is a short text of actions.
  static constexpr std::size_t kMaxBytes = 1 << 20;
  static constexpr double kMaxTimeS = 3600.0;
  static constexpr int kMaxPointers = 10;

  /// Parses the text form; on a malformed line returns nothing and sets error to
  /// "line N: what".
  [[nodiscard]] static std::optional<InputScript> Parse(std::string_view text, std::string& error);
  [[nodiscard]] static std::optional<InputScript> Load(const std::string& path, std::string& error);

  /// The text form, parsing back to the same lines (times to the millisecond, positions to
  /// a tenth of a pixel).
  [[nodiscard]] std::string Write() const;
  /// A position as its text form reads back.
  [[nodiscard]] static float AsWritten(float coordinate);
  /// The key a key line names; nothing for a name the scripts do not use.
  [[nodiscard]] static std::optional<engine::KeyCode> KeyNamed(std::string_view name);

  /// Played as at a desktop: pointer 0 is the mouse, no other pointer is used.
  bool desk = false;
  std::vector<ScriptLine> lines;
};

}  // namespace scripttest
