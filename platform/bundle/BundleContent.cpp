/*
 * Turns an opened bundle into live assets on demand. Parse checks the manifest and builds the list
 * of entries with an index by name, decoding no asset. LoadShared and LoadTemplate then look up an
 * entry, check its type, guard against reference cycles, decode it and keep the result, or
 * remember that it failed. Decoders get member bytes through ReadMember and charge what they
 * produce to one budget per bundle. An asset that refers to others loads them through the
 * AssetBundle it is given, while its own name stays on the loading_ stack.
 */
#include "platform/bundle/BundleContent.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleArchive.h"
#include "platform/bundle/BundleAssetTypes.h"
#include "platform/bundle/BundleJson.h"
#include "platform/bundle/BundleLimits.h"
#include "platform/bundle/GltfMeshReader.h"
#include "platform/bundle/TemplateReader.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/TextAsset.h"

namespace engine {
namespace {

bool Fail(std::string* reason, std::string text) {
  // The first text wins, so the innermost cause survives the more general messages of the callers.
  // When a material's texture fails to load, the later "is malformed" from ForEachProperty is
  // dropped.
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

// Counts the elements of the top-level "assets" without building anything, and stops the
// reading at the first one over the cap: a flood of entries costs no more than the cap.
class AssetCounter final : public nlohmann::json_sax<Json> {
 public:
  [[nodiscard]] bool Over() const { return over_; }

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& name) override {
    // Keys of the top-level object arrive at depth 1 and alone switch the flag. In
    // {"assets":[{"name":"x"}]} the key "name" arrives at depth 3 and leaves it set.
    if (depth_ == 1) in_assets_ = name == "assets";
    return true;
  }
  // A syntax error ends the count without marking it as over; ParseJsonText then meets the same
  // error and reports it.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // An element of "assets" starts at depth 2.
  bool Value() {
    // Returning false makes the parser stop. With a cap of 3, the fourth element raises assets_ to
    // 4 and ends the reading there.
    if (in_assets_ && depth_ == 2 && ++assets_ > BundleLimits::kMaxAssets) over_ = true;
    return !over_;
  }
  bool Open() {
    // Counted before the depth rises, because an element that is itself an object or array belongs
    // to the depth it starts at.
    const bool go_on = Value();
    ++depth_;
    return go_on;
  }
  bool Close() {
    --depth_;
    return true;
  }

  std::size_t depth_ = 0;
  std::size_t assets_ = 0;
  bool in_assets_ = false;
  bool over_ = false;
};

// The manifest: its assets are counted before a value is built, so that a flood of entries is
// refused having read no further than the first one over the cap.
std::optional<Json> ParseManifest(std::span<const std::uint8_t> bytes, std::string* reason) {
  if (bytes.size() <= BundleLimits::kMaxJsonBytes &&
      JsonNestingWithin(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        BundleLimits::kMaxJsonDepth)) {
    AssetCounter counter;
    // The result is dropped because false can mean a syntax error as well as a stop at the cap;
    // Over() tells them apart.
    static_cast<void>(Json::sax_parse(bytes.begin(), bytes.end(), &counter));
    if (counter.Over()) {
      Fail(reason, "\"assets\" is over the limit of " + std::to_string(BundleLimits::kMaxAssets));
      return std::nullopt;
    }
  }
  // Size, nesting and syntax are reported by the reading itself.
  return ParseJsonText(bytes, reason);
}

bool ValidName(const Json& value) {
  // The type test has to come first, since get_ref throws on anything but a string. Callers pass a
  // null value for a missing field, which is refused here too.
  return value.is_string() && !value.get_ref<const std::string&>().empty() &&
         value.get_ref<const std::string&>().size() <= BundleLimits::kMaxNameLength;
}

// Gives the C++ type an asset of this kind is handed out as, for comparison with the type the
// caller asked for. Nothing comes back for a kind that is neither built in nor registered at this
// moment.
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

// Applies one optional group of material properties; a missing group counts as success. It stops
// at the first bad property, and those already applied stay on the material, which ReadMaterial
// then drops.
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

// Declared ahead because DecodeFromJson calls it before its definition further down.
std::shared_ptr<Material> ReadMaterial(AssetBundle& bundle, const std::string& name, const Json& data,
                                       std::string* reason);

}  // namespace

// Pops the name that BeginLoad pushed, on whichever path the load ends. Create it only after
// BeginLoad returned true: a refusal pushes nothing, and the pop would then remove the name of an
// outer load.
struct BundleContent::Loading {
  BundleContent& content;
  ~Loading() { content.loading_.pop_back(); }
};

// All or nothing: the first bad entry refuses the whole bundle. The content takes over members
// only once the last entry has passed, so on failure they are freed with the argument.
std::unique_ptr<BundleContent> BundleContent::Parse(std::unique_ptr<BundleMembers> members,
                                                    std::string* reason) {
  const std::optional<std::uint64_t> manifest_size = members->Size(kManifestMember);
  if (!manifest_size) {
    Fail(reason, "the bundle has no manifest.json");
    return nullptr;
  }
  // Tested on the size alone, so an oversized manifest is refused before it is read.
  if (*manifest_size > BundleLimits::kMaxJsonBytes) {
    Fail(reason, "manifest.json: the JSON is over the size limit");
    return nullptr;
  }
  // Collected apart from reason so that the prefix can be put in front; Fail would not replace a
  // text already stored there.
  std::string json_reason;
  const auto manifest_bytes = members->Read(kManifestMember, &json_reason);
  const std::optional<Json> manifest =
      manifest_bytes ? ParseManifest(*manifest_bytes, &json_reason) : std::nullopt;
  if (!manifest) {
    Fail(reason, "manifest.json: " + json_reason);
    return nullptr;
  }
  // The object test comes first because value() throws on other types. A missing "format" yields
  // null, which equals no string, so it fails like a wrong one.
  if (!manifest->is_object() || manifest->value("format", Json()) != Json(kFormat)) {
    Fail(reason, "manifest.json is not a bundle manifest (no \"format\": \"" + std::string(kFormat) + "\")");
    return nullptr;
  }
  int version = 0;
  // The version must match exactly: older and newer manifests are both refused.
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
    // The field is optional. Without it entry.mesh stays empty and is passed on like that to
    // GltfMeshReader::Read.
    if (const auto mesh = asset.find("mesh"); mesh != asset.end()) {
      if (!ValidName(*mesh)) {
        Fail(reason, at + " has a bad \"mesh\"");
        return nullptr;
      }
      entry.mesh = mesh->get<std::string>();
    }
    // At this point the file is known to be a string and nothing more, so it may be very long.
    // Cutting it at 300 characters keeps the message short.
    if (!BundleArchive::IsSafeMemberPath(entry.file) || !members->Contains(entry.file)) {
      Fail(reason, at + " ('" + entry.name + "') names the member '" + entry.file.substr(0, 300) +
                       "', which the bundle does not hold");
      return nullptr;
    }
    // Names must be unique because they are the key of the index and of the caches. Member files
    // may repeat, as when several meshes share one file.
    if (content->index_.contains(entry.name)) {
      Fail(reason, "manifest.json names the asset '" + entry.name + "' twice");
      return nullptr;
    }
    // Stores a position, not a pointer, since entries_ reallocates as it grows. It is taken before
    // the push_back: the third asset gets 2, the slot it is about to fill.
    content->index_.emplace(entry.name, content->entries_.size());
    content->entries_.push_back(std::move(entry));
  }
  content->members_ = std::move(members);
  return content;
}

