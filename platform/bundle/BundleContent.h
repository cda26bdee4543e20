#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/base/Json.h"
#include "platform/bundle/BundleMembers.h"
#include "platform/bundle/GltfMeshReader.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {

class AssetBundle;

/// What a loaded bundle holds: its manifest, its member files (read when an asset needs
/// them) and the assets decoded from them so far (each asset is decoded once, on its first
/// load). Everything decoded (pictures, sounds, meshes, text, template objects, and for
/// materials and registered kinds their JSON's size) is charged to one budget of
/// BundleLimits::kMaxDecodedBytes; an asset that would overdraw it fails alone.
class BundleContent {
 public:
  /// The manifest's format marker and the one version this reader reads.
  static constexpr std::string_view kFormat = "df-asset-bundle";
  static constexpr int kVersion = 1;
  static constexpr std::string_view kManifestMember = "manifest.json";

  struct Entry {
    std::string name;
    /// "template", "mesh", "texture", "material", "text", "audio" or a registered type.
    std::string type;
    /// The member holding the asset.
    std::string file;
    /// For meshes: the glTF mesh's name (empty: the file's first mesh).
    std::string mesh;
  };

  /// The content of an archive; null, with reason, when the manifest is missing, malformed,
  /// of another format or version, over the limits, or names a member the archive lacks.
  [[nodiscard]] static std::unique_ptr<BundleContent> Parse(std::unique_ptr<BundleMembers> members,
                                                            std::string* reason);
  /// Bytes charged to the bundle's budget by the assets decoded so far.
  [[nodiscard]] std::uint64_t DecodedBytes() const { return decoded_bytes_; }

  [[nodiscard]] const std::vector<Entry>& Entries() const { return entries_; }
  [[nodiscard]] const Entry* Find(std::string_view name) const;

  /// The asset decoded as a value of type (null when it is of another type or cannot be
  /// read; logged). Cached: the same asset gives the same object.
  [[nodiscard]] std::shared_ptr<void> LoadShared(AssetBundle& bundle, const std::string& bundle_name,
                                                 std::type_index type, std::string_view name);
  [[nodiscard]] Ref<SceneObject> LoadTemplate(AssetBundle& bundle, const std::string& bundle_name,
                                              std::string_view name);

  /// True while an asset is being decoded (its reader runs).
  [[nodiscard]] bool Busy() const { return !loading_.empty(); }
  /// Destroys the templates handed out (those still alive).
  void DestroyTemplates();

 private:
  struct Loading;

  [[nodiscard]] std::shared_ptr<void> Decode(AssetBundle& bundle, const Entry& entry, std::string* reason);
  [[nodiscard]] std::optional<Json> ParseJsonMember(const Entry& entry, std::string* reason);
  /// The entry's member, read now; none, with reason, when it is damaged, larger than
  /// `max_bytes`, or the budget or the reads' allowance is spent.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadMember(const Entry& entry,
                                                                    std::uint64_t max_bytes,
                                                                    std::string* reason);
  /// Whether `bytes` fit in what is left of the budget; false, with reason, otherwise.
  [[nodiscard]] bool Fits(std::uint64_t bytes, std::string* reason) const;
  /// Takes `bytes` from the budget; false, with reason, when they do not fit.
  [[nodiscard]] bool Charge(std::uint64_t bytes, std::string* reason);
  [[nodiscard]] std::uint64_t BudgetLeft() const;
  [[nodiscard]] std::shared_ptr<void> DecodeTexture(const Entry& entry, std::string* reason);
  [[nodiscard]] std::shared_ptr<void> DecodeMesh(const Entry& entry, std::string* reason);
  [[nodiscard]] std::shared_ptr<void> DecodeAudio(const Entry& entry, std::string* reason);
  /// Materials and registered kinds.
  [[nodiscard]] std::shared_ptr<void> DecodeFromJson(AssetBundle& bundle, const Entry& entry,
                                                     std::string* reason);
  /// False, logged, when loading name now would close a cycle or go too deep.
  [[nodiscard]] bool BeginLoad(const std::string& bundle_name, const std::string& name);

  std::vector<Entry> entries_;
  std::map<std::string, std::size_t, std::less<>> index_;
  std::unique_ptr<BundleMembers> members_;
  std::uint64_t decoded_bytes_ = 0;
  /// Member bytes decompressed so far, at most BundleLimits::kMaxMemberReadBytes.
  std::uint64_t read_bytes_ = 0;
  std::map<std::string, std::shared_ptr<void>, std::less<>> shared_;
  /// The glTF member last parsed for a mesh, and its name.
  std::shared_ptr<const GltfMeshReader::Parsed> parsed_glb_;
  std::string parsed_glb_file_;
  std::map<std::string, Ref<SceneObject>, std::less<>> templates_;
  /// Assets whose decoding failed (logged once); later loads give none at once.
  std::set<std::string, std::less<>> failed_;
  /// Names of the assets being decoded, outermost first.
  std::vector<std::string> loading_;
};

}  // namespace engine
