/*
 * Keeps OpenGL copies of meshes, pictures and render textures in three maps keyed by the source's
 * address. A lookup drops an entry whose source has expired, makes a new one if needed, and
 * uploads a mesh or picture again when its stored revision differs. Render textures are compared
 * by scaled pixel size instead, since their contents are drawn on the GPU. TextureFor goes through
 * TargetFor for them, so drawing and sampling share one colour buffer. Returned pointers refer
 * into the maps: they outlive later insertions, but not the removal of their entry.
 */
#include "platform/gl/GlResources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/Texture2D.h"

namespace engine {

namespace {

// Position 3, normal 3, uv 2 and colour 4 make 12 floats, or 48 bytes a vertex. The packing and
// the attribute offsets in Upload must change together with this.
constexpr int kVertexFloats = 12;

}  // namespace

GlResources::GlResources() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter reads mipmaps; with level 0 alone the texture would be incomplete
  // and would not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlResources::~GlResources() {
  for (auto& [key, entry] : meshes_) Release(entry.gpu);
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
  for (auto& [key, entry] : targets_) Release(entry.target);
  glDeleteTextures(1, &white_);
}

// GL ignores the name 0 in these deletions, so a mesh that was never uploaded may be passed too.
void GlResources::Release(GpuMesh& mesh) {
  glDeleteVertexArrays(1, &mesh.vertex_array);
  glDeleteBuffers(1, &mesh.vertex_buffer);
  glDeleteBuffers(1, &mesh.index_buffer);
  mesh = GpuMesh();
}

void GlResources::Release(Target& target) {
  glDeleteFramebuffers(1, &target.framebuffer);
  glDeleteTextures(1, &target.color);
  glDeleteRenderbuffers(1, &target.depth);
  // The zeroed framebuffer name is what TargetFor reads as "not allocated".
  target = Target();
}

const GlResources::GpuMesh* GlResources::MeshFor(const std::shared_ptr<Mesh>& mesh) {
  if (mesh == nullptr || mesh->VertexCount() == 0) return nullptr;
  auto found = meshes_.find(mesh.get());
  // An expired source under this address belongs to a freed mesh whose memory the new one now
  // occupies. Its entry must go first, or equal revisions could pass the old geometry off as the
  // new.
  if (found != meshes_.end() && found->second.source.expired()) {
    Release(found->second.gpu);
    meshes_.erase(found);
    found = meshes_.end();
  }
  if (found == meshes_.end()) {
    // One more than the current revision forces the mismatch below: a mesh at revision 7 is
    // entered as 8, uploaded at once, then stored as 7.
    found = meshes_.emplace(mesh.get(), MeshEntry{mesh, mesh->Revision() + 1, {}}).first;
  }
  MeshEntry& entry = found->second;
  if (entry.revision != mesh->Revision() || entry.gpu.vertex_array == 0) {
    Upload(*mesh, entry.gpu);
    entry.revision = mesh->Revision();
  }
  return &entry.gpu;
}

// Replaces the contents of all the buffers but keeps their names, so a changed mesh stays under
// the same vertex array.
void GlResources::Upload(const Mesh& mesh, GpuMesh& gpu) {
  ++mesh_uploads_;
  if (gpu.vertex_array == 0) {
    glGenVertexArrays(1, &gpu.vertex_array);
    glGenBuffers(1, &gpu.vertex_buffer);
    glGenBuffers(1, &gpu.index_buffer);
  }
  const auto& positions = mesh.Vertices();
  const auto& normals = mesh.Normals();
  const auto& uv = mesh.Uv();
  const auto& colors = mesh.Colors();
  std::vector<float> data;
  data.reserve(positions.size() * kVertexFloats);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    // Streams shorter than the positions are filled up with zero normals, zero uv and white, so
    // each vertex has its full 12 floats.
    const Vector3 n = i < normals.size() ? normals[i] : Vector3(0.0f, 0.0f, 0.0f);
    const Vector2 t = i < uv.size() ? uv[i] : Vector2(0.0f, 0.0f);
    const Color c = i < colors.size() ? colors[i] : Color::kWhite;
    data.insert(data.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, t.x, t.y, c.r,
                             c.g, c.b, c.a});
  }
  std::vector<std::uint32_t> indices;
  gpu.sub_meshes.clear();
  for (int s = 0; s < mesh.SubMeshCount(); ++s) {
    const auto& triangles = mesh.GetTriangles(s);
    // The range is taken before its indices are appended: sub-meshes of 6 and 3 indices give (0,
    // 6) and (6, 3).
    gpu.sub_meshes.emplace_back(static_cast<int>(indices.size()), static_cast<int>(triangles.size()));
    for (const std::int32_t index : triangles) indices.push_back(static_cast<std::uint32_t>(index));
  }
  // The vertex array records the index buffer binding and the attribute pointers, so it must be
  // bound before either is set.
  glBindVertexArray(gpu.vertex_array);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const auto attribute = [](unsigned location, int size, int offset_floats) {
    constexpr GLsizei stride = kVertexFloats * sizeof(float);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(
        location, size, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset_floats) * sizeof(float)));
  };
  // Offsets count floats from the start of a vertex: uv at 6 begins at byte 24, colour at 8 at
  // byte 32.
  attribute(kPosition, 3, 0);
  attribute(kNormal, 3, 3);
  attribute(kUv, 2, 6);
  attribute(kColor, 4, 8);
  // Divisor 1 advances these once per instance. Their pointers are not set here: whoever draws
  // must point them at instance data while this vertex array is bound.
  for (unsigned column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(kInstanceModel + column);
    glVertexAttribDivisor(kInstanceModel + column, 1);
  }
  glEnableVertexAttribArray(kInstanceColor);
  glVertexAttribDivisor(kInstanceColor, 1);
  for (unsigned column = 0; column < 3; ++column) {
    glEnableVertexAttribArray(kInstanceNormal + column);
    glVertexAttribDivisor(kInstanceNormal + column, 1);
  }
  // Unbound so that a later index buffer binding does not replace the one recorded in this vertex
  // array.
  glBindVertexArray(0);
}

