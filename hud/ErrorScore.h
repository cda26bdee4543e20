#pragma once

#include <string>

/// One deduction of a session: the mistake as shown and the points taken off.
struct ErrorScore {
  std::string error;
  int score = 0;
};
