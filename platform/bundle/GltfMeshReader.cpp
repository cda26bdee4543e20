/*
 * Turns .glb bytes into a Mesh in stages: the header and chunk lengths are checked by hand,
 * tinygltf parses the content, and the accessors of the chosen mesh are then read with bounds
 * checks of their own. Limits and the byte budget are applied to the counts the accessors declare,
 * before vertex storage is reserved. Each primitive then appends its vertices to shared lists and
 * becomes one sub-mesh, converted to the engine's handedness on the way. A failure gives an empty
 * result or false, with a text for callers that pass a reason pointer.
 */
#define TINYGLTF_IMPLEMENTATION
#include "platform/bundle/TinyGltf.h"
// The glTF library's one implementation is in this file.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <vector>

#include "platform/base/Json.h"
#include "platform/bundle/BundleLimits.h"
#include "platform/bundle/GltfMeshReader.h"

namespace engine {
namespace {

constexpr std::uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;
constexpr std::uint32_t kBinChunk = 0x004E4942;

// Assembles the value byte by byte, so the host's byte order and the alignment of the data do not
// matter: 67 6C 54 46 gives 0x46546C67. There is no bounds check; the caller must know that four
// bytes exist at the offset.
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
         (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

bool Fail(std::string* reason, std::string text) {
  if (reason != nullptr) *reason = std::move(text);
  return false;
}

/// The bytes of one accessor, checked against its view and buffer.
struct AccessorView {
  // Points into the model's buffer without owning it, so the model must outlive the view.
  const std::uint8_t* data = nullptr;
  std::size_t count = 0;
  // Bytes from the start of one element to the start of the next; more than the element's own size
  // when attributes are interleaved.
  std::size_t stride = 0;
  int component_type = 0;
  int components = 0;
  bool normalized = false;
};

// Zero marks a type this reader does not handle; ViewOf turns it into an error.
std::size_t ComponentBytes(int component_type) {
  switch (component_type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

int ComponentsOf(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    case TINYGLTF_TYPE_VEC4:
      return 4;
    default:
      return 0;
  }
}

// Follows accessor to buffer view to buffer and tests each index before using it, since the
// indices come from the file. The elements of a returned view lie wholly inside the buffer;
// ComponentAsFloat and ReadIndices depend on that, as their pointer arithmetic has no checks.
std::optional<AccessorView> ViewOf(const tinygltf::Model& model, int accessor_index, std::string* reason) {
  if (accessor_index < 0 || static_cast<std::size_t>(accessor_index) >= model.accessors.size()) {
    Fail(reason, "an accessor index is out of range");
    return std::nullopt;
  }
  const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(accessor_index)];
  if (accessor.sparse.isSparse) {
    Fail(reason, "sparse accessors are not supported");
    return std::nullopt;
  }
  if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size()) {
    Fail(reason, "an accessor has no valid buffer view");
    return std::nullopt;
  }
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) {
    Fail(reason, "a buffer view has no valid buffer");
    return std::nullopt;
  }
  const std::vector<unsigned char>& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
  const std::size_t component_bytes = ComponentBytes(accessor.componentType);
  const int components = ComponentsOf(accessor.type);
  if (component_bytes == 0 || components == 0) {
    Fail(reason, "an accessor has an unsupported element type");
    return std::nullopt;
  }
  const std::size_t element = component_bytes * static_cast<std::size_t>(components);
  // A stride of zero means tightly packed elements, so three floats are 12 bytes apart.
  const std::size_t stride = view.byteStride == 0 ? element : view.byteStride;
  // Each length is compared with what remains, not added to its offset, because a sum of two large
  // numbers from the file could wrap round and pass. The order matters: the subtraction is valid
  // only once byteOffset is known not to exceed the buffer's size.
  if (stride < element || view.byteOffset > buffer.size() ||
      view.byteLength > buffer.size() - view.byteOffset || accessor.byteOffset > view.byteLength) {
    Fail(reason, "a buffer view lies outside its buffer");
    return std::nullopt;
  }
  const std::size_t available = view.byteLength - accessor.byteOffset;
  // The last element needs only its own bytes, not a full stride. With stride 16 and element 12,
  // 28 available bytes hold two elements (16 + 12 = 28), but 20 bytes hold only one. The first
  // test caps the count at available / stride + 1, which keeps the multiplication in the second
  // from overflowing.
  if (accessor.count > 0 &&
      (accessor.count > available / stride + 1 || (accessor.count - 1) * stride + element > available)) {
    Fail(reason, "an accessor runs past its buffer view");
    return std::nullopt;
  }
  AccessorView out;
  out.data = buffer.data() + view.byteOffset + accessor.byteOffset;
  out.count = accessor.count;
  out.stride = stride;
  out.component_type = accessor.componentType;
  out.components = components;
  out.normalized = accessor.normalized;
  return out;
}

float ComponentAsFloat(const AccessorView& view, std::size_t element, int component) {
  const std::uint8_t* at = view.data + element * view.stride +
                           ComponentBytes(view.component_type) * static_cast<std::size_t>(component);
  switch (view.component_type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float value;
      // Copied rather than read through a cast pointer, since offsets and strides from the file
      // may leave the value unaligned.
      std::memcpy(&value, at, sizeof value);
      return value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return view.normalized ? static_cast<float>(*at) / 255.0f : static_cast<float>(*at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      std::uint16_t value;
      std::memcpy(&value, at, sizeof value);
      return view.normalized ? static_cast<float>(value) / 65535.0f : static_cast<float>(value);
    }
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      const auto value = static_cast<std::int8_t>(*at);
      // The signed range is lopsided: -128 / 127 is a little below -1, so the result is clamped
      // and both -128 and -127 give -1.
      return view.normalized ? std::max(static_cast<float>(value) / 127.0f, -1.0f)
                             : static_cast<float>(value);
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      std::int16_t value;
      std::memcpy(&value, at, sizeof value);
      return view.normalized ? std::max(static_cast<float>(value) / 32767.0f, -1.0f)
                             : static_cast<float>(value);
    }
    default:
      return 0.0f;
  }
}

