#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Vector3.h"

/// The text of a per-car parameter file and its lookup rules. A value is searched from the
/// first "[section]" to the end of the whole text (not only to the next section), the key
/// must stand as a whole word, a "#" ends the line and a "#" in the two characters before
/// the key comments the entry out. Every "*" in a value reads as "=".
///
/// The number readers are locale-independent ("." decimal point) and tolerate blanks; they
/// return none for an empty value, and log a warning naming the key and the file for a
/// present value that does not parse, so that a bad entry is skipped, never fatal.
class SetupText {
 public:
  SetupText() = default;
  /// file_label names the file in warnings.
  SetupText(std::string text, std::string file_label);

  [[nodiscard]] const std::string& Text() const { return text_; }
  /// The file's name as warnings give it.
  [[nodiscard]] const std::string& FileLabel() const { return file_label_; }
  [[nodiscard]] bool Empty() const { return text_.empty(); }
  /// True when the text contains `needle` anywhere (used for optional "[section]" tests).
  [[nodiscard]] bool Contains(std::string_view needle) const;

  /// The raw, untrimmed value of key searched from section's start; empty when missing,
  /// commented out, or the section does not occur.
  [[nodiscard]] std::string Value(std::string_view section, std::string_view key) const;

  [[nodiscard]] std::optional<float> Float(std::string_view section, std::string_view key) const;
  [[nodiscard]] std::optional<int> Int(std::string_view section, std::string_view key) const;
  [[nodiscard]] std::optional<bool> Bool(std::string_view section, std::string_view key) const;
  /// Three numbers separated by ","; surrounding "(" and ")" are ignored.
  [[nodiscard]] std::optional<engine::Vector3> Vector(std::string_view section, std::string_view key) const;

  /// Locale-independent parsers on a raw value; none when it is not exactly one number
  /// (blanks around it allowed).
  [[nodiscard]] static std::optional<float> ParseFloat(std::string_view text);
  [[nodiscard]] static std::optional<int> ParseInt(std::string_view text);
  [[nodiscard]] static std::optional<bool> ParseBool(std::string_view text);
  [[nodiscard]] static std::optional<engine::Vector3> ParseVector(std::string_view text);
  [[nodiscard]] static std::string_view Trim(std::string_view text);

 private:
  void WarnUnparsable(std::string_view section, std::string_view key, std::string_view value) const;

  std::string text_;
  std::string file_label_;
};
