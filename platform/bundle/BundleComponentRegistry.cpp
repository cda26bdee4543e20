/*
 * Maps component type names to their field tables, starting from the engine's own set on first
 * use. Registering a name again overwrites its table, and Reset rebuilds the starting set.
 */
#include "platform/bundle/BundleComponentRegistry.h"

#include <map>
#include <string>

#include "platform/bundle/EngineComponentFields.h"

namespace engine {
namespace {

using Table = std::map<std::string, ComponentFields, std::less<>>;

Table EngineTable() {
  Table table;
  for (ComponentFields& fields : EngineComponentFields::All()) {
    // The name is taken out before fields is moved into the table.
    std::string name = fields.TypeName();
    table.insert_or_assign(std::move(name), std::move(fields));
  }
  return table;
}

// The field tables describe code, the same for every World of the process.
Table& Registry() {
  static Table registry = EngineTable();
  return registry;
}

}  // namespace

void BundleComponentRegistry::Register(ComponentFields fields) {
  std::string name = fields.TypeName();
  Registry().insert_or_assign(std::move(name), std::move(fields));
}

void BundleComponentRegistry::Unregister(std::string_view type_name) {
  const auto found = Registry().find(type_name);
  if (found != Registry().end()) Registry().erase(found);
}

const ComponentFields* BundleComponentRegistry::Find(std::string_view type_name) {
  const auto found = Registry().find(type_name);
  // Points into the map: adding other types leaves it valid, while Unregister of this type or
  // Reset ends it.
  return found == Registry().end() ? nullptr : &found->second;
}

void BundleComponentRegistry::Reset() {
  Registry() = EngineTable();
}

}  // namespace engine
