/*
 * Keeps the process-wide table that leads from an asset type name to its C++ type and type-erased
 * reader. The typed Register wraps its reader and ends in RegisterErased; BundleContent uses Find
 * to compare types and again to decode.
 */
#include "platform/bundle/BundleAssetTypes.h"

#include <array>
#include <map>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Readers are code, the same for every World of the process, hence process-wide.
std::map<std::string, BundleAssetTypes::Registration, std::less<>>& Registry() {
  static std::map<std::string, BundleAssetTypes::Registration, std::less<>> registry;
  return registry;
}

// These are the kinds BundleContent resolves before it asks the registry, so a kind added there
// belongs here too.
constexpr std::array<std::string_view, 6> kBuiltIn = {"template", "mesh", "texture",
                                                      "material", "text", "audio"};

}  // namespace

void BundleAssetTypes::RegisterErased(std::string type_name, std::type_index type, ErasedReader reader) {
  if (IsBuiltIn(type_name) || type_name.empty() || !reader) {
    Log::Error("BundleAssetTypes: cannot register the asset type '" + type_name +
               "' (built in, unnamed or without a reader)");
    return;
  }
  Registry().insert_or_assign(std::move(type_name), Registration{type, std::move(reader)});
}

void BundleAssetTypes::Unregister(std::string_view type_name) {
  const auto found = Registry().find(type_name);
  if (found != Registry().end()) Registry().erase(found);
}

std::optional<BundleAssetTypes::Registration> BundleAssetTypes::Find(std::string_view type_name) {
  const auto found = Registry().find(type_name);
  if (found == Registry().end()) return std::nullopt;
  // Handed out as a copy, so a reader may unregister or replace its own kind while it runs.
  return found->second;
}

bool BundleAssetTypes::IsBuiltIn(std::string_view type_name) {
  for (const std::string_view kind : kBuiltIn) {
    if (kind == type_name) return true;
  }
  return false;
}

void BundleAssetTypes::Reset() {
  Registry().clear();
}

}  // namespace engine
