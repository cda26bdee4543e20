#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// Caps on what a bundle file may hold. Bundles come with school packages, so every size,
/// count and nesting level is bounded before memory is reserved or a recursion starts; a
/// bundle over any of them fails to load (or, for one asset, that asset fails) with a log
/// line. README.md lists them with the format.
struct BundleLimits {
  /// The bundle file itself.
  static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;
  /// Entries in the archive (member files).
  static constexpr std::uint64_t kMaxMembers = 8192;
  /// Uncompressed size of one member, and of all members together.
  static constexpr std::uint64_t kMaxMemberBytes = std::uint64_t{256} << 20;
  static constexpr std::uint64_t kMaxTotalBytes = std::uint64_t{1} << 30;
  /// What one bundle's decoded assets may hold in memory together: pictures (RGBA), sounds
  /// (samples), meshes and text. Many assets may name one member, each decoded anew.
  static constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t{512} << 20;
  /// What all reads of members together may decompress: assets that share a member (meshes
  /// of one glTF file, many assets naming one picture) read it anew each.
  static constexpr std::uint64_t kMaxMemberReadBytes = std::uint64_t{4} << 30;
  /// What one object of a template is charged to that budget: the object, its transform and
  /// a few components, near enough.
  static constexpr std::uint64_t kTemplateObjectBytes = 1024;
  /// Uncompressed : stored size of one member above kRatioExemptBytes (zip bombs).
  static constexpr std::uint64_t kMaxRatio = 200;
  static constexpr std::uint64_t kRatioExemptBytes = std::uint64_t{1} << 20;
  /// The manifest and every JSON member (templates, materials, registered types).
  static constexpr std::size_t kMaxJsonBytes = std::size_t{16} << 20;
  static constexpr std::size_t kMaxJsonDepth = 64;
  /// Assets named by the manifest.
  static constexpr std::size_t kMaxAssets = 8192;
  /// Asset names, member paths, object names and field names.
  static constexpr std::size_t kMaxNameLength = 256;
  /// One template: objects in the tree, depth of the tree (below the JSON nesting cap, which
  /// spends two levels per object), components per object.
  static constexpr std::size_t kMaxTemplateObjects = 20000;
  static constexpr std::size_t kMaxTemplateDepth = 24;
  static constexpr std::size_t kMaxComponentsPerObject = 64;
  /// One mesh: vertices, indices over all sub-meshes, sub-meshes (glTF primitives).
  static constexpr std::size_t kMaxMeshVertices = std::size_t{4} << 20;
  static constexpr std::size_t kMaxMeshIndices = std::size_t{12} << 20;
  static constexpr std::size_t kMaxSubMeshes = 256;
  /// Assets loading other assets (a material its textures, a template its meshes): chains
  /// deeper than this are refused, and so is a chain that comes back to itself.
  static constexpr std::size_t kMaxReferenceDepth = 16;
  /// A camera's own render texture: pixels a side (a template's cameras would otherwise
  /// reserve any amount of video memory).
  static constexpr int kMinRenderTextureSide = 16;
  static constexpr int kMaxRenderTextureSide = 4096;
};

}  // namespace engine
