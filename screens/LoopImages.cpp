#include "screens/LoopImages.h"

#include "platform/core/CloneMap.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace {

engine::RectTransform* RectOf(engine::SceneObject* object) {
  return object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
}

engine::RectTransform* RectOf(const engine::Ref<engine::RawImage>& image) {
  return image ? &image->GetRectTransform() : nullptr;
}

}  // namespace

void LoopImages::Show(std::shared_ptr<engine::Texture> picture) {
  if (picture) urlBgGroup.push_back(std::move(picture));
}

void LoopImages::Clear() {
  urlBgGroup.clear();
  isFup = false;
  current = 0;
  dex = 0;
  timeInterval = 0.0f;
}

engine::SceneObject* LoopImages::Slot(int index) const {
  switch (index) {
    case 0:
      return tempObj0.Get();
    case 1:
      return tempObj1.Get();
    case 2:
      return tempObj2.Get();
    default:
      return nullptr;
  }
}

void LoopImages::SetSlotPicture(int index, const std::shared_ptr<engine::Texture>& picture) const {
  if (engine::SceneObject* slot = Slot(index)) {
    if (auto* image = slot->GetComponent<engine::RawImage>()) image->SetTexture(picture);
  }
}

std::shared_ptr<engine::Texture> LoopImages::SlotPicture(int index) const {
  engine::SceneObject* slot = Slot(index);
  auto* image = slot != nullptr ? slot->GetComponent<engine::RawImage>() : nullptr;
  return image != nullptr ? image->GetTexture() : nullptr;
}

void LoopImages::ShowEverywhere(const std::shared_ptr<engine::Texture>& picture) {
  for (int slot = 0; slot < 3; ++slot) SetSlotPicture(slot, picture);
}

void LoopImages::StartTheAnimation() {
  if (urlBgGroup.empty()) return;
  if (current < 0 || current >= static_cast<int>(urlBgGroup.size())) current = 0;
  SetSlotPicture(0, urlBgGroup[static_cast<std::size_t>(current)]);
  // The steps assume slot 0 on B, 1 on C and 2 on A; a restart must not inherit a half
  // turned rotation.
  const engine::RectTransform* anchors[3] = {RectOf(elementB), RectOf(elementC), RectOf(elementA)};
  for (int slot = 0; slot < 3; ++slot) {
    engine::RectTransform* rect = RectOf(Slot(slot));
    if (rect == nullptr || anchors[slot] == nullptr) continue;
    engine::Tweens::Kill(*rect);
    rect->SetAnchoredPosition(anchors[slot]->AnchoredPosition());
  }
  dex = 0;
  timeInterval = 0.0f;
  isFup = true;
}

void LoopImages::FixedUpdate() {
  if (!isFup || urlBgGroup.empty()) return;
  timeInterval += engine::Time::FixedDeltaTime();
  if (timeInterval <= startInterval) return;
  timeInterval = 0.0f;
  Step(dex);
  dex = (dex + 1) % 3;
}

void LoopImages::Step(int step) {
  current = (current + 1) % static_cast<int>(urlBgGroup.size());
  const int leaving = step;
  const int entering = (step + 1) % 3;
  const int waiting = (step + 2) % 3;
  SetSlotPicture(entering, urlBgGroup[static_cast<std::size_t>(current)]);
  const engine::RectTransform* a = RectOf(elementA);
  const engine::RectTransform* b = RectOf(elementB);
  const engine::RectTransform* c = RectOf(elementC);
  if (engine::RectTransform* rect = RectOf(Slot(leaving)); rect != nullptr && a != nullptr) {
    engine::Tweens::AnchorPos(*rect, a->AnchoredPosition(), kSlideSeconds);
  }
  if (engine::RectTransform* rect = RectOf(Slot(entering)); rect != nullptr && b != nullptr) {
    engine::Tweens::AnchorPos(*rect, b->AnchoredPosition(), kSlideSeconds);
  }
  if (engine::RectTransform* rect = RectOf(Slot(waiting)); rect != nullptr && c != nullptr) {
    engine::Tweens::Kill(*rect);
    rect->SetAnchoredPosition(c->AnchoredPosition());
  }
}

void LoopImages::RemapReferences(const engine::CloneMap& map) {
  map.Remap(elementA);
  map.Remap(elementB);
  map.Remap(elementC);
  map.Remap(tempObj0);
  map.Remap(tempObj1);
  map.Remap(tempObj2);
}
