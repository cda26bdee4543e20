#pragma once

#include <string>

/// Marks an object whose children the editor exposes; carried, read by nothing.
struct ExposedParent {
  std::string Tag = "Default";
};
