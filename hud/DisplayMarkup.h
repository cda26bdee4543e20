#pragma once

#include <string>

/// The display markup of speech and prompt texts: a bracketed pair "[shown:spoken]". The
/// screen shows the part before the colon, speech says the part after it.
class DisplayMarkup {
 public:
  DisplayMarkup() = delete;

  /// Replaces every occurrence of the text's first bracketed pair by its displayed part.
  /// A text without "[", without a later "]", or without ":" inside the pair is unchanged;
  /// only the first pair's spelling is reduced.
  static void Reduce(std::string& text);
};
