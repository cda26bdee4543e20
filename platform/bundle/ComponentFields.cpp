/*
 * Keeps one component type's setters in a map by field name; Find returns a pointer into that map,
 * valid only while the table lives.
 */
#include "platform/bundle/ComponentFields.h"

namespace engine {

ComponentFields::ComponentFields(std::string type_name, Adder adder)
    : type_name_(std::move(type_name)), adder_(std::move(adder)) {}

const ComponentFields::Setter* ComponentFields::Find(std::string_view field) const {
  const auto found = setters_.find(field);
  return found == setters_.end() ? nullptr : &found->second;
}

ComponentFields& ComponentFields::Field(std::string name, Setter setter) {
  setters_[std::move(name)] = std::move(setter);
  return *this;
}

}  // namespace engine