const BundleContent::Entry* BundleContent::Find(std::string_view name) const {
  const auto found = index_.find(name);
  // The pointer is good only while entries_ stays as it is, which is why the load methods copy the
  // entry before they decode.
  return found == index_.end() ? nullptr : &entries_[found->second];
}

// The gate before decompression: the caller's size limit, the decoded budget and the total of
// bytes read are checked in turn, and the member is unpacked only when it passes all three.
std::optional<std::vector<std::uint8_t>> BundleContent::ReadMember(const Entry& entry,
                                                                   std::uint64_t max_bytes,
                                                                   std::string* reason) {
  const std::uint64_t size = members_->Size(entry.file).value_or(0);
  if (size > max_bytes) {
    Fail(reason, "the member is " + std::to_string(size) + " bytes, more than the " +
                     std::to_string(max_bytes) + " it may have here");
    return std::nullopt;
  }
  // Every asset costs something, so once the budget is spent nothing is decompressed.
  if (BudgetLeft() == 0) {
    Fail(reason,
         "the bundle's budget of " + std::to_string(BundleLimits::kMaxDecodedBytes) + " bytes is spent");
    return std::nullopt;
  }
  // Assets that share a member read it anew each: what all reads decompress is bounded too.
  if (size > BundleLimits::kMaxMemberReadBytes - read_bytes_) {
    Fail(reason, "reading the member would take the bundle's reads over " +
                     std::to_string(BundleLimits::kMaxMemberReadBytes) + " bytes");
    return std::nullopt;
  }
  // Counted before the attempt, so a read that fails uses up its share too.
  read_bytes_ += size;
  std::string read_reason;
  auto bytes = members_->Read(entry.file, &read_reason);
  if (!bytes) Fail(reason, read_reason);
  return bytes;
}

