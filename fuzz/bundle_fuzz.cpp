// Fuzz target of the asset bundle reader. Every asset a bundle names is loaded as its
// manifest says (templates, glTF meshes, pictures, sounds, materials, registered kinds) and
// every template is copied into the scene for one frame. A bundle must either be refused or
// read without leaving objects behind once its copies are gone and it is unloaded.
//
// Input: 'Z' then a whole bundle file (the archive layer), or else the members of a bundle
// separated by kSeparator: manifest.json first, then "m0", "m1", ... These are packed into
// a well-formed archive, so that mutations reach the asset readers instead of failing the
// archive's checksums.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleAssetTypes.h"
#include "platform/bundle/BundleComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"

namespace {

constexpr std::string_view kSeparator = "\n--member--\n";

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A stored (uncompressed) ZIP archive of the members, made in memory: writing through the
// archive library and a file would cost most of each run.
std::vector<std::uint8_t> StoredArchive(
    const std::vector<std::pair<std::string, std::string_view>>& members) {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> directory;
  for (const auto& [name, bytes] : members) {
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    const auto size = static_cast<std::uint32_t>(bytes.size());
    const auto offset = static_cast<std::uint32_t>(out.size());
    for (std::vector<std::uint8_t>* target : {&out, &directory}) {
      const bool central = target == &directory;
      Put32(*target, central ? 0x02014b50 : 0x04034b50);
      if (central) Put16(*target, 20);
      for (const std::uint32_t field : {20u, 0u, 0u, 0u, 0x21u}) Put16(*target, field);  // version .. date
      Put32(*target, crc);
      Put32(*target, size);
      Put32(*target, size);
      Put16(*target, static_cast<std::uint32_t>(name.size()));
      Put16(*target, 0);
      if (central) {
        for (int i = 0; i < 3; ++i) Put16(*target, 0);  // comment length, disk, internal attributes
        Put32(*target, 0);                              // external attributes
        Put32(*target, offset);
      }
      target->insert(target->end(), name.begin(), name.end());
      if (!central) target->insert(target->end(), bytes.begin(), bytes.end());
    }
  }
  const auto directory_offset = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(members.size()));
  Put16(out, static_cast<std::uint32_t>(members.size()));
  Put32(out, static_cast<std::uint32_t>(directory.size()));
  Put32(out, directory_offset);
  Put16(out, 0);
  return out;
}

// The kinds the fixture bundle names beside the engine's own, as another module would
// register them: a component with object and asset references, and a registered asset kind
// whose reader loads a material and uses the JSON API directly (it may throw).
struct FuzzAtlas {
  std::shared_ptr<engine::Material> material;
  std::vector<std::string> sprites;
};

class FuzzPointer : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::SceneObject> prefab;
  std::string label;
  std::shared_ptr<FuzzAtlas> marks;
  void SetLabel(std::string text) { label = std::move(text); }
  void SetMarks(std::shared_ptr<FuzzAtlas> atlas) { marks = std::move(atlas); }
};

void RegisterFixtureKinds() {
  using engine::FieldContext;
  using engine::Json;
  engine::BundleComponentRegistry::Register(
      engine::ComponentFields::Of<FuzzPointer>("TestPointer")
          .Custom<FuzzPointer>("target",
                               [](FuzzPointer& pointer, const Json& value, const FieldContext& context) {
                                 pointer.target = engine::Ref<engine::SceneObject>(context.Object(value));
                                 return static_cast<bool>(pointer.target);
                               })
          .Custom<FuzzPointer>("prefab",
                               [](FuzzPointer& pointer, const Json& value, const FieldContext& context) {
                                 pointer.prefab = context.Asset<engine::SceneObject>(value);
                                 return static_cast<bool>(pointer.prefab);
                               })
          .Value("label", &FuzzPointer::SetLabel)
          .Asset("marks", &FuzzPointer::SetMarks));
  engine::BundleAssetTypes::Register<FuzzAtlas>(
      "TestAtlas", [](const engine::BundleAssetTypes::ReadContext& context) {
        auto atlas = std::make_shared<FuzzAtlas>();
        atlas->material =
            context.bundle.LoadAsset<engine::Material>(context.data.value("material", std::string()));
        if (!atlas->material) return std::shared_ptr<FuzzAtlas>();
        atlas->sprites = context.data.at("sprites").get<std::vector<std::string>>();
        return atlas;
      });
}

std::shared_ptr<engine::AssetBundle> FromMembers(std::string_view input) {
  std::vector<std::pair<std::string, std::string_view>> members;
  std::size_t start = 0;
  for (int index = -1; start <= input.size() && members.size() < 64; ++index) {
    const std::size_t end = input.find(kSeparator, start);
    members.emplace_back(
        index < 0 ? "manifest.json" : "m" + std::to_string(index),
        input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + kSeparator.size();
  }
  return engine::AssetBundle::LoadFromMemory("fuzz", StoredArchive(members));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::World* world = [] {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    RegisterFixtureKinds();
    return new engine::World();  // lives for the whole run, like the process
  }();
  if (size == 0) return 0;
  const std::size_t objects = world->ObjectCount();
  const auto bundle =
      data[0] == 'Z'
          ? engine::AssetBundle::LoadFromMemory("fuzz", std::span<const std::uint8_t>(data + 1, size - 1))
          : FromMembers(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!bundle) return 0;
  (void)bundle->LoadAllAssets();
  // What a scene does with a template: a copy in the scene, live for a frame (physics
  // included), then gone.
  std::vector<engine::Ref<engine::SceneObject>> copies;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    if (bundle->AssetType(name) != "template") continue;
    if (const engine::Ref<engine::SceneObject> original = bundle->LoadAsset<engine::SceneObject>(name)) {
      copies.emplace_back(&engine::SceneObject::Instantiate(*original));
    }
  }
  if (!copies.empty()) world->Step();
  for (const auto& copy : copies) {
    if (copy) engine::Object::DestroyImmediate(copy.Get());
  }
  bundle->Unload(true);
  if (world->ObjectCount() != objects) __builtin_trap();
  return 0;
}
