/*
 * Keeps one process-wide map from key to builder and turns a builder into a template root when Get
 * asks for it. The roots live in the current World's TemplateStore, each tagged with the version
 * of the registration that built it. Get compares the two versions, so a replaced builder takes
 * effect on the next Get, not inside Register.
 */
#include "platform/resources/Templates.h"

#include <cstdint>
#include <map>

#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/resources/TemplateStore.h"

namespace engine {
namespace {

struct Registration {
  Templates::Builder builder;
  std::uint64_t version = 0;
};

// The builders are code, the same for every World of the process, hence process-wide.
std::map<std::string, Registration, std::less<>>& Registry() {
  static std::map<std::string, Registration, std::less<>> registry;
  return registry;
}

// One counter serves all keys, so a key that is unregistered and registered again gets a fresh
// number and cannot match a root built earlier.
std::uint64_t NextVersion() {
  static std::uint64_t version = 0;
  return ++version;
}

// "UIPrefab/HomePanel" gives "HomePanel"; a key without a slash is used whole.
std::string RootName(std::string_view key) {
  const std::size_t slash = key.rfind('/');
  return std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
}

}  // namespace

void Templates::Register(std::string key, Builder builder) {
  if (!builder) {
    Log::Error("Templates: the builder for '" + key + "' is empty; pass a function that fills the template");
    return;
  }
  Registry()[std::move(key)] = Registration{std::move(builder), NextVersion()};
}

// Roots already built stay in their stores, but Get looks in the registry first and so returns
// none for the key.
void Templates::Unregister(std::string_view key) {
  const auto found = Registry().find(key);
  if (found != Registry().end()) Registry().erase(found);
}

bool Templates::IsRegistered(std::string_view key) {
  return Registry().find(key) != Registry().end();
}

Ref<SceneObject> Templates::Get(std::string_view key) {
  const auto found = Registry().find(key);
  if (found == Registry().end()) return {};
  const Registration& registration = found->second;
  TemplateStore& store = World::Current().Service<TemplateStore>();
  const std::string name(key);
  TemplateStore::Entry* built = store.Find(name);
  if (built != nullptr && built->root && built->version == registration.version) return built->root;
  if (built != nullptr && built->root) Object::DestroyImmediate(built->root.Get());

  SceneObject& root = SceneObject::CreateTemplate(RootName(key));
  // Copied: a builder may register templates itself, which could move the registry entry.
  const Builder builder = registration.builder;
  // Read before the builder runs: if the builder registers its own key again, the stored version
  // is the older one and the next Get rebuilds.
  const std::uint64_t version = registration.version;
  builder(root);
  store.Put(name, {Ref<SceneObject>(&root), version});
  return Ref<SceneObject>(&root);
}

}  // namespace engine
