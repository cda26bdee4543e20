#pragma once

#include <string>

/// One test item of a Subject 3 run as the result screen lists it.
struct TaskGroupAll {
  std::string name;
  /// The item finished without errors.
  bool isComplete = false;
};
