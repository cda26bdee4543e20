#include "platform/bundle/BundleContent.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleAssetTypes.h"
#include "platform/bundle/BundleJson.h"
#include "platform/bundle/BundleLimits.h"
#include "platform/bundle/GltfMeshReader.h"
#include "platform/bundle/TemplateReader.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/TextAsset.h"

namespace engine {
namespace {

bool Fail(std::string* reason, std::string text) {
  if (reason != nullptr && reason->empty()) *reason = std::move(text);
  return false;
}

std::optional<Json> ParseJsonText(std::span<const std::uint8_t> bytes, std::string* reason) {
  if (bytes.size() > BundleLimits::kMaxJsonBytes) {
    Fail(reason, "the JSON is over the size limit");
    return std::nullopt;
  }
  JsonParseFailure failure = JsonParseFailure::kNone;
  Json value = ParseJsonBounded(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                BundleLimits::kMaxJsonDepth, &failure);
  if (value.is_discarded()) {
    Fail(reason, failure == JsonParseFailure::kTooDeep ? "the JSON nests too deep" : "malformed JSON");
    return std::nullopt;
  }
  return value;
}

bool ValidName(const Json& value) {
  return value.is_string() && !value.get_ref<const std::string&>().empty() &&
         value.get_ref<const std::string&>().size() <= BundleLimits::kMaxNameLength;
}

std::optional<std::type_index> TypeOfKind(std::string_view kind) {
  if (kind == "mesh") return std::type_index(typeid(Mesh));
  if (kind == "texture") return std::type_index(typeid(Texture2D));
  if (kind == "material") return std::type_index(typeid(Material));
  if (kind == "text") return std::type_index(typeid(TextAsset));
  if (kind == "audio") return std::type_index(typeid(AudioClip));
  if (kind == "template") return std::type_index(typeid(SceneObject));
  if (const auto registration = BundleAssetTypes::Find(kind)) return registration->type;
  return std::nullopt;
}

template <class Apply>
bool ForEachProperty(const Json& material, const char* key, Apply apply, std::string* reason) {
  const auto found = material.find(key);
  if (found == material.end()) return true;
  if (!found->is_object()) return Fail(reason, std::string("'") + key + "' is not an object");
  for (const auto& [name, value] : found->items()) {
    if (name.empty() || name.size() > BundleLimits::kMaxNameLength)
      return Fail(reason, "a property has a bad name");
    if (!apply(name, value))
      return Fail(reason, std::string("property '") + name + "' of '" + key + "' is malformed");
  }
  return true;
}

std::shared_ptr<Material> ReadMaterial(AssetBundle& bundle, const std::string& name, const Json& data,
                                       std::string* reason);

}  // namespace

struct BundleContent::Loading {
  BundleContent& content;
  ~Loading() { content.loading_.pop_back(); }
};

std::unique_ptr<BundleContent> BundleContent::Parse(BundleArchive::Members members, std::string* reason) {
  const auto manifest_member = members.find(kManifestMember);
  if (manifest_member == members.end()) {
    Fail(reason, "the bundle has no manifest.json");
    return nullptr;
  }
  std::string json_reason;
  const std::optional<Json> manifest = ParseJsonText(manifest_member->second, &json_reason);
  if (!manifest) {
    Fail(reason, "manifest.json: " + json_reason);
    return nullptr;
  }
  if (!manifest->is_object() || manifest->value("format", Json()) != Json(kFormat)) {
    Fail(reason, "manifest.json is not a bundle manifest (no \"format\": \"" + std::string(kFormat) + "\")");
    return nullptr;
  }
  int version = 0;
  if (!BundleJson::Read(manifest->value("version", Json()), version) || version != kVersion) {
    Fail(reason, "manifest.json: unsupported version " +
                     BundleJson::Describe(manifest->value("version", Json())) + " (this build reads " +
                     std::to_string(kVersion) + ")");
    return nullptr;
  }
  const auto assets = manifest->find("assets");
  if (assets == manifest->end() || !assets->is_array() || assets->size() > BundleLimits::kMaxAssets) {
    Fail(reason, "manifest.json: \"assets\" is missing, not a list or over the limit");
    return nullptr;
  }

  auto content = std::make_unique<BundleContent>();
  for (const Json& asset : *assets) {
    const std::string at = "manifest.json: asset " + std::to_string(content->entries_.size());
    if (!asset.is_object() || !ValidName(asset.value("name", Json())) ||
        !ValidName(asset.value("type", Json())) || !asset.value("file", Json()).is_string()) {
      Fail(reason, at + " needs a \"name\", a \"type\" and a \"file\"");
      return nullptr;
    }
    Entry entry;
    entry.name = asset["name"].get<std::string>();
    entry.type = asset["type"].get<std::string>();
    entry.file = asset["file"].get<std::string>();
    if (const auto mesh = asset.find("mesh"); mesh != asset.end()) {
      if (!ValidName(*mesh)) {
        Fail(reason, at + " has a bad \"mesh\"");
        return nullptr;
      }
      entry.mesh = mesh->get<std::string>();
    }
    if (!BundleArchive::IsSafeMemberPath(entry.file) || !members.contains(entry.file)) {
      Fail(reason, at + " ('" + entry.name + "') names the member '" + entry.file.substr(0, 300) +
                       "', which the bundle does not hold");
      return nullptr;
    }
    if (content->index_.contains(entry.name)) {
      Fail(reason, "manifest.json names the asset '" + entry.name + "' twice");
      return nullptr;
    }
    content->index_.emplace(entry.name, content->entries_.size());
    content->entries_.push_back(std::move(entry));
  }
  content->members_ = std::move(members);
  return content;
}

const BundleContent::Entry* BundleContent::Find(std::string_view name) const {
  const auto found = index_.find(name);
  return found == index_.end() ? nullptr : &entries_[found->second];
}

std::span<const std::uint8_t> BundleContent::Member(const Entry& entry) const {
  const auto found = members_.find(entry.file);
  return found == members_.end() ? std::span<const std::uint8_t>()
                                 : std::span<const std::uint8_t>(found->second);
}

std::optional<Json> BundleContent::ParseJsonMember(const Entry& entry, std::string* reason) const {
  return ParseJsonText(Member(entry), reason);
}

bool BundleContent::BeginLoad(const std::string& bundle_name, const std::string& name) {
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
    Log::Error("AssetBundle '" + bundle_name + "': asset '" + name + "' refers back to itself");
    return false;
  }
  if (loading_.size() >= BundleLimits::kMaxReferenceDepth) {
    Log::Error("AssetBundle '" + bundle_name + "': asset '" + name +
               "' is reached through too many references");
    return false;
  }
  loading_.push_back(name);
  return true;
}

