/*
 * Fills numbered places such as {0} in a prompt pattern and turns floats into short text.
 */
#include "subject2/PromptText.h"

#include <cmath>
#include <cstdio>

std::string PromptText::Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string text;
  text.reserve(pattern.size() + 16);
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find('{', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = pattern.find('}', open);
    if (close == std::string_view::npos) break;
    text.append(pattern.substr(at, open - at));
    const std::string_view place = pattern.substr(open + 1, close - open - 1);
    std::size_t index = 0;
    // At most two digits keep index within 99, so the sum below cannot overflow.
    bool numeric = !place.empty() && place.size() <= 2;
    for (const char c : place) {
      if (c < '0' || c > '9') {
        numeric = false;
        break;
      }
      index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    if (numeric && index < args.size()) {
      text.append(*(args.begin() + index));
    } else {
      // A place that is not a number, or has no argument, stays as written: with the one argument
      // "a", "{0}{1}" gives "a{1}".
      text.append(pattern.substr(open, close - open + 1));
    }
    at = close + 1;
  }
  text.append(pattern.substr(at));
  return text;
}

std::string PromptText::Number(float value) {
  if (!std::isfinite(value)) return "0";
  char buffer[32];
  // Whole values below 1e9 avoid %g, which would print 1500000 as 1.5e+06; the rest get six
  // significant digits, so 1234.567 becomes 1234.57.
  if (value == std::trunc(value) && std::fabs(value) < 1e9f) {
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
  } else {
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  }
  return buffer;
}
