#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Turns a text glTF file (.gltf with its buffers as data: URIs or files beside it) into the
/// self-contained binary form bundles carry (.glb, one embedded buffer). Only geometry
/// travels: glTF images, textures, samplers and materials are dropped, since bundle meshes
/// take bundle materials. Buffer files must lie inside root.
class GltfConverter {
 public:
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ToGlb(const std::filesystem::path& gltf_file,
                                                                      const std::filesystem::path& root,
                                                                      std::string* reason);
};

}  // namespace engine
