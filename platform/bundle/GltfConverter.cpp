/*
 * Loads a text glTF through tinygltf, folds its buffers into one, strips what belongs to materials
 * and writes the result as binary glTF in memory. The library reaches the disk through four
 * callbacks whose user pointer is the root folder, so a buffer file is read only if its resolved
 * path lies under that root. The main glTF file is read directly, without that test. The finished
 * bytes must pass the container check that the mesh reader also runs before parsing.
 */
#include "platform/bundle/GltfConverter.h"

#include <sstream>
#include <system_error>

#include "platform/bundle/BundleArchive.h"
#include "platform/bundle/BundleLimits.h"
#include "platform/bundle/GltfMeshReader.h"
#include "platform/bundle/TinyGltf.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

bool Fail(std::string* reason, std::string text) {
  if (reason != nullptr) *reason = std::move(text);
  return false;
}

/// The file at path when it lies inside root after links are resolved.
std::optional<fs::path> Inside(const fs::path& root, const std::string& path) {
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(fs::path(path), error);
  if (error) return std::nullopt;
  const fs::path base = fs::weakly_canonical(root, error);
  if (error) return std::nullopt;
  // Compares whole path components, not characters: with base /a/b, the path /a/bc/x.bin differs
  // at bc and is refused, while /a/b/x.bin uses up the base and passes. Both sides are resolved
  // first, so a link or .. in either does not skew the result.
  const auto mismatch = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
  if (mismatch.first != base.end()) return std::nullopt;
  return resolved;
}

bool FileExists(const std::string& path, void* user) {
  const auto inside = Inside(*static_cast<const fs::path*>(user), path);
  std::error_code error;
  return inside && fs::is_regular_file(*inside, error);
}

std::string ExpandFilePath(const std::string& path, void*) {
  return path;
}

bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  const auto inside = Inside(*static_cast<const fs::path*>(user), path);
  if (!inside) {
    if (err != nullptr) *err = "outside the source folder";
    return false;
  }
  std::string reason;
  auto bytes = BundleArchive::ReadFile(*inside, &reason);
  if (!bytes || bytes->size() > BundleLimits::kMaxMemberBytes) {
    // An empty reason here is taken to mean that the size test failed, not the read.
    if (err != nullptr) *err = reason.empty() ? "too large" : reason;
    return false;
  }
  out->assign(bytes->begin(), bytes->end());
  return true;
}

bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err != nullptr) *err = "writing files is not allowed";
  return false;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> GltfConverter::ToGlb(const fs::path& gltf_file, const fs::path& root,
                                                              std::string* reason) {
  std::string read_reason;
  const auto text = BundleArchive::ReadFile(gltf_file, &read_reason);
  if (!text || text->size() > BundleLimits::kMaxJsonBytes) {
    Fail(reason, read_reason.empty() ? "the glTF file is too large" : read_reason);
    return std::nullopt;
  }
  tinygltf::Model model;
  // A local, non-const copy, because the callbacks take a plain void pointer. It is declared
  // before the loader and so outlives it.
  fs::path base = root;
  try {
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &base});
    // Reports success without decoding, so odd pixel data does not fail a conversion that discards
    // the images anyway.
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int,
                             const unsigned char*, int, void*) { return true; },
                          nullptr);
    std::string error;
    std::string warning;
    if (!loader.LoadASCIIFromString(&model, &error, &warning, reinterpret_cast<const char*>(text->data()),
                                    static_cast<unsigned>(text->size()), gltf_file.parent_path().string())) {
      Fail(reason, "cannot read " + gltf_file.string() + ": " + error);
      return std::nullopt;
    }
    // One buffer, the binary chunk: every other buffer is appended to the first.
    if (!model.buffers.empty()) {
      // With buffers of 10 and 6 bytes, the first is padded to 12, the offsets become 0 and 12,
      // and the merged buffer holds 18 bytes. A view at byte 2 of the second buffer then starts at
      // byte 14. The padding keeps four-byte elements on the alignment they had in their own
      // buffer.
      std::vector<std::size_t> offsets(model.buffers.size(), 0);
      std::vector<unsigned char>& merged = model.buffers[0].data;
      for (std::size_t i = 1; i < model.buffers.size(); ++i) {
        while (merged.size() % 4 != 0) merged.push_back(0);
        offsets[i] = merged.size();
        merged.insert(merged.end(), model.buffers[i].data.begin(), model.buffers[i].data.end());
      }
      for (tinygltf::BufferView& view : model.bufferViews) {
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= offsets.size()) {
          Fail(reason, gltf_file.string() + ": a buffer view has no valid buffer");
          return std::nullopt;
        }
        view.byteOffset += offsets[static_cast<std::size_t>(view.buffer)];
        view.buffer = 0;
      }
      model.buffers.resize(1);
      // The writer puts the first buffer into the binary chunk only when it has no URI.
      model.buffers[0].uri.clear();
    }
    model.images.clear();
    model.textures.clear();
    model.samplers.clear();
    model.materials.clear();
    for (tinygltf::Mesh& mesh : model.meshes) {
      // -1 means no material; an old index would point into the list emptied above.
      for (tinygltf::Primitive& primitive : mesh.primitives) primitive.material = -1;
    }
    std::ostringstream out;
    if (!loader.WriteGltfSceneToStream(&model, out, false, true)) {
      Fail(reason, "cannot write the binary form of " + gltf_file.string());
      return std::nullopt;
    }
    const std::string bytes = out.str();
    std::vector<std::uint8_t> glb(bytes.begin(), bytes.end());
    if (!GltfMeshReader::CheckContainer(glb, reason)) return std::nullopt;
    return glb;
  } catch (const std::exception& e) {
    Fail(reason, "cannot convert " + gltf_file.string() + ": " + e.what());
    return std::nullopt;
  }
}

}  // namespace engine