unsigned GlResources::TextureFor(const std::shared_ptr<Texture>& texture) {
  if (texture == nullptr) return white_;
  if (auto render_texture = std::dynamic_pointer_cast<RenderTexture>(texture)) {
    // Sampled at the size it was last drawn at.
    const auto drawn = targets_.find(render_texture.get());
    // Asking at another scale would reallocate the target and clear its picture: 800 x 600 drawn
    // at 0.5 is 400 x 300, and a request at 1.0 would throw that away.
    const float scale = drawn != targets_.end() ? drawn->second.target.scale : 1.0f;
    const Target* target = TargetFor(render_texture, scale);
    return target != nullptr ? target->color : white_;
  }
  const auto* picture = dynamic_cast<const Texture2D*>(texture.get());
  if (picture == nullptr || picture->Width() == 0 || picture->Height() == 0) return white_;
  auto found = textures_.find(texture.get());
  if (found != textures_.end() && found->second.source.expired()) {
    glDeleteTextures(1, &found->second.id);
    textures_.erase(found);
    found = textures_.end();
  }
  if (found == textures_.end()) {
    TextureEntry entry{texture, picture->Revision() + 1, 0};
    glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    found = textures_.emplace(texture.get(), entry).first;
  }
  TextureEntry& entry = found->second;
  if (entry.revision != picture->Revision()) {
    ++texture_uploads_;
    glBindTexture(GL_TEXTURE_2D, entry.id);
    // Four bytes a pixel make each row a multiple of 4, so this alignment adds no padding at any
    // width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Both store the bottom row first, so the pixels go up as they are.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->Width(), picture->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture->Pixels().data());
    entry.revision = picture->Revision();
  }
  return entry.id;
}

const GlResources::Target* GlResources::TargetFor(const std::shared_ptr<RenderTexture>& texture,
                                                  float scale) {
  if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
  auto found = targets_.find(texture.get());
  if (found != targets_.end() && found->second.source.expired()) {
    Release(found->second.target);
    targets_.erase(found);
    found = targets_.end();
  }
  if (found == targets_.end()) found = targets_.emplace(texture.get(), TargetEntry{texture, {}}).first;
  Target& target = found->second.target;
  // Rounds to the nearest pixel, but never below one: 5 at 0.5 gives 3, and 1 at 0.25 gives 1
  // instead of 0.
  const auto scaled = [scale](int side) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * scale)));
  };
  const int width = scaled(texture->Width());
  const int height = scaled(texture->Height());
  // Size decides, not scale: two scales that round to the same size keep the target and its
  // picture.
  if (target.framebuffer != 0 && target.width == width && target.height == height) return &target;
  Release(target);
  // Read after Release: if the old framebuffer was bound, GL has already fallen back to 0, so the
  // restore below never names a deleted one.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  target.width = width;
  target.height = height;
  target.scale = scale;
  glGenTextures(1, &target.color);
  glBindTexture(GL_TEXTURE_2D, target.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &target.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.width, target.height);
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
  // A fresh target reads as transparent black until a camera draws into it.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  return &target;
}

void GlResources::Collect() {
  // Erasing a map entry does not free its GL names, so they are deleted first; erase then returns
  // the next iterator to go on from.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    Release(it->second.gpu);
    it = meshes_.erase(it);
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.id);
    it = textures_.erase(it);
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    Release(it->second.target);
    it = targets_.erase(it);
  }
}

}  // namespace engine