std::optional<Json> BundleContent::ParseJsonMember(const Entry& entry, std::string* reason) {
  const auto bytes = ReadMember(entry, BundleLimits::kMaxJsonBytes, reason);
  if (!bytes) return std::nullopt;
  return ParseJsonText(*bytes, reason);
}

std::uint64_t BundleContent::BudgetLeft() const {
  // The min keeps the unsigned subtraction from wrapping round to a huge budget should the total
  // ever exceed the limit.
  return BundleLimits::kMaxDecodedBytes - std::min(decoded_bytes_, BundleLimits::kMaxDecodedBytes);
}

// Asks without spending, so that work can be refused before it starts. It promises nothing for
// later, because other assets loaded in between draw on the same budget.
bool BundleContent::Fits(std::uint64_t bytes, std::string* reason) const {
  if (bytes <= BudgetLeft()) return true;
  return Fail(reason, "decoding it would take " + std::to_string(bytes) + " bytes, more than the " +
                          std::to_string(BudgetLeft()) + " left of the bundle's budget of " +
                          std::to_string(BundleLimits::kMaxDecodedBytes));
}

// Spends budget for a finished asset, testing again first. A refusal leaves the total unchanged
// and the caller gives the asset up. Nothing here lowers the total again, not even
// DestroyTemplates.
bool BundleContent::Charge(std::uint64_t bytes, std::string* reason) {
  if (!Fits(bytes, reason)) return false;
  decoded_bytes_ += bytes;
  return true;
}

// Names on loading_ are the assets being decoded right now, outermost first. If A loads B and B
// asks for A, the stack holds A and B, and the second A is refused instead of recursing without
// end. After true the caller must hold a Loading guard.
bool BundleContent::BeginLoad(const std::string& bundle_name, const std::string& name) {
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
    Log::Error("AssetBundle '" + bundle_name + "': asset '" + name + "' refers back to itself");
    return false;
  }
  // Bounds chains without a cycle as well, since each reference nests another load on the call
  // stack.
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
  // A failed asset was logged at its first load; asking again, also as another type, adds
  // nothing but the same lines.
  if (failed_.contains(name)) return nullptr;
  const std::optional<std::type_index> kind_type = TypeOfKind(entry->type);
  // The types must be identical; asking for a base class is refused. The asset travels as a
  // shared_ptr<void>, so an exact match is what makes casting it back valid.
  if (!kind_type || *kind_type != type) {
    Log::Warning("AssetBundle '" + bundle_name + "': asset '" + entry->name + "' is a " + entry->type +
                 (kind_type ? ", not of the type asked for" : ", a type no module registered"));
    return nullptr;
  }
  // Looked up before BeginLoad, so a finished asset is shared without decoding or charging it
  // again, however deep the request comes from.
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
    // Only a failed decode is remembered. A wrong type or a refusal by BeginLoad depends on the
    // request, so a later one may still succeed.
    failed_.insert(copy.name);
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
  if (failed_.contains(name)) return {};
  if (entry->type != "template") {
    Log::Warning("AssetBundle '" + bundle_name + "': asset '" + entry->name + "' is a " + entry->type +
                 ", not a template");
    return {};
  }
  // An entry whose Ref tests empty does not count as cached: the template is built, and charged,
  // once more.
  if (const auto cached = templates_.find(name); cached != templates_.end() && cached->second)
    return cached->second;
  if (!BeginLoad(bundle_name, entry->name)) return {};
  const Loading guard{*this};
  const Entry copy = *entry;
  std::string reason;
  Ref<SceneObject> built;
  if (const std::optional<Json> description = ParseJsonMember(copy, &reason)) {
    // The objects are counted against what is left of the budget as they are made.
    const std::uint64_t room = BudgetLeft() / BundleLimits::kTemplateObjectBytes;
    std::size_t objects = 0;
    built = TemplateReader::Build(
        bundle, copy.name, *description,
        static_cast<std::size_t>(std::min<std::uint64_t>(room, BundleLimits::kMaxTemplateObjects)), objects,
        &reason);
    // Can fail although the room was worked out beforehand, because assets loaded through the
    // bundle during the build are charged to the same budget.
    if (built && !Charge(objects * BundleLimits::kTemplateObjectBytes, &reason)) {
      // The object is destroyed before the Ref is cleared, as afterwards nothing here would lead
      // to it.
      Object::DestroyImmediate(built.Get());
      built = {};
    }
  }
  if (!built) {
    Log::Error("AssetBundle '" + bundle_name + "': template '" + copy.name + "' (" + copy.file +
               ") cannot be read: " + reason);
    failed_.insert(copy.name);
    return {};
  }
  templates_[copy.name] = built;
  return built;
}

