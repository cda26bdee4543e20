/*
 * Packs a source folder into one archive and proves the result by loading it. Build parses the
 * manifest, resolves each listed file through SourceFile and gathers the contents in a member map
 * held in memory. The manifest goes into that map after the asset loop, because converting a mesh
 * changes the file name its entry gives. The archive is written under a staging name, read back
 * there, and renamed to the output only when the loading checks pass. Messages from each stage
 * collect in the one Result.
 */
#include "platform/bundle/BundleWriter.h"

#include <optional>
#include <set>
#include <system_error>

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleArchive.h"
#include "platform/bundle/BundleAssetTypes.h"
#include "platform/bundle/BundleContent.h"
#include "platform/bundle/BundleLimits.h"
#include "platform/bundle/GltfConverter.h"
#include "platform/core/World.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Case-sensitive, so "a.GLTF" does not count as ".gltf". The length test comes first because the
// subtraction would wrap around for a text shorter than the suffix.
bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

/// The file when it lies inside folder after links are resolved.
std::optional<fs::path> SourceFile(const fs::path& folder, const std::string& relative) {
  if (!BundleArchive::IsSafeMemberPath(relative)) return std::nullopt;
  std::error_code error;
  const fs::path base = fs::canonical(folder, error);
  if (error) return std::nullopt;
  // Fails for a path that does not exist, so a missing file and one outside the folder both come
  // back as none.
  const fs::path file = fs::canonical(base / relative, error);
  if (error || !fs::is_regular_file(file, error)) return std::nullopt;
  // Compares whole path components, not characters: with base /data/pack, the file /data/pack2/a
  // stops at "pack" against "pack2" and is refused, though its text starts the same.
  const auto mismatch = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
  if (mismatch.first != base.end()) return std::nullopt;
  return file;
}

/// Whether the member of asset name parses as JSON within the limits.
bool CheckJsonMember(const BundleArchive::Members& members, const Json& assets, const std::string& name) {
  for (const Json& asset : assets) {
    if (asset.value("name", Json()) != Json(name)) continue;
    // Build has already rewritten "file" for converted meshes, so it matches the keys of members.
    const auto member = members.find(asset["file"].get<std::string>());
    if (member == members.end() || member->second.size() > BundleLimits::kMaxJsonBytes) return false;
    const std::string_view text(reinterpret_cast<const char*>(member->second.data()), member->second.size());
    const bool ok = !ParseJsonBounded(text, BundleLimits::kMaxJsonDepth).is_discarded();
    if (!ok) Log::Error("asset '" + name + "': its file is not valid JSON");
    return ok;
  }
  return false;
}

}  // namespace

