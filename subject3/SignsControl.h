#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CloneMap;
class Image;
}  // namespace engine

/// A column of road-sign pictures on the screen, all hidden, of which one can flash
/// (alpha ping-pong, 0.5 s up and 0.5 s down, on unscaled time so it runs during pause).
class SignsControl : public engine::Behaviour {
 public:
  static constexpr int kNone = -2;
  /// Vertical spacing of the signs, UI units.
  static constexpr float kSpacing = 70.0f;

  SignsControl() = default;
  SignsControl(const SignsControl&) = default;

  std::vector<engine::Ref<engine::Image>> signsList;
  int totalNum = 0;
  int curSign = kNone;
  float timer = 0.0f;

  /// Makes sign index the flashing one; the current index or one beyond the list is ignored.
  void flashSign(int index);
  /// Every sign keeps its colour with alpha 0.
  void hideSigns();

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;
  void Update() override;
};