std::shared_ptr<void> BundleContent::LoadShared(AssetBundle& bundle, const std::string& bundle_name,
                                                std::type_index type, std::string_view name) {
  const Entry* entry = Find(name);
  if (entry == nullptr) {
    Log::Warning("AssetBundle '" + bundle_name + "': no asset '" + std::string(name) + "'");
    return nullptr;
  }
  const std::optional<std::type_index> kind_type = TypeOfKind(entry->type);
  if (!kind_type || *kind_type != type) {
    Log::Warning("AssetBundle '" + bundle_name + "': asset '" + entry->name + "' is a " + entry->type +
                 (kind_type ? ", not of the type asked for" : ", a type no module registered"));
    return nullptr;
  }
  if (const auto cached = shared_.find(name); cached != shared_.end()) return cached->second;
  if (!BeginLoad(bundle_name, entry->name)) return nullptr;
  const Loading guard{*this};
  // The entry is copied: a reader may load other assets, and Unload may run from it.
  const Entry copy = *entry;
  std::string reason;
  std::shared_ptr<void> decoded = Decode(bundle, copy, &reason);
  if (!decoded) {
    Log::Error("AssetBundle '" + bundle_name + "': asset '" + copy.name + "' (" + copy.type + ", " +
               copy.file + ") cannot be read: " + (reason.empty() ? "the reader gave none" : reason));
    return nullptr;
  }
  shared_[copy.name] = decoded;
  return decoded;
}

Ref<SceneObject> BundleContent::LoadTemplate(AssetBundle& bundle, const std::string& bundle_name,
                                             std::string_view name) {
  const Entry* entry = Find(name);
  if (entry == nullptr) {
    Log::Warning("AssetBundle '" + bundle_name + "': no asset '" + std::string(name) + "'");
    return {};
  }
  if (entry->type != "template") {
    Log::Warning("AssetBundle '" + bundle_name + "': asset '" + entry->name + "' is a " + entry->type +
                 ", not a template");
    return {};
  }
  if (const auto cached = templates_.find(name); cached != templates_.end() && cached->second)
    return cached->second;
  if (!BeginLoad(bundle_name, entry->name)) return {};
  const Loading guard{*this};
  const Entry copy = *entry;
  std::string reason;
  Ref<SceneObject> built;
  if (const std::optional<Json> description = ParseJsonMember(copy, &reason)) {
    built = TemplateReader::Build(bundle, copy.name, *description, &reason);
  }
  if (!built) {
    Log::Error("AssetBundle '" + bundle_name + "': template '" + copy.name + "' (" + copy.file +
               ") cannot be read: " + reason);
    return {};
  }
  templates_[copy.name] = built;
  return built;
}

