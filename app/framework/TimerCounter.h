#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CloneMap;
class Text;
}  // namespace engine

/// Holds the two labels of a timer row in the panel templates: its name and its count. No
/// behaviour of its own; whoever runs the timer writes the labels.
class TimerCounter final : public engine::Behaviour {
 public:
  /// The timer's name label; none when the template has none.
  engine::Ref<engine::Text> timer_name;
  /// The timer's count label; none when the template has none.
  engine::Ref<engine::Text> timer_count;

 protected:
  void RemapReferences(const engine::CloneMap& map) override;
};
