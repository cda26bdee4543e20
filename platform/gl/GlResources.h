#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace engine {

/// The GPU copies of meshes, textures and render textures, made on first use and kept
/// until their source dies (Collect) or changes (a new revision uploads again). Entries
/// hold the source weakly, so a freed mesh's address reused by a new one is never mistaken
/// for it. Needs a current OpenGL 3.3 context for its whole life.
class GlResources {
 public:
  /// Vertex attribute locations shared by every mesh program.
  static constexpr unsigned kPosition = 0;
  static constexpr unsigned kNormal = 1;
  static constexpr unsigned kUv = 2;
  static constexpr unsigned kColor = 3;
  /// Per-instance model matrix (four columns from here) and colour.
  static constexpr unsigned kInstanceModel = 4;
  static constexpr unsigned kInstanceColor = 8;
  /// Per-instance normal matrix (three columns from here).
  static constexpr unsigned kInstanceNormal = 9;

  struct GpuMesh {
    unsigned vertex_array = 0;
    unsigned vertex_buffer = 0;
    unsigned index_buffer = 0;
    /// First index and index count per sub-mesh.
    std::vector<std::pair<int, int>> sub_meshes;
  };
  struct Target {
    unsigned framebuffer = 0;
    unsigned color = 0;
    unsigned depth = 0;
    int width = 0;
    int height = 0;
    float scale = 1.0f;
  };

  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  /// The uploaded mesh; null for a null or empty mesh.
  [[nodiscard]] const GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
  /// The texture object to sample: a picture's upload, a render texture's colour buffer,
  /// or a white pixel for null, an empty picture or any other kind.
  [[nodiscard]] unsigned TextureFor(const std::shared_ptr<Texture>& texture);
  [[nodiscard]] unsigned WhiteTexture() const { return white_; }
  /// The framebuffer of a render texture, (re)allocated to its current size times scale
  /// (at least one pixel a side; sampling it shows the whole picture whatever its size);
  /// null for a texture of no area.
  [[nodiscard]] const Target* TargetFor(const std::shared_ptr<RenderTexture>& texture, float scale = 1.0f);
  /// Frees the copies whose sources are gone.
  void Collect();

  /// Picture uploads so far (a cached picture is uploaded once per revision).
  [[nodiscard]] std::size_t TextureUploads() const { return texture_uploads_; }
  [[nodiscard]] std::size_t MeshUploads() const { return mesh_uploads_; }

 private:
  struct MeshEntry {
    std::weak_ptr<Mesh> source;
    std::uint64_t revision = 0;
    GpuMesh gpu;
  };
  struct TextureEntry {
    std::weak_ptr<Texture> source;
    std::uint64_t revision = 0;
    unsigned id = 0;
  };
  struct TargetEntry {
    std::weak_ptr<RenderTexture> source;
    Target target;
  };

  static void Release(GpuMesh& mesh);
  static void Release(Target& target);
  void Upload(const Mesh& mesh, GpuMesh& gpu);

  std::unordered_map<const Mesh*, MeshEntry> meshes_;
  std::unordered_map<const Texture*, TextureEntry> textures_;
  std::unordered_map<const RenderTexture*, TargetEntry> targets_;
  unsigned white_ = 0;
  std::size_t texture_uploads_ = 0;
  std::size_t mesh_uploads_ = 0;
};

}  // namespace engine
