/*
 * Answers name, tag and transform queries from the owning object and makes the copies Instantiate
 * needs. Members that test owner_ also work on a component not yet attached; GetTransform does not
 * test it and needs an owner.
 */
#include "platform/core/Component.h"

#include <typeinfo>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}

namespace {
// A component being copied by Instantiate has no owner yet.
const std::string kNoName;
}  // namespace

void Component::NoteSceneChange() const {
  if (owner_ != nullptr) owner_->GetWorld().NoteSceneChange();
}

// Returns a reference, so the ownerless case needs a string that outlives the call.
const std::string& Component::Name() const {
  return owner_ != nullptr ? owner_->Name() : kNoName;
}

void Component::SetName(std::string name) {
  if (owner_ != nullptr) owner_->SetName(std::move(name));
}

const std::string& Component::Tag() const {
  return owner_ != nullptr ? owner_->Tag() : kNoName;
}

bool Component::CompareTag(std::string_view tag) const {
  return owner_ != nullptr && owner_->CompareTag(tag);
}

std::unique_ptr<Component> Component::Clone() const {
  // The copy constructor carries clone_fn_ along, so a copy can itself be cloned.
  if (clone_fn_ != nullptr) return clone_fn_(*this);
  Log::Error(std::string("Instantiate: component ") + typeid(*this).name() + " on '" + Name() +
             "' cannot be copied; give it a copy constructor or override Clone()");
  return nullptr;
}

}  // namespace engine