/// Elements of components floats each (fewer in the file: the rest default to fill).
std::optional<std::vector<float>> ReadFloats(const tinygltf::Model& model, int accessor,
                                             std::size_t expected_count, int min_components,
                                             int out_components, float fill, const char* what,
                                             std::string* reason) {
  std::optional<AccessorView> view = ViewOf(model, accessor, reason);
  if (!view) return std::nullopt;
  // The count must equal the one the caller took from POSITION, because attribute lists run
  // parallel to the vertices. The upper bound on components also keeps the writes below inside
  // each element's slot.
  if (view->components < min_components || view->components > out_components ||
      view->count != expected_count) {
    Fail(reason, std::string("the ") + what + " attribute has the wrong shape or count");
    return std::nullopt;
  }
  // Filling first gives defaults to components the file leaves out: a colour of three components,
  // read with out_components 4 and fill 1, comes out as r, g, b, 1.
  std::vector<float> values(view->count * static_cast<std::size_t>(out_components), fill);
  for (std::size_t i = 0; i < view->count; ++i) {
    for (int c = 0; c < view->components; ++c) {
      const float value = ComponentAsFloat(*view, i, c);
      if (!std::isfinite(value)) {
        Fail(reason, std::string("the ") + what + " attribute holds a non-finite number");
        return std::nullopt;
      }
      values[i * static_cast<std::size_t>(out_components) + static_cast<std::size_t>(c)] = value;
    }
  }
  return values;
}

// Widens 8, 16 or 32-bit indices to one type. They stay relative to the primitive's own vertices;
// Read shifts them into the shared list afterwards.
std::optional<std::vector<std::int32_t>> ReadIndices(const tinygltf::Model& model, int accessor,
                                                     std::size_t vertex_count, std::string* reason) {
  std::optional<AccessorView> view = ViewOf(model, accessor, reason);
  if (!view) return std::nullopt;
  if (view->components != 1 || view->component_type == TINYGLTF_COMPONENT_TYPE_FLOAT ||
      view->component_type == TINYGLTF_COMPONENT_TYPE_BYTE ||
      view->component_type == TINYGLTF_COMPONENT_TYPE_SHORT) {
    Fail(reason, "the indices are not unsigned integers");
    return std::nullopt;
  }
  std::vector<std::int32_t> indices(view->count);
  for (std::size_t i = 0; i < view->count; ++i) {
    const std::uint8_t* at = view->data + i * view->stride;
    std::uint32_t index = 0;
    if (view->component_type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
      index = *at;
    } else if (view->component_type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
      std::uint16_t value;
      std::memcpy(&value, at, sizeof value);
      index = value;
    } else {
      std::memcpy(&index, at, sizeof index);
    }
    // Tested while still unsigned, before the conversion to a signed type: with 100 vertices,
    // 0xFFFFFFFF is refused here instead of becoming -1.
    if (index >= vertex_count) {
      Fail(reason, "an index points past the vertices");
      return std::nullopt;
    }
    indices[i] = static_cast<std::int32_t>(index);
  }
  return indices;
}

