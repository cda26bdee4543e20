/*
 * Opens asset bundle files from one folder and hands out typed assets from them. Load checks the
 * name, registers the asset and component kinds, then reads the file. The typed getters first ask
 * the bundle for an asset's kind and load it only on a match, so a wrong kind comes back empty.
 * The functions at the top turn JSON into a DecalAtlas or into the fields of a PrefabItem. The
 * class holds no state: callers own the bundles.
 */
#include "scene/SceneBundles.h"

#include <algorithm>
#include <type_traits>

#include "persistence/entities/PrefabItem.h"
#include "platform/base/Folders.h"
#include "platform/base/Log.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleAssetTypes.h"
#include "platform/bundle/BundleComponentRegistry.h"
#include "platform/bundle/ComponentFields.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/TextAsset.h"
#include "platform/ui/Sprite.h"
#include "scene/DecalAtlas.h"
#include "scene/TriggerCheck.h"
#include "vehicle/CarBundleFields.h"
#include "vehicle/cameras/CameraBundleFields.h"
#include "vehicle/lamps/LampBundleFields.h"

namespace {

/// {"material": asset, "texture": asset, "sprites": [{"name": text, "rect": [x, y, w, h]}]}:
/// sprite rectangles in texture pixels; a sprite without "rect" shows the whole texture.
std::shared_ptr<DecalAtlas> ReadAtlas(const engine::BundleAssetTypes::ReadContext& context) {
  const engine::Json& data = context.data;
  if (!data.is_object()) {
    engine::Log::Warning("decal atlas " + context.name + ": not a JSON object");
    return nullptr;
  }
  auto atlas = std::make_shared<DecalAtlas>();
  if (const auto found = data.find("material"); found != data.end() && found->is_string()) {
    atlas->material = context.bundle.LoadAsset<engine::Material>(found->get<std::string>());
  }
  std::shared_ptr<engine::Texture2D> texture;
  if (const auto found = data.find("texture"); found != data.end() && found->is_string()) {
    texture = context.bundle.LoadAsset<engine::Texture2D>(found->get<std::string>());
  }
  // Without a "sprites" key, atlas->Sprites stays without a value; an empty list gives an empty
  // vector, so the two cases can be told apart.
  const auto sprites = data.find("sprites");
  if (sprites == data.end()) return atlas;
  if (!sprites->is_array()) {
    engine::Log::Warning("decal atlas " + context.name + ": \"sprites\" is not a list");
    return nullptr;
  }
  atlas->Sprites.emplace();
  for (const auto& entry : *sprites) {
    // A null entry keeps the place of a sprite that cannot be made, so entry 2 of the JSON list
    // stays entry 2 of Sprites. Without a texture every entry is null.
    if (!entry.is_object() || !texture) {
      atlas->Sprites->push_back(nullptr);
      continue;
    }
    std::shared_ptr<engine::Sprite> sprite;
    const auto rect = entry.find("rect");
    // Only a list of exactly four numbers counts: [0, 0, 64, 32] cuts out a region 64 wide and 32
    // high, while [0, 0, 64] falls back to the whole texture.
    if (rect != entry.end() && rect->is_array() && rect->size() == 4 &&
        std::all_of(rect->begin(), rect->end(), [](const engine::Json& v) { return v.is_number(); })) {
      sprite =
          engine::Sprite::Create(texture, engine::Rect((*rect)[0].get<float>(), (*rect)[1].get<float>(),
                                                       (*rect)[2].get<float>(), (*rect)[3].get<float>()));
    } else {
      sprite = engine::Sprite::Create(texture);
    }
    if (sprite && entry.contains("name") && entry["name"].is_string())
      sprite->SetName(entry["name"].get<std::string>());
    atlas->Sprites->push_back(std::move(sprite));
  }
  return atlas;
}

/// A placed object's asset metadata in a template: {"type": "PrefabItem", "prefabType": 11,
/// "pointType": 0, "prefabTag": "Box", "isUsed": false, "KeepCollider": false}.
engine::ComponentFields PrefabItemFields() {
  // Makes a setter for one integer member, with both bounds included. For 0 to 13, prefabType 11
  // is stored, while 14 or 2.5 returns false and leaves the member unchanged. The cast targets the
  // member's own type, so enum members work too.
  const auto int_field = [](auto member, int low, int high) {
    return [member, low, high](PrefabItem& item, const engine::Json& value, const engine::FieldContext&) {
      if (!value.is_number_integer() || value.get<int>() < low || value.get<int>() > high) return false;
      item.*member = static_cast<std::remove_reference_t<decltype(item.*member)>>(value.get<int>());
      return true;
    };
  };
  const auto bool_field = [](bool PrefabItem::*member) {
    return [member](PrefabItem& item, const engine::Json& value, const engine::FieldContext&) {
      if (!value.is_boolean()) return false;
      item.*member = value.get<bool>();
      return true;
    };
  };
  return engine::ComponentFields::Of<PrefabItem>("PrefabItem")
      .Custom<PrefabItem>("prefabType", int_field(&PrefabItem::prefabType, 0, 13))
      .Custom<PrefabItem>("pointType", int_field(&PrefabItem::pointType, 0, 3))
      .Custom<PrefabItem>("prefabTag",
                          [](PrefabItem& item, const engine::Json& value, const engine::FieldContext&) {
                            if (!value.is_string()) return false;
                            item.prefabTag = value.get<std::string>();
                            return true;
                          })
      .Custom<PrefabItem>("isUsed", bool_field(&PrefabItem::isUsed))
      .Custom<PrefabItem>("KeepCollider", bool_field(&PrefabItem::KeepCollider));
}

// Can run many times: the Find tests skip a kind that is already known and put back one that has
// gone, as after a registry reset. The last three Register calls have no such test here and must
// accept being repeated.
void EnsureAssetKinds() {
  if (!engine::BundleAssetTypes::Find("DecalAtlas")) {
    engine::BundleAssetTypes::Register<DecalAtlas>("DecalAtlas", ReadAtlas);
  }
  if (engine::BundleComponentRegistry::Find("PrefabItem") == nullptr) {
    engine::BundleComponentRegistry::Register(PrefabItemFields());
  }
  if (engine::BundleComponentRegistry::Find("TriggerCheck") == nullptr) {
    engine::BundleComponentRegistry::Register(TriggerCheck::BundleFields());
  }
  // The car bundle's template: bridge, wheels, set-up, input holders, sound, mirrors, lamps.
  CarBundleFields::Register();
  CameraBundleFields::Register();
  LampBundleFields::Register();
}

}  // namespace