BundleWriter::Result BundleWriter::Build(const fs::path& folder, const fs::path& output) {
  Result result;
  // Returns a copy of result, so notes added before the failure reach the caller along with the
  // reason.
  auto fail = [&](std::string text) {
    result.ok = false;
    result.messages.push_back(std::move(text));
    return result;
  };
  std::string reason;
  const auto manifest_bytes = BundleArchive::ReadFile(folder / BundleContent::kManifestMember, &reason);
  if (!manifest_bytes) return fail(reason);
  JsonParseFailure failure = JsonParseFailure::kNone;
  Json manifest = ParseJsonBounded(
      std::string_view(reinterpret_cast<const char*>(manifest_bytes->data()), manifest_bytes->size()),
      BundleLimits::kMaxJsonDepth, &failure);
  if (manifest.is_discarded() || !manifest.is_object()) return fail("manifest.json is not a JSON object");
  const auto assets = manifest.find("assets");
  if (assets == manifest.end() || !assets->is_array()) return fail("manifest.json has no \"assets\" list");

  BundleArchive::Members members;
  // Taken by non-const reference because a converted mesh changes its entry in manifest itself.
  for (Json& asset : *assets) {
    if (!asset.is_object() || !asset.value("file", Json()).is_string()) {
      return fail("manifest.json: every asset needs a \"file\"");
    }
    const std::string file = asset["file"].get<std::string>();
    // Used only in messages; a missing or non-string name shows as "?".
    const std::string name =
        asset.value("name", Json("?")).is_string() ? asset.value("name", std::string("?")) : "?";
    const auto source = SourceFile(folder, file);
    if (!source)
      return fail("asset '" + name + "': the file '" + file + "' is missing or outside the folder");
    std::string member = file;
    std::vector<std::uint8_t> bytes;
    if (EndsWith(file, ".gltf")) {
      auto glb = GltfConverter::ToGlb(*source, folder, &reason);
      if (!glb) return fail("asset '" + name + "': " + reason);
      bytes = std::move(*glb);
      // "body.gltf" has 10 characters; dropping the last 5 leaves "body", and the member becomes
      // "body.glb".
      member = file.substr(0, file.size() - 5) + ".glb";
      asset["file"] = member;
    } else {
      auto read = BundleArchive::ReadFile(*source, &reason);
      if (!read) return fail("asset '" + name + "': " + reason);
      bytes = std::move(*read);
    }
    // Measured after conversion, so the limit applies to the bytes that are packed.
    if (bytes.size() > BundleLimits::kMaxMemberBytes)
      return fail("asset '" + name + "': the file is too large");
    // Two assets may share a member when the bytes are equal. A clash arises, for example, when
    // "a.gltf" converts to "a.glb" and the folder's own, different "a.glb" is listed too.
    if (const auto existing = members.find(member); existing != members.end() && existing->second != bytes) {
      return fail("asset '" + name + "': the member '" + member + "' would hold two different files");
    }
    members[member] = std::move(bytes);
  }
  const std::string manifest_text = manifest.dump(2) + "\n";
  members[std::string(BundleContent::kManifestMember)] =
      std::vector<std::uint8_t>(manifest_text.begin(), manifest_text.end());

  // Sits beside output, so the final rename stays within one directory.
  const fs::path staging = output.string() + ".partial";
  if (!BundleArchive::Write(staging, members, &reason)) return fail(reason);

  // The reader's own checks, on the file as written; templates need a World to live in.
  {
    // Declared before bundle so that it is destroyed after it; a World that is already current is
    // used instead.
    std::optional<World> scratch;
    if (World::CurrentOrNull() == nullptr) scratch.emplace();
    LogCapture capture;
    const std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(staging);
    bool loaded = bundle != nullptr;
    for (const std::string& name : bundle ? bundle->GetAllAssetNames() : std::vector<std::string>()) {
      const std::string type = bundle->AssetType(name);
      if (BundleAssetTypes::IsBuiltIn(type) || BundleAssetTypes::Find(type)) {
        // The call stands left of && so that it runs even after an earlier asset failed, and one
        // build reports the problems of all assets.
        loaded = bundle->LoadByManifestType(name) && loaded;
      } else {
        // Another module's kind: that module's reader checks it when the bundle is used.
        result.messages.push_back("asset '" + name + "': the type '" + type +
                                  "' is not known to this tool; only its JSON was checked");
        loaded = CheckJsonMember(members, *assets, name) && loaded;
      }
    }
    if (bundle) bundle->Unload(true);
    for (const LogCapture::Line& line : capture.Lines()) {
      if (line.level >= LogLevel::Warning) result.messages.push_back(line.text);
    }
    if (!loaded) {
      std::error_code ignored;
      fs::remove(staging, ignored);
      return fail("the bundle does not read back; nothing was written");
    }
  }
  std::error_code error;
  fs::rename(staging, output, error);
  if (error) {
    // Reusing error is harmless here: the message below is made from the output path alone.
    fs::remove(staging, error);
    return fail("cannot move the bundle to " + output.string());
  }
  result.ok = true;
  return result;
}

}  // namespace engine