// The -1 for a missing attribute fails both the sign tests in Read and the range test in ViewOf,
// so absence needs no separate signal.
int AttributeOf(const tinygltf::Primitive& primitive, const char* name) {
  const auto found = primitive.attributes.find(name);
  return found == primitive.attributes.end() ? -1 : found->second;
}

}  // namespace

bool GltfMeshReader::CheckContainer(std::span<const std::uint8_t> glb, std::string* reason) {
  // The header takes 12 bytes (magic, version, total length), and the JSON chunk's length and type
  // take 8 more. Requiring 20 bytes up front makes the fixed-offset reads below valid and keeps
  // glb.size() - 20 from wrapping.
  if (glb.size() < 20 || ReadU32(glb, 0) != kGlbMagic) return Fail(reason, "not a binary glTF file");
  if (ReadU32(glb, 4) != 2) return Fail(reason, "not glTF version 2");
  if (ReadU32(glb, 8) != glb.size()) return Fail(reason, "the glTF header's length does not match the file");
  const std::size_t json_length = ReadU32(glb, 12);
  if (ReadU32(glb, 16) != kJsonChunk || json_length == 0 || json_length > glb.size() - 20 ||
      json_length > BundleLimits::kMaxJsonBytes) {
    return Fail(reason, "the glTF JSON chunk is missing or over the limits");
  }
  // With 100 bytes of JSON the binary chunk's header starts at 120 and its data at 128, so a file
  // of 228 bytes must declare 100 bytes of binary data. A file that ends at 120 has no binary
  // chunk and passes. Anything after the binary chunk makes the lengths disagree and is refused.
  const std::size_t bin_at = 20 + json_length;
  if (bin_at != glb.size()) {
    if (bin_at % 4 != 0 || glb.size() - bin_at < 8 || ReadU32(glb, bin_at + 4) != kBinChunk ||
        ReadU32(glb, bin_at) != glb.size() - bin_at - 8) {
      return Fail(reason, "the glTF binary chunk is damaged");
    }
  }
  const std::string_view json(reinterpret_cast<const char*>(glb.data() + 20), json_length);
  // Depth is measured on the raw text before a JSON parser runs, since a parser that recurses for
  // each level uses stack in proportion to the nesting.
  if (!JsonNestingWithin(json, BundleLimits::kMaxJsonDepth))
    return Fail(reason, "the glTF JSON nests too deep");
  return true;
}

namespace {

// The library has no file access and fails on a buffer's file with its own words; a bundle's
// glTF carries its buffers (the binary chunk or data: URIs), never a file beside it.
bool BuffersEmbedded(std::span<const std::uint8_t> glb, std::string* reason) {
  // Reads at fixed offsets without testing them, so it may run only on bytes CheckContainer has
  // accepted. False means the reason is already written; true leaves the caller to report the
  // library's own error.
  const std::uint32_t json_length = ReadU32(glb, 12);
  const Json gltf =
      ParseJsonBounded(std::string_view(reinterpret_cast<const char*>(glb.data() + 20), json_length),
                       BundleLimits::kMaxJsonDepth);
  if (!gltf.is_object()) return true;  // the library reports malformed JSON
  const auto buffers = gltf.find("buffers");
  if (buffers == gltf.end() || !buffers->is_array()) return true;
  for (const Json& buffer : *buffers) {
    if (!buffer.is_object()) continue;
    const auto uri = buffer.find("uri");
    // A buffer without a URI takes its data from the binary chunk, so it counts as embedded.
    if (uri == buffer.end() || !uri->is_string()) continue;
    if (!uri->get_ref<const std::string&>().starts_with("data:")) {
      return Fail(reason,
                  "external glTF buffers are not supported: the file must embed its buffers (the binary "
                  "chunk or data: URIs), not refer to '" +
                      uri->get_ref<const std::string&>().substr(0, 100) + "'");
    }
  }
  return true;
}

}  // namespace