// Destroys the cached template roots, skipping those whose Ref is already empty. Clearing the map
// lets a later LoadTemplate build them anew; names in failed_ stay refused.
void BundleContent::DestroyTemplates() {
  for (auto& [name, root] : templates_) {
    if (root) Object::DestroyImmediate(root.Get());
  }
  templates_.clear();
}

std::shared_ptr<void> BundleContent::DecodeTexture(const Entry& entry, std::string* reason) {
  const auto bytes = ReadMember(entry, BundleLimits::kMaxMemberBytes, reason);
  if (!bytes) return nullptr;
  // The header is checked against what is left before any pixel memory is taken.
  const std::uint64_t room = std::min<std::uint64_t>(Texture2D::kMaxDecodedBytes, BudgetLeft());
  ImageDecoder::Result decoded = ImageDecoder::Decode(
      *bytes, {.max_dimension = Texture2D::kMaxDimension, .max_rgba_bytes = static_cast<std::size_t>(room)});
  // When room is below the texture's own cap, the budget is what narrowed the limit, so the
  // message names it and adds the decoder's reason. With a cap of 100 and 40 left, room is 40 and
  // this branch applies; with 200 left, the next one does.
  if (decoded.failure == ImageDecoder::Failure::kTooLarge && room < Texture2D::kMaxDecodedBytes) {
    Fail(reason, "the picture does not fit in what is left of the bundle's budget of " +
                     std::to_string(BundleLimits::kMaxDecodedBytes) + " bytes (" + decoded.reason + ")");
    return nullptr;
  }
  if (decoded.failure != ImageDecoder::Failure::kNone) {
    Fail(reason, "not a readable PNG or JPEG picture (" + decoded.reason + ")");
    return nullptr;
  }
  // Has to precede the move below, which empties the pixel buffer. At four bytes a pixel, a 256 x
  // 256 picture costs 262144 bytes.
  if (!Charge(decoded.image.rgba.size(), reason)) return nullptr;
  // The decoded pixels become the texture's own: no second copy.
  auto texture =
      std::make_shared<Texture2D>(decoded.image.width, decoded.image.height, std::move(decoded.image.rgba));
  // A width of zero is taken as the sign that the texture did not accept the pixels.
  if (texture->Width() == 0) {
    Fail(reason, "the decoded picture has the wrong size");
    return nullptr;
  }
  texture->SetName(entry.name);
  return texture;
}

std::shared_ptr<void> BundleContent::DecodeMesh(const Entry& entry, std::string* reason) {
  // A file of many meshes is read and parsed once for all of them, which load one after the other.
  if (parsed_glb_ == nullptr || parsed_glb_file_ != entry.file) {
    const auto bytes = ReadMember(entry, BundleLimits::kMaxMemberBytes, reason);
    if (!bytes) return nullptr;
    std::shared_ptr<const GltfMeshReader::Parsed> parsed = GltfMeshReader::Parse(*bytes, reason);
    if (parsed == nullptr) return nullptr;
    // Replaced only after a successful parse, so a bad file leaves the previous one in place. One
    // file is kept: loading meshes from A, B and A again parses A twice, and both reads count
    // toward kMaxMemberReadBytes.
    parsed_glb_ = std::move(parsed);
    parsed_glb_file_ = entry.file;
  }
  // The reader checks its counts against what is left before it reserves anything.
  std::shared_ptr<Mesh> mesh =
      GltfMeshReader::Read(entry.name, *parsed_glb_, entry.mesh, BudgetLeft(), reason);
  if (!mesh) return nullptr;
  std::size_t indices = 0;
  // Sums over the submeshes, since the charge covers the whole mesh: two of 300 and 600 indices
  // count as 900.
  for (int i = 0; i < mesh->SubMeshCount(); ++i) indices += mesh->GetTriangles(i).size();
  if (!Charge(GltfMeshReader::DecodedBytes(static_cast<std::size_t>(mesh->VertexCount()), indices), reason))
    return nullptr;
  return mesh;
}

