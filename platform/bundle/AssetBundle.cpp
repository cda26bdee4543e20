/*
 * Opens a bundle in steps, from bytes to members to parsed content, and hands out an object only
 * when all of them succeed; otherwise it logs the reason and returns null. Queries and loads are
 * then passed on to the content. Holding the content is what makes a bundle loaded: unloading
 * moves it out, and from then on the null checks make queries come back empty and loads give
 * nothing.
 */
#include "platform/bundle/AssetBundle.h"

#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/bundle/BundleArchive.h"
#include "platform/bundle/BundleAssetTypes.h"
#include "platform/bundle/BundleContent.h"
#include "platform/bundle/BundleMembers.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/TextAsset.h"

namespace engine {

AssetBundle::AssetBundle(std::string name, std::unique_ptr<BundleContent> content)
    : name_(std::move(name)), content_(std::move(content)) {}

// Defined here because unique_ptr needs the complete BundleContent to delete it, and the header
// only declares that class.
AssetBundle::~AssetBundle() = default;

namespace {

std::unique_ptr<BundleContent> OpenContent(std::vector<std::uint8_t> bytes, std::string* reason) {
  auto members = BundleMembers::Open(std::move(bytes), reason);
  if (!members) return nullptr;
  return BundleContent::Parse(std::move(members), reason);
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path) {
  std::string reason;
  auto bytes = BundleArchive::ReadFile(path, &reason);
  std::unique_ptr<BundleContent> content;
  // A failed read leaves the content null as well, so the single check below covers reading,
  // opening and parsing, with the reason from the step that failed.
  if (bytes) content = OpenContent(std::move(*bytes), &reason);
  if (!content) {
    Log::Error("AssetBundle: cannot load " + path.string() + ": " + reason);
    return nullptr;
  }
  // The constructor is private, which std::make_shared could not call.
  return std::shared_ptr<AssetBundle>(new AssetBundle(path.filename().string(), std::move(content)));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string name,
                                                         std::span<const std::uint8_t> bytes) {
  std::string reason;
  // The bytes are copied because opening takes ownership of a vector, while the span only borrows
  // the caller's memory.
  std::unique_ptr<BundleContent> content =
      OpenContent(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), &reason);
  if (!content) {
    Log::Error("AssetBundle: cannot load '" + name + "': " + reason);
    return nullptr;
  }
  return std::shared_ptr<AssetBundle>(new AssetBundle(std::move(name), std::move(content)));
}

bool AssetBundle::Contains(std::string_view asset_name) const {
  return content_ != nullptr && content_->Find(asset_name) != nullptr;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (content_ == nullptr) return names;
  for (const auto& entry : content_->Entries()) names.push_back(entry.name);
  return names;
}

std::string AssetBundle::AssetType(std::string_view asset_name) const {
  const BundleContent::Entry* entry = content_ == nullptr ? nullptr : content_->Find(asset_name);
  return entry == nullptr ? std::string() : entry->type;
}

Ref<SceneObject> AssetBundle::LoadTemplate(std::string_view asset_name) {
  if (content_ == nullptr) return {};
  return content_->LoadTemplate(*this, name_, asset_name);
}

std::shared_ptr<void> AssetBundle::LoadErased(std::type_index type, std::string_view asset_name) {
  if (content_ == nullptr) return nullptr;
  // LoadAsset casts the result back to its type without a check, so the object returned must
  // really be of the type that the index names.
  return content_->LoadShared(*this, name_, type, asset_name);
}

bool AssetBundle::LoadByManifestType(std::string_view asset_name) {
  const std::string type = AssetType(asset_name);
  // An unknown name gives an empty type and returns false here without a log line.
  if (type.empty()) return false;
  if (type == "template") return static_cast<bool>(LoadAsset<SceneObject>(asset_name));
  if (type == "mesh") return LoadAsset<Mesh>(asset_name) != nullptr;
  if (type == "texture") return LoadAsset<Texture2D>(asset_name) != nullptr;
  if (type == "material") return LoadAsset<Material>(asset_name) != nullptr;
  if (type == "text") return LoadAsset<TextAsset>(asset_name) != nullptr;
  if (type == "audio") return LoadAsset<AudioClip>(asset_name) != nullptr;
  // The built-in names are compared first, so a registration under a name such as "mesh" is not
  // consulted here.
  if (const auto registration = BundleAssetTypes::Find(type))
    return LoadErased(registration->type, asset_name) != nullptr;
  Log::Error("AssetBundle '" + name_ + "': asset '" + std::string(asset_name) + "' is of the type '" + type +
             "', which no module registered");
  return false;
}

bool AssetBundle::LoadAllAssets() {
  bool all = true;
  // The names are a copy, so the loop does not depend on the content staying in place while assets
  // load.
  for (const std::string& name : GetAllAssetNames()) {
    // The load stands to the left of && so that it runs even after an earlier failure; the other
    // way round, the first failure would skip the remaining assets.
    all = LoadByManifestType(name) && all;
    if (content_ == nullptr) return false;  // a reader released the bundle
  }
  return all;
}

void AssetBundle::Unload(bool unload_loaded_objects) {
  if (content_ == nullptr) return;
  // Releasing the content while one of its loads is still on the stack would destroy the object
  // that load returns into.
  if (content_->Busy()) {
    Log::Error("AssetBundle '" + name_ + "': Unload from inside an asset's reader is refused");
    return;
  }
  // Moved out first: destruction hooks may ask this bundle for assets, which now gives none.
  std::unique_ptr<BundleContent> content = std::move(content_);
  // The content ends with this scope either way; the flag only decides whether its templates are
  // destroyed first.
  if (unload_loaded_objects) content->DestroyTemplates();
}

}  // namespace engine