std::uint64_t GltfMeshReader::DecodedBytes(std::size_t vertices, std::size_t indices) {
  // Position, normal, tangent, two texture coordinates and a colour.
  constexpr std::uint64_t kBytesPerVertex = sizeof(float) * (3 + 3 + 4 + 2 + 2 + 4);
  // Widened to 64 bits before multiplying. A vertex comes to 18 floats, 72 bytes, so 1,000
  // vertices and 3,000 indices give 72,000 + 12,000 = 84,000 bytes, whether or not the file has
  // all the attributes.
  return std::uint64_t{vertices} * kBytesPerVertex + std::uint64_t{indices} * sizeof(std::int32_t);
}

// Only declared in the header, so code that includes the header does not need tinygltf.
struct GltfMeshReader::Parsed {
  tinygltf::Model model;
};

std::shared_ptr<const GltfMeshReader::Parsed> GltfMeshReader::Parse(std::span<const std::uint8_t> glb,
                                                                    std::string* reason) {
  // Must come first: the size cast and the offsets used further down depend on what it
  // establishes.
  if (!CheckContainer(glb, reason)) return nullptr;
  auto parsed = std::make_shared<Parsed>();
  try {
    tinygltf::TinyGLTF loader;
    // Images are ignored: they are never decoded, nor looked up outside the file.
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int,
                             const unsigned char*, int, void*) { return true; },
                          nullptr);
    std::string error;
    std::string warning;
    // The cast loses nothing, because CheckContainer found the size equal to a 32-bit field of the
    // header.
    if (!loader.LoadBinaryFromMemory(&parsed->model, &error, &warning, glb.data(),
                                     static_cast<unsigned>(glb.size()), "",
                                     tinygltf::REQUIRE_VERSION | tinygltf::REQUIRE_ACCESSORS |
                                         tinygltf::REQUIRE_BUFFERS | tinygltf::REQUIRE_BUFFER_VIEWS)) {
      // Only a failed file is searched for a buffer of its own, to say so in our words.
      if (BuffersEmbedded(glb, reason)) Fail(reason, "damaged glTF: " + error.substr(0, 200));
      return nullptr;
    }
  } catch (const std::exception& e) {
    Fail(reason, std::string("damaged glTF: ") + e.what());
    return nullptr;
  }
  return parsed;
}

std::shared_ptr<Mesh> GltfMeshReader::Read(std::string name, std::span<const std::uint8_t> glb,
                                           std::string_view mesh_name, std::uint64_t max_bytes,
                                           std::string* reason) {
  // The parsed model lives only for this call. To read several meshes, call Parse once and use the
  // other overload, which does not repeat the parsing.
  const std::shared_ptr<const Parsed> parsed = Parse(glb, reason);
  return parsed != nullptr ? Read(std::move(name), *parsed, mesh_name, max_bytes, reason) : nullptr;
}

