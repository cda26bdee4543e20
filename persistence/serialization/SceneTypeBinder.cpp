/*
 * Turns a stored type name into its canonical key, replaces the moved type's name in it and looks
 * the key up in the global registry. A name that has no canonical form yields no key and so binds
 * to null.
 */
#include "persistence/serialization/SceneTypeBinder.h"

#include <string>

#include "persistence/serialization/TypeName.h"
#include "persistence/serialization/TypeRegistry.h"

namespace {

constexpr std::string_view kMovedName = "Plintor.Designer.DesignType";
constexpr std::string_view kCurrentName = "Plintor.DesignType";

bool IsNameBoundary(char c) {
  return c == '[' || c == ']' || c == ',';
}

/// Renames whole occurrences of the moved type, also inside generic arguments.
void RenameMovedType(std::string& key) {
  // Only whole names are replaced: "Plintor.Designer.DesignTypeInfo" stays as it is, because "I"
  // is no boundary. Each step moves past the text just handled, so the loop ends.
  for (std::size_t at = key.find(kMovedName); at != std::string::npos; at = key.find(kMovedName, at)) {
    const std::size_t end = at + kMovedName.size();
    const bool starts = at == 0 || IsNameBoundary(key[at - 1]);
    const bool ends = end == key.size() || IsNameBoundary(key[end]);
    if (starts && ends) {
      key.replace(at, kMovedName.size(), kCurrentName);
      at += kCurrentName.size();
    } else {
      at = end;
    }
  }
}

}  // namespace

std::optional<std::string> SceneTypeBinder::BoundKey(std::string_view full_type_name) {
  auto key = TypeName::CanonicalOf(full_type_name);
  if (key) RenameMovedType(*key);
  return key;
}

const TypeInfo* SceneTypeBinder::Bind(std::string_view, std::string_view full_type_name) {
  const auto key = BoundKey(full_type_name);
  return key ? TypeRegistry::Global().FindByKey(*key) : nullptr;
}
