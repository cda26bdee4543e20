#pragma once

#include <vector>

#include "platform/bundle/ComponentFields.h"

namespace engine {

/// The field tables of the engine's own components (README.md, "Engine components").
class EngineComponentFields {
 public:
  [[nodiscard]] static std::vector<ComponentFields> All();
};

}  // namespace engine
