/*
 * Owns the process-wide maps as function-local statics: a map is built on the first call of its
 * accessor and returned by reference, so its callers share and edit the same one.
 */
#include "persistence/context/RuntimeContext.h"

namespace {

// Reserving 200, for example, lets the first 200 entries go in without a rehash.
template <class Map>
Map MakeWithCapacity(std::size_t capacity) {
  Map map;
  map.reserve(capacity);
  return map;
}

}  // namespace

std::unordered_map<std::string, std::string>& RuntimeContext::location_map() {
  static auto map = MakeWithCapacity<std::unordered_map<std::string, std::string>>(200);
  return map;
}

std::unordered_map<std::string, std::vector<std::string>>& RuntimeContext::depends_map() {
  static auto map = MakeWithCapacity<std::unordered_map<std::string, std::vector<std::string>>>(200);
  return map;
}

std::unordered_map<std::string, std::string>& RuntimeContext::resource_names() {
  static auto map = MakeWithCapacity<std::unordered_map<std::string, std::string>>(100);
  return map;
}

std::unordered_map<MaterialVariant, std::shared_ptr<SharedMaterialUsage>>&
RuntimeContext::shared_materials() {
  // Starts without a reserve, so it rehashes as variants are added.
  static std::unordered_map<MaterialVariant, std::shared_ptr<SharedMaterialUsage>> map;
  return map;
}

std::unordered_map<std::string, std::shared_ptr<engine::AssetBundle>>& RuntimeContext::loaded_abs() {
  static std::unordered_map<std::string, std::shared_ptr<engine::AssetBundle>> map;
  return map;
}
