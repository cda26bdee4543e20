#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CloneMap;
class Text;
}  // namespace engine

/// One row of the Subject 2 result: the mistake and "扣 <n>分".
class ErrorScoreInfo : public engine::Behaviour {
 public:
  ErrorScoreInfo() = default;
  ErrorScoreInfo(const ErrorScoreInfo& other) = default;

  void Show(const std::string& text, int points);

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::Text> info;
  engine::Ref<engine::Text> score;
};
