/*
 * Stacks the child pictures in a column below the first and pulses the alpha of one of them. Start
 * has to run before flashSign can choose a sign, since totalNum is 0 until then and an index of 0
 * or more is refused.
 */
#include "subject3/SignsControl.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"

void SignsControl::Start() {
  engine::Transform& root = GetTransform();
  totalNum = root.ChildCount();
  signsList.clear();
  engine::Vector3 first;
  for (int i = 0; i < totalNum; ++i) {
    engine::Transform* child = root.GetChild(i);
    if (i == 0) first = child->LocalPosition();
    child->SetLocalPosition(first - engine::Vector3(0.0f, kSpacing * static_cast<float>(i), 0.0f));
    // A child without an image still takes a slot, which keeps list indices equal to child
    // indices.
    signsList.emplace_back(child->Owner().GetComponent<engine::Image>());
  }
  curSign = kNone;
  hideSigns();
}

void SignsControl::hideSigns() {
  for (const engine::Ref<engine::Image>& sign : signsList) {
    if (!sign) continue;
    engine::Color colour = sign->GetColor();
    colour.a = 0.0f;
    sign->SetColor(colour);
  }
}

void SignsControl::flashSign(int index) {
  // Repeating the current index does not restart its pulse. A negative index passes this test,
  // hides every sign and stops the flashing.
  if (index == curSign || index >= totalNum) return;
  curSign = index;
  hideSigns();
  timer = 0.0f;
}

void SignsControl::Update() {
  if (curSign < 0 || curSign >= totalNum) return;
  // Doubled time gives alpha 0.5 after 0.25 s and again, on the way down, after 0.75 s.
  timer += 2.0f * engine::Time::UnscaledDeltaTime();
  if (static_cast<std::size_t>(curSign) >= signsList.size()) return;
  if (engine::Image* sign = signsList[static_cast<std::size_t>(curSign)].Get()) {
    engine::Color colour = sign->GetColor();
    colour.a = engine::Mathf::PingPong(timer, 1.0f);
    sign->SetColor(colour);
  }
}

void SignsControl::RemapReferences(const engine::CloneMap& map) {
  for (auto& sign : signsList) map.Remap(sign);
}
