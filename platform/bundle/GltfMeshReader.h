#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/render/Mesh.h"

namespace engine {

/// Reads one mesh of a binary glTF 2.0 file (.glb) into an engine Mesh: each triangle
/// primitive becomes a sub-mesh over one shared vertex list; POSITION is required, NORMAL,
/// TANGENT, TEXCOORD_0, TEXCOORD_1 and COLOR_0 are kept when every primitive has them
/// (normals are recalculated otherwise). glTF is right-handed with texture rows top first:
/// x is negated, the winding reversed and v flipped, so the mesh faces the same way in our
/// left-handed space. Node transforms, skins, morph targets and glTF materials are ignored.
class GltfMeshReader {
 public:
  /// A .glb checked and parsed once, for reading several of its meshes.
  struct Parsed;

  /// The mesh named mesh_name (empty: the first) of the .glb bytes, named name; null, with
  /// reason, for a damaged file, an external buffer, a non-triangle primitive, a mesh over
  /// BundleLimits or one whose DecodedBytes exceed max_bytes (checked before anything is
  /// reserved).
  [[nodiscard]] static std::shared_ptr<Mesh> Read(std::string name, std::span<const std::uint8_t> glb,
                                                  std::string_view mesh_name, std::uint64_t max_bytes,
                                                  std::string* reason);
  /// The .glb bytes parsed; null, with reason, for a damaged file or an external buffer.
  [[nodiscard]] static std::shared_ptr<const Parsed> Parse(std::span<const std::uint8_t> glb,
                                                           std::string* reason);
  /// As Read, from a parsed file.
  [[nodiscard]] static std::shared_ptr<Mesh> Read(std::string name, const Parsed& file,
                                                  std::string_view mesh_name, std::uint64_t max_bytes,
                                                  std::string* reason);
  /// What a mesh of that many vertices and indices holds in memory, near enough: every
  /// vertex with all the attributes a mesh may carry.
  [[nodiscard]] static std::uint64_t DecodedBytes(std::size_t vertices, std::size_t indices);

  /// Checks the binary container (header, chunk lengths, JSON nesting) before the glTF
  /// library sees it; false with reason otherwise.
  [[nodiscard]] static bool CheckContainer(std::span<const std::uint8_t> glb, std::string* reason);
};

}  // namespace engine