std::filesystem::path SceneBundles::Folder() {
  return engine::Folders::StreamingAssets() / "AssetBuddles";
}

void SceneBundles::RegisterKinds() {
  EnsureAssetKinds();
}

// Load joins the name to the bundle folder, where a separator or a dot name could point elsewhere.
// "20001" passes; "../20001" and "c:x" do not.
bool SceneBundles::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 4 is given because the set contains a NUL: a view made from the bare literal would
  // end there, and neither the NUL nor the colon would be looked for.
  return name.find_first_of(std::string_view("/\\\0:", 4)) == std::string_view::npos;
}

std::shared_ptr<engine::AssetBundle> SceneBundles::Load(std::string_view name) {
  if (!IsPlainName(name)) {
    engine::Log::Error("bundle name refused (not a plain file name): '" + std::string(name) + "'");
    return nullptr;
  }
  // Comes before the file is read, so the kinds are known even if RegisterKinds was never called.
  EnsureAssetKinds();
  return engine::AssetBundle::LoadFromFile(Folder() / std::string(name));
}

// A pointer that is not null is not enough, since Release can unload a bundle that others still
// point to.
bool SceneBundles::IsLive(const std::shared_ptr<engine::AssetBundle>& bundle) {
  return bundle != nullptr && bundle->IsLoaded();
}

// Type probes go through the manifest first: asking for the wrong kind is logged as a fault.
engine::Ref<engine::SceneObject> SceneBundles::LoadTemplate(engine::AssetBundle& bundle,
                                                            std::string_view name) {
  if (bundle.AssetType(name) != "template") return {};
  return bundle.LoadAsset<engine::SceneObject>(name);
}

std::shared_ptr<engine::Material> SceneBundles::LoadMaterial(engine::AssetBundle& bundle,
                                                             std::string_view name) {
  if (bundle.AssetType(name) != "material") return nullptr;
  return bundle.LoadAsset<engine::Material>(name);
}

std::optional<std::string> SceneBundles::LoadText(engine::AssetBundle& bundle, std::string_view name) {
  if (bundle.AssetType(name) != "text") return std::nullopt;
  const auto text = bundle.LoadAsset<engine::TextAsset>(name);
  if (!text) return std::nullopt;
  // The string owns its characters, so the result stays valid after the text asset is released.
  return std::string(text->Text());
}

std::shared_ptr<DecalAtlas> SceneBundles::LoadAtlas(engine::AssetBundle& bundle, std::string_view name) {
  EnsureAssetKinds();
  if (bundle.AssetType(name) != "DecalAtlas") return nullptr;
  return bundle.LoadAsset<DecalAtlas>(name);
}

// Takes a reference, so the caller rules out null first. Owners keep their pointers and must drop
// them or test them with IsLive.
void SceneBundles::Release(engine::AssetBundle& bundle) {
  bundle.Unload(true);
}
