/*
 * Builds a table from control names to on-screen controls once, in Awake(), and answers by-name
 * queries from it afterwards. Register() searches a group's descendants for the name and stores a
 * binding even when nothing was found, after logging an error. GetButton(), GetTrigger() and
 * GetAxis() go through Find(), which hides absent and destroyed controls behind null. The controls
 * are not searched for again, so one added after Awake() stays unknown to the table.
 */
#include "vehicle/InputMapping.h"

#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "vehicle/InputValueSource.h"

engine::Ref<InputMapping> InputMapping::Instance;
bool InputMapping::autoClutch = false;

namespace {

// The control of an object: its first live component that is an input control.
std::pair<engine::Component*, InputValueSource*> ControlOf(const engine::SceneObject& object) {
  // The cast goes sideways from Component to an interface it does not derive from, so it needs the
  // object's real type. Both pointers are returned because the component tells liveness and the
  // interface gives the values.
  for (const auto& component : object.Components()) {
    if (!component->IsAlive()) continue;
    if (auto* control = dynamic_cast<InputValueSource*>(component.get())) return {component.get(), control};
  }
  return {nullptr, nullptr};
}

}  // namespace

// Awake() resolves the controls from these two references, so a remap after it leaves key_mappings
// unchanged.
void InputMapping::RemapReferences(const engine::CloneMap& map) {
  map.Remap(directionControl);
  map.Remap(powerControl);
}

void InputMapping::Awake() {
  key_mappings.reserve(32);
  const engine::Transform* direction = directionControl.Get();
  const engine::Transform* power = powerControl.Get();
  const engine::Transform* own = &GetTransform();
  for (const char* key : {SteerKey, HornKey, TurnLeftKey, TurnRightKey}) Register(key, direction);
  Register(SafetyBeltKey, own);
  for (const char* key : {ClutchKey, BrakeKey, ThrottleKey, HandbrakeKey, MGearwKey, MGearxKey, AGearKey}) {
    Register(key, power);
  }
  Register(StartEngineKey, own);
  // A table created later takes over here, while the earlier one keeps its own bindings.
  Instance = this;
}

void InputMapping::Register(const char* key, const engine::Transform* group) {
  Binding binding;
  if (group != nullptr) {
    if (const engine::Transform* node = group->FindDescendant(key)) {
      auto [component, control] = ControlOf(node->Owner());
      binding.component = component;
      binding.control = control;
    }
  }
  // A null group, a name not found and an object without a control all end here with an empty
  // binding.
  if (binding.control == nullptr) {
    engine::Log::Error("在" + (group != nullptr ? group->Name() : std::string("null")) +
                       "没找到组件InputControl");
  }
  key_mappings[key] = binding;
}

InputValueSource* InputMapping::GetComponentInputControl(const engine::Transform* node,
                                                         std::string_view name) {
  if (node != nullptr) {
    if (const engine::Transform* found = node->FindDescendant(name)) {
      if (auto* control = ControlOf(found->Owner()).second) return control;
    }
  }
  engine::Log::Error("在" + (node != nullptr ? node->Name() : std::string("null")) +
                     "没找到组件InputControl");
  return nullptr;
}

const InputValueSource* InputMapping::Find(std::string_view key) const {
  const auto found = key_mappings.find(std::string(key));
  // The component reference must be tested before control is used: control is a raw pointer and
  // would dangle once the component is destroyed.
  if (found == key_mappings.end() || !found->second.component) return nullptr;
  return found->second.control;
}

engine::Component* InputMapping::GetControl(std::string_view key) const {
  const auto found = key_mappings.find(std::string(key));
  return found != key_mappings.end() ? found->second.component.Get() : nullptr;
}

bool InputMapping::GetButton(std::string_view key) const {
  const InputValueSource* control = Find(key);
  return control != nullptr && control->Pressing();
}

bool InputMapping::GetTrigger(std::string_view key) const {
  const InputValueSource* control = Find(key);
  return control != nullptr && control->Triggered();
}

// A 0 can also come from a control at rest; GetControl() tells the two apart.
float InputMapping::GetAxis(std::string_view key) const {
  const InputValueSource* control = Find(key);
  return control != nullptr ? control->Value() : 0.0f;
}
