#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CloneMap;
class Image;
class Text;
}  // namespace engine

/// One test-item row of the Subject 3 result: the item's name with a tick (no errors) or
/// a cross.
class Element : public engine::Behaviour {
 public:
  Element() = default;
  Element(const Element& other) = default;

  void Show(const std::string& name, bool isCorr);

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Text> elName;
  engine::Ref<engine::Image> correct;
  engine::Ref<engine::Image> error;
};
