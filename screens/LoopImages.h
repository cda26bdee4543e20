#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RawImage.h"

namespace engine {
class CloneMap;
class Texture;
}  // namespace engine

/// A three-slot picture carousel: one picture shown on anchor B, the next waiting on C, the
/// previous one leaving to A. Each step slides two slots for 0.2 s and moves the third at
/// once, so no object is created while it runs. Main thread only.
class LoopImages : public engine::Behaviour {
 public:
  static constexpr float kSlideSeconds = 0.2f;

  LoopImages() = default;
  LoopImages(const LoopImages& other) = default;

  /// Appends a picture (null pictures are ignored).
  void Show(std::shared_ptr<engine::Texture> picture);
  /// Forgets every picture and stops the rotation, so one school's pictures never mix
  /// with the next one's.
  void Clear();
  /// Puts picture `current` into slot 0, places the slots on B, C and A and starts.
  void StartTheAnimation();
  /// The picture shown by slot index (0..2); null when the slot has none.
  [[nodiscard]] std::shared_ptr<engine::Texture> SlotPicture(int index) const;
  /// Puts picture into every slot (the school cover).
  void ShowEverywhere(const std::shared_ptr<engine::Texture>& picture);

  void RemapReferences(const engine::CloneMap& map) override;

  /// Anchors: A where a picture leaves to, B the shown position, C where the next waits.
  engine::Ref<engine::RawImage> elementA;
  engine::Ref<engine::RawImage> elementB;
  engine::Ref<engine::RawImage> elementC;
  /// The moving slots; each carries a RawImage.
  engine::Ref<engine::SceneObject> tempObj0;
  engine::Ref<engine::SceneObject> tempObj1;
  engine::Ref<engine::SceneObject> tempObj2;
  /// Pictures in the order they finished loading.
  std::vector<std::shared_ptr<engine::Texture>> urlBgGroup;
  float timeInterval = 0.0f;
  /// Seconds between slides.
  float startInterval = 2.0f;
  /// Index in urlBgGroup of the picture put into a slot last.
  int current = 0;
  /// Next step of the rotation (0, 1, 2).
  int dex = 0;
  bool isFup = false;

 protected:
  void FixedUpdate() override;
  void OnDisable() override { isFup = false; }

 private:
  [[nodiscard]] engine::SceneObject* Slot(int index) const;
  void SetSlotPicture(int index, const std::shared_ptr<engine::Texture>& picture) const;
  void Step(int step);
};
