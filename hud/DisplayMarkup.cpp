#include "hud/DisplayMarkup.h"

void DisplayMarkup::Reduce(std::string& text) {
  // The markup characters are ASCII, so byte offsets are safe in UTF-8 text.
  const std::size_t open = text.find('[');
  if (open == std::string::npos) return;
  const std::size_t close = text.find(']', open);
  if (close == std::string::npos) return;
  const std::size_t colon = text.find(':', open);
  if (colon == std::string::npos || colon > close) return;
  const std::string pair = text.substr(open, close - open + 1);
  const std::string shown = text.substr(open + 1, colon - open - 1);
  for (std::size_t at = text.find(pair); at != std::string::npos; at = text.find(pair, at + shown.size())) {
    text.replace(at, pair.size(), shown);
  }
}
