#include "scene/TriggerCheck.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/bundle/BundleJson.h"
#include "platform/bundle/ComponentFields.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Listener chains are a segment and its polyline; anything this long is a loop.
constexpr int kMaxChain = 16;

bool IsHuman(const engine::Collider& other) {
  return other.Owner().Name().find("human") != std::string::npos;
}

}  // namespace

TriggerCheck::TriggerCheck(const TriggerCheck& other)
    : ConditionCheck(other),
      customIID(other.customIID),
      customTag(other.customTag),
      检测轮胎(other.检测轮胎),
      m_Trigger(other.m_Trigger) {}

engine::ComponentFields TriggerCheck::BundleFields() {
  using engine::BundleJson;
  using engine::FieldContext;
  using engine::Json;
  engine::ComponentFields fields = engine::ComponentFields::Of<TriggerCheck>("TriggerCheck");
  fields.Custom<TriggerCheck>("customIID", [](TriggerCheck& t, const Json& v, const FieldContext&) {
    return BundleJson::Read(v, t.customIID);
  });
  fields.Custom<TriggerCheck>("customTag", [](TriggerCheck& t, const Json& v, const FieldContext&) {
    return BundleJson::Read(v, t.customTag);
  });
  fields.Custom<TriggerCheck>("检测轮胎", [](TriggerCheck& t, const Json& v, const FieldContext&) {
    return BundleJson::Read(v, t.检测轮胎);
  });
  return fields;
}

void TriggerCheck::Check() {
  // Contacts through a segment destroyed meanwhile end here: it will report no exit.
  if (PruneContacts() && contacts_.empty()) m_Trigger = false;
  m_GetValue = m_Trigger;
}

void TriggerCheck::Reset() {
  m_Trigger = false;
  m_GetValue = false;
}

void TriggerCheck::OnStart() {
  ConditionCheck::OnStart();
  m_Trigger = false;
  contacts_.clear();
}

void TriggerCheck::OnTriggerEnter(engine::Collider& other) {
  HandOn(other, Phase::Enter);
}
void TriggerCheck::OnTriggerStay(engine::Collider& other) {
  HandOn(other, Phase::Stay);
}
void TriggerCheck::OnTriggerExit(engine::Collider& other) {
  HandOn(other, Phase::Exit);
}

void TriggerCheck::HandOn(engine::Collider& other, Phase phase) {
  if (IsHuman(other)) return;
  // An entry handler may destroy any trigger of the chain or the other collider, even at
  // once: everything is held by handle and tested after each handler.
  const engine::Ref<TriggerCheck> self = this;
  const engine::Ref<engine::Collider> contact = &other;
  engine::Ref<TriggerCheck> at = this;
  for (int hops = 0; hops < kMaxChain; ++hops) {
    if (phase == Phase::Enter) at->OnEnterEvent.Raise(*at);
    if (!at || !self || !contact) return;
    engine::Ref<TriggerCheck> next = at->listener;
    if (!next) {
      at->Apply(other, *this, phase);
      return;
    }
    at = next;
  }
  engine::Log::Error("TriggerCheck '" + Owner().Name() +
                     "': its listener chain loops; set each segment's listener to its polyline only");
}

bool TriggerCheck::Matches(const engine::Collider& other) const {
  const std::string_view wanted = 检测轮胎 ? kWheelTag : kPlayerTag;
  const engine::SceneObject& object = other.Owner();
  if (object.CompareTag(wanted)) return true;
  // The car tags its root (the rigid body) and leaves the shape objects under it untagged;
  // an untagged part of a body counts with the body's tag.
  if (!object.CompareTag(engine::SceneObject::kUntagged)) return false;
  const engine::Rigidbody* body = other.AttachedRigidbody();
  return body != nullptr && body->Owner().CompareTag(wanted);
}

void TriggerCheck::Apply(engine::Collider& other, TriggerCheck& via, Phase phase) {
  if (!Matches(other)) return;
  PruneContacts();
  const auto same = [&](const Contact& c) { return c.other == &other && c.via == &via; };
  switch (phase) {
    case Phase::Enter:
      contacts_.push_back({&other, &via});
      m_Trigger = true;
      break;
    case Phase::Stay:
      // A contact that began before this trigger started is taken up here.
      if (std::none_of(contacts_.begin(), contacts_.end(), same)) contacts_.push_back({&other, &via});
      m_Trigger = true;
      break;
    case Phase::Exit: {
      const auto found = std::find_if(contacts_.begin(), contacts_.end(), same);
      if (found != contacts_.end()) contacts_.erase(found);
      m_Trigger = !contacts_.empty();
      break;
    }
  }
}

bool TriggerCheck::PruneContacts() {
  return std::erase_if(contacts_, [](const Contact& c) { return !c.other || !c.via; }) > 0;
}