std::shared_ptr<void> BundleContent::DecodeAudio(const Entry& entry, std::string* reason) {
  const auto bytes = ReadMember(entry, BundleLimits::kMaxMemberBytes, reason);
  if (!bytes) return nullptr;
  std::string why;
  auto clip = AudioClip::Decode(*bytes, entry.name, &why);
  if (!clip) {
    Fail(reason,
         why.empty() ? std::string("not a readable sound file") : "not a readable sound file (" + why + ")");
    return nullptr;
  }
  // Samples are counted per channel, so 48000 samples in stereo make 96000 floats, or 384000 bytes
  // at four bytes each. A negative count is raised to 0 before the cast, which would otherwise
  // turn it into a huge one.
  const auto samples = static_cast<std::uint64_t>(std::max<std::int64_t>(clip->Samples(), 0)) *
                       static_cast<std::uint64_t>(std::max(clip->Channels(), 1));
  if (!Charge(samples * sizeof(float), reason)) return nullptr;
  return clip;
}

std::shared_ptr<void> BundleContent::DecodeFromJson(AssetBundle& bundle, const Entry& entry,
                                                    std::string* reason) {
  // What a material or a registered kind holds grows with its JSON: the member's size stands
  // for it, checked before the JSON is read and charged once the asset stands.
  const std::uint64_t size = members_->Size(entry.file).value_or(0);
  if (!Fits(size, reason)) return nullptr;
  const std::optional<Json> data = ParseJsonMember(entry, reason);
  if (!data) return nullptr;
  std::shared_ptr<void> decoded;
  if (entry.type == "material") {
    decoded = ReadMaterial(bundle, entry.name, *data, reason);
  } else if (const auto registration = BundleAssetTypes::Find(entry.type); !registration) {
    Fail(reason, "no module registered the asset type '" + entry.type + "'");
  } else {
    try {
      decoded = registration->reader(BundleAssetTypes::ReadContext{bundle, entry.name, *data});
    } catch (const std::exception& e) {
      // A reader's use of the JSON API may throw on a value of an unexpected type.
      Fail(reason, std::string("the reader failed: ") + e.what());
    }
  }
  // May refuse what Fits let through, because assets loaded meanwhile are charged first. With 1000
  // bytes left, a JSON of 200 passes; if its texture then takes 900, the 200 no longer fit and the
  // material is dropped.
  if (decoded && !Charge(size, reason)) return nullptr;
  return decoded;
}

// Chooses the decoder by the manifest's type. Kinds not named here, materials among them, are read
// as JSON, and an unregistered one fails there.
std::shared_ptr<void> BundleContent::Decode(AssetBundle& bundle, const Entry& entry, std::string* reason) {
  if (entry.type == "texture") return DecodeTexture(entry, reason);
  if (entry.type == "mesh") return DecodeMesh(entry, reason);
  if (entry.type == "audio") return DecodeAudio(entry, reason);
  if (entry.type == "text") {
    // Tested on the member's size before it is unpacked; the charge after reading uses the actual
    // byte count and has to come before the bytes are moved away.
    if (!Fits(members_->Size(entry.file).value_or(0), reason)) return nullptr;
    auto bytes = ReadMember(entry, BundleLimits::kMaxMemberBytes, reason);
    if (!bytes || !Charge(bytes->size(), reason)) return nullptr;
    // The member's bytes become the asset's own: no second copy.
    return std::make_shared<TextAsset>(entry.name, std::move(*bytes));
  }
  return DecodeFromJson(bundle, entry, reason);
}

namespace {

// Builds a material from an optional shader name, four optional property groups and an optional
// render queue. One malformed value gives up the whole material, while top-level keys it does not
// look for are ignored.
std::shared_ptr<Material> ReadMaterial(AssetBundle& bundle, const std::string& name, const Json& data,
                                       std::string* reason) {
  if (!data.is_object()) {
    Fail(reason, "a material is a JSON object");
    return nullptr;
  }
  // Stays in force when the JSON names no shader; a "shader" that is present but not a valid name
  // is an error, not a reason to fall back.
  std::string shader(Material::kDefaultShader);
  if (const auto found = data.find("shader"); found != data.end() && !ValidName(*found)) {
    Fail(reason, "\"shader\" is not a name");
    return nullptr;
  } else if (found != data.end()) {
    shader = found->get<std::string>();
  }
  auto material = std::make_shared<Material>(shader);
  material->SetName(name);
  // The groups run in this order and stop at the first failure. Textures come last, so a malformed
  // colour, float or vector is found before a texture is loaded and charged.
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
                        if (!texture) {
                          // Its own failure is logged already; name it rather than the JSON.
                          Fail(reason, "property '" + key + "': its texture '" + asset->get<std::string>() +
                                           "' cannot be loaded");
                          return false;
                        }
                        material->SetTexture(key, std::move(texture));
                        Vector2 scale{1.0f, 1.0f};
                        Vector2 offset;
                        // Scale and offset are set only when given; otherwise the material keeps
                        // what it has for that texture.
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
  // Read after the groups have passed; without it the material keeps the queue it was created
  // with.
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
