#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"

/// The parameters of a hint animation of the tutorial overlay (the clutch and steering
/// hints). The animation itself is the template's; the overlay only sets its parameter.
class HintAnimation : public engine::Behaviour {
 public:
  /// The parameter that chooses the hint's direction (-1 press, 1 release).
  static constexpr const char* kDirection = "New Float";

  HintAnimation() = default;
  HintAnimation(const HintAnimation& other) = default;

  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  /// 0 for a parameter never set.
  [[nodiscard]] float GetFloat(std::string_view name) const {
    const auto found = floats_.find(name);
    return found == floats_.end() ? 0.0f : found->second;
  }

 private:
  std::map<std::string, float, std::less<>> floats_;
};