void BundleContent::DestroyTemplates() {
  for (auto& [name, root] : templates_) {
    if (root) Object::DestroyImmediate(root.Get());
  }
  templates_.clear();
}

std::shared_ptr<void> BundleContent::Decode(AssetBundle& bundle, const Entry& entry, std::string* reason) {
  const std::span<const std::uint8_t> bytes = Member(entry);
  if (entry.type == "mesh") return GltfMeshReader::Read(entry.name, bytes, entry.mesh, reason);
  if (entry.type == "texture") {
    auto texture = std::make_shared<Texture2D>();
    if (!texture->LoadImage(bytes)) {
      Fail(reason, "not a readable PNG or JPEG picture");
      return nullptr;
    }
    texture->SetName(entry.name);
    return texture;
  }
  if (entry.type == "text") {
    return std::make_shared<TextAsset>(entry.name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  if (entry.type == "audio") {
    auto clip = AudioClip::Decode(bytes, entry.name);
    if (!clip) Fail(reason, "not a readable sound file");
    return clip;
  }
  const std::optional<Json> data = ParseJsonMember(entry, reason);
  if (!data) return nullptr;
  if (entry.type == "material") return ReadMaterial(bundle, entry.name, *data, reason);
  const auto registration = BundleAssetTypes::Find(entry.type);
  if (!registration) {
    Fail(reason, "no module registered the asset type '" + entry.type + "'");
    return nullptr;
  }
  try {
    return registration->reader(BundleAssetTypes::ReadContext{bundle, entry.name, *data});
  } catch (const std::exception& e) {
    // A reader's use of the JSON API may throw on a value of an unexpected type.
    Fail(reason, std::string("the reader failed: ") + e.what());
    return nullptr;
  }
}

namespace {

std::shared_ptr<Material> ReadMaterial(AssetBundle& bundle, const std::string& name, const Json& data,
                                       std::string* reason) {
  if (!data.is_object()) {
    Fail(reason, "a material is a JSON object");
    return nullptr;
  }
  std::string shader(Material::kDefaultShader);
  if (const auto found = data.find("shader"); found != data.end() && !ValidName(*found)) {
    Fail(reason, "\"shader\" is not a name");
    return nullptr;
  } else if (found != data.end()) {
    shader = found->get<std::string>();
  }
  auto material = std::make_shared<Material>(shader);
  material->SetName(name);
  const bool ok = ForEachProperty(
                      data, "colors",
                      [&](const std::string& key, const Json& value) {
                        Color color;
                        if (!BundleJson::Read(value, color)) return false;
                        material->SetColor(key, color);
                        return true;
                      },
                      reason) &&
                  ForEachProperty(
                      data, "floats",
                      [&](const std::string& key, const Json& value) {
                        float number = 0.0f;
                        if (!BundleJson::Read(value, number)) return false;
                        material->SetFloat(key, number);
                        return true;
                      },
                      reason) &&
                  ForEachProperty(
                      data, "vectors",
                      [&](const std::string& key, const Json& value) {
                        Vector4 vector;
                        if (!BundleJson::Read(value, vector)) return false;
                        material->SetVector(key, vector);
                        return true;
                      },
                      reason) &&
                  ForEachProperty(
                      data, "textures",
                      [&](const std::string& key, const Json& value) {
                        if (!value.is_object()) return false;
                        const auto asset = value.find("asset");
                        if (asset == value.end() || !ValidName(*asset)) return false;
                        std::shared_ptr<Texture2D> texture =
                            bundle.LoadAsset<Texture2D>(asset->get<std::string>());
                        if (!texture) return false;
                        material->SetTexture(key, std::move(texture));
                        Vector2 scale{1.0f, 1.0f};
                        Vector2 offset;
                        if (const auto found = value.find("scale"); found != value.end()) {
                          if (!BundleJson::Read(*found, scale)) return false;
                          material->SetTextureScale(key, scale);
                        }
                        if (const auto found = value.find("offset"); found != value.end()) {
                          if (!BundleJson::Read(*found, offset)) return false;
                          material->SetTextureOffset(key, offset);
                        }
                        return true;
                      },
                      reason);
  if (!ok) return nullptr;
  if (const auto queue = data.find("renderQueue"); queue != data.end()) {
    int value = 0;
    if (!BundleJson::Read(*queue, value)) {
      Fail(reason, "\"renderQueue\" is not an integer");
      return nullptr;
    }
    material->SetRenderQueue(value);
  }
  return material;
}

}  // namespace

}  // namespace engine