std::shared_ptr<Mesh> GltfMeshReader::Read(std::string name, const Parsed& file, std::string_view mesh_name,
                                           std::uint64_t max_bytes, std::string* reason) {
  const tinygltf::Model& model = file.model;
  const tinygltf::Mesh* source = nullptr;
  for (const tinygltf::Mesh& candidate : model.meshes) {
    // Names need not be unique in a glTF file; the first match wins.
    if (mesh_name.empty() || candidate.name == mesh_name) {
      source = &candidate;
      break;
    }
  }
  if (source == nullptr) {
    Fail(reason, mesh_name.empty() ? "the glTF file holds no mesh"
                                   : "the glTF file holds no mesh '" + std::string(mesh_name) + "'");
    return nullptr;
  }
  if (source->primitives.empty() || source->primitives.size() > BundleLimits::kMaxSubMeshes) {
    Fail(reason, "the mesh has no primitives or too many");
    return nullptr;
  }

  // Counts first, so that nothing is reserved for a mesh over the limits.
  std::size_t total_vertices = 0;
  std::size_t total_indices = 0;
  // A flag survives only if each primitive has the attribute, because a shared list needs an entry
  // for every vertex. If one of two primitives lacks tangents, those of the other are dropped too.
  bool all_normals = true, all_tangents = true, all_uv = true, all_uv2 = true, all_colors = true;
  for (const tinygltf::Primitive& primitive : source->primitives) {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES) {
      Fail(reason, "only triangle primitives are supported");
      return nullptr;
    }
    const int position = AttributeOf(primitive, "POSITION");
    if (position < 0 || static_cast<std::size_t>(position) >= model.accessors.size()) {
      Fail(reason, "a primitive has no POSITION attribute");
      return nullptr;
    }
    const std::size_t vertices = model.accessors[static_cast<std::size_t>(position)].count;
    // Without an index accessor the vertices are used in order, so their count stands in for the
    // index count.
    std::size_t indices = vertices;
    if (primitive.indices >= 0) {
      if (static_cast<std::size_t>(primitive.indices) >= model.accessors.size()) {
        Fail(reason, "a primitive's indices are out of range");
        return nullptr;
      }
      indices = model.accessors[static_cast<std::size_t>(primitive.indices)].count;
    }
    // The totals never exceed the limits, as each earlier pass was tested the same way, so the
    // subtractions do not wrap. With a limit of 100 and 60 already counted, a primitive of 50 is
    // refused because 50 > 40.
    if (vertices > BundleLimits::kMaxMeshVertices - total_vertices ||
        indices > BundleLimits::kMaxMeshIndices - total_indices) {
      Fail(reason, "the mesh is over the vertex or index limit");
      return nullptr;
    }
    if (indices % 3 != 0) {
      Fail(reason, "a primitive's index count is not a multiple of three");
      return nullptr;
    }
    total_vertices += vertices;
    total_indices += indices;
    // Tested on the running totals, so the loop stops at the first primitive that breaks the
    // budget. With max_bytes at 1,000, 12 vertices and 36 indices are refused, as 864 + 144 =
    // 1,008.
    if (DecodedBytes(total_vertices, total_indices) > max_bytes) {
      Fail(reason, "the mesh would take more than the " + std::to_string(max_bytes) +
                       " bytes left of the bundle's budget");
      return nullptr;
    }
    all_normals = all_normals && AttributeOf(primitive, "NORMAL") >= 0;
    all_tangents = all_tangents && AttributeOf(primitive, "TANGENT") >= 0;
    all_uv = all_uv && AttributeOf(primitive, "TEXCOORD_0") >= 0;
    all_uv2 = all_uv2 && AttributeOf(primitive, "TEXCOORD_1") >= 0;
    all_colors = all_colors && AttributeOf(primitive, "COLOR_0") >= 0;
  }

  std::vector<Vector3> vertices, normals;
  std::vector<Vector4> tangents;
  std::vector<Vector2> uv, uv2;
  std::vector<Color> colors;
  std::vector<std::vector<std::int32_t>> sub_meshes;
  vertices.reserve(total_vertices);
  for (const tinygltf::Primitive& primitive : source->primitives) {
    const int position = AttributeOf(primitive, "POSITION");
    const std::size_t count = model.accessors[static_cast<std::size_t>(position)].count;
    // Taken before this primitive's vertices are appended; it is the shift its indices need at the
    // end of the pass.
    const std::size_t base = vertices.size();
    // The counting loop used only the declared count. The accessor's type, bounds and values are
    // tested here, so a mesh that passed the limits can still fail.
    const auto positions = ReadFloats(model, position, count, 3, 3, 0.0f, "POSITION", reason);
    if (!positions) return nullptr;
    for (std::size_t i = 0; i < count; ++i) {
      vertices.emplace_back(-(*positions)[i * 3], (*positions)[i * 3 + 1], (*positions)[i * 3 + 2]);
    }
    if (all_normals) {
      const auto read =
          ReadFloats(model, AttributeOf(primitive, "NORMAL"), count, 3, 3, 0.0f, "NORMAL", reason);
      if (!read) return nullptr;
      for (std::size_t i = 0; i < count; ++i)
        normals.emplace_back(-(*read)[i * 3], (*read)[i * 3 + 1], (*read)[i * 3 + 2]);
    }
    if (all_tangents) {
      const auto read =
          ReadFloats(model, AttributeOf(primitive, "TANGENT"), count, 4, 4, 0.0f, "TANGENT", reason);
      if (!read) return nullptr;
      // Mirroring x flips the bitangent's handedness too.
      for (std::size_t i = 0; i < count; ++i) {
        tangents.emplace_back(-(*read)[i * 4], (*read)[i * 4 + 1], (*read)[i * 4 + 2], -(*read)[i * 4 + 3]);
      }
    }
    for (int set = 0; set < 2; ++set) {
      if (!(set == 0 ? all_uv : all_uv2)) continue;
      const char* attribute = set == 0 ? "TEXCOORD_0" : "TEXCOORD_1";
      const auto read =
          ReadFloats(model, AttributeOf(primitive, attribute), count, 2, 2, 0.0f, attribute, reason);
      if (!read) return nullptr;
      auto& target = set == 0 ? uv : uv2;
      // Flips v: a point a quarter of the way down from the top row, v = 0.25, becomes 0.75
      // measured from the bottom.
      for (std::size_t i = 0; i < count; ++i) target.emplace_back((*read)[i * 2], 1.0f - (*read)[i * 2 + 1]);
    }
    if (all_colors) {
      const auto read =
          ReadFloats(model, AttributeOf(primitive, "COLOR_0"), count, 3, 4, 1.0f, "COLOR_0", reason);
      if (!read) return nullptr;
      for (std::size_t i = 0; i < count; ++i) {
        colors.emplace_back((*read)[i * 4], (*read)[i * 4 + 1], (*read)[i * 4 + 2], (*read)[i * 4 + 3]);
      }
    }
    std::vector<std::int32_t> indices;
    if (primitive.indices >= 0) {
      auto read = ReadIndices(model, primitive.indices, count, reason);
      if (!read) return nullptr;
      indices = std::move(*read);
    } else {
      // Numbers the vertices 0, 1, 2 and so on; each is below count by construction, so
      // ReadIndices' range test is not needed.
      indices.resize(count);
      for (std::size_t i = 0; i < count; ++i) indices[i] = static_cast<std::int32_t>(i);
    }
    // Negating x mirrors each triangle and would turn its front to the back; swapping the last two
    // corners, 0, 1, 2 to 0, 2, 1, undoes that. The counting loop has already ensured a multiple
    // of three, so no indices are left over.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      std::swap(indices[i + 1], indices[i + 2]);
    }
    // Must follow ReadIndices, which compares with this primitive's count alone. If earlier
    // primitives supplied 4 vertices, local index 2 becomes 6.
    for (std::int32_t& index : indices) index += static_cast<std::int32_t>(base);
    sub_meshes.push_back(std::move(indices));
  }

  auto mesh = std::make_shared<Mesh>(std::move(name));
  // Vertices go in first because the triangles and the other lists refer to them, and the sub-mesh
  // count is set before sub-meshes are filled by number. Once ok is false, no further data is set
  // and the half-filled mesh is dropped.
  bool ok = mesh->SetVertices(std::move(vertices));
  mesh->SetSubMeshCount(static_cast<int>(sub_meshes.size()));
  for (std::size_t i = 0; ok && i < sub_meshes.size(); ++i) {
    ok = mesh->SetTriangles(std::move(sub_meshes[i]), static_cast<int>(i), false);
  }
  if (ok && all_normals) ok = mesh->SetNormals(std::move(normals));
  if (ok && all_tangents) ok = mesh->SetTangents(std::move(tangents));
  if (ok && all_uv) ok = mesh->SetUv(std::move(uv));
  if (ok && all_uv2) ok = mesh->SetUv2(std::move(uv2));
  if (ok && all_colors) ok = mesh->SetColors(std::move(colors));
  if (!ok) {
    Fail(reason, "the mesh data is inconsistent");
    return nullptr;
  }
  // Comes after the triangles are set, since normals are worked out from the faces. It also
  // replaces normals that only some primitives had.
  if (!all_normals) mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace engine
