#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

/// Fills the numbered places ("{0}", "{1}", ...) of the session's prompt and error texts.
class PromptText {
 public:
  /// pattern with each "{i}" replaced by args[i]; places without an argument stay as they are.
  [[nodiscard]] static std::string Fill(std::string_view pattern,
                                        std::initializer_list<std::string_view> args);
  /// A number as the school's texts show it: whole numbers without a decimal point, others
  /// with up to six significant digits (20 -> "20", 0.5 -> "0.5").
  [[nodiscard]] static std::string Number(float value);
  [[nodiscard]] static std::string Number(int value) { return std::to_string(value); }
};
