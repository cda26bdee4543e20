/*
 * Turns a resource path and a requested type into a loaded object through a table of loaders keyed
 * by type. LoadErased drives the work: FindErased checks the path and tries the type's extensions
 * below the resource folder, ReadCapped reads the file found, and the loader makes the object from
 * the bytes. Failure at any stage ends as null. The table is shared by all callers and has no
 * lock, so registering and loading must not run on different threads at once.
 */
#include "platform/resources/Resources.h"

#include <fstream>
#include <map>
#include <system_error>

#include "platform/base/Folders.h"
#include "platform/base/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/TextAsset.h"

namespace engine {
namespace {

// The object is held as shared_ptr<void>, which still destroys it by its real type. Load casts it
// back by the same type used as the key, so a loader must produce exactly the type it is stored
// under.
struct LoaderEntry {
  std::vector<std::string> extensions;
  std::function<std::shared_ptr<void>(const Resources::LoadContext&)> load;
};

/// Whether no part of relative below root is a link. A safe path has no ".." to climb with,
/// so without links it stays inside root and needs no resolving, which costs a system call
/// for every part of the whole path, the root's as well.
bool NoLinkBelow(const std::filesystem::path& root, const std::filesystem::path& relative) {
  std::filesystem::path at = root;
  for (const std::filesystem::path& part : relative) {
    at /= part;
    std::error_code error;
    // symlink_status looks at the link itself instead of following it. An error counts as a
    // possible link, which sends the caller to the full check.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(at, error)) || error) return false;
  }
  return true;
}

std::shared_ptr<void> LoadText(const Resources::LoadContext& context) {
  return std::make_shared<TextAsset>(context.name,
                                     std::vector<std::uint8_t>(context.bytes.begin(), context.bytes.end()));
}

std::shared_ptr<void> LoadTexture(const Resources::LoadContext& context) {
  auto texture = std::make_shared<Texture2D>();
  if (!texture->LoadImage(context.bytes)) {
    Log::Warning("Resources: " + context.file.string() + " is not a picture that can be decoded");
    return nullptr;
  }
  texture->SetName(context.name);
  return texture;
}

using LoaderTable = std::map<std::type_index, LoaderEntry>;

LoaderTable BuiltInLoaders() {
  LoaderTable built_in;
  built_in[std::type_index(typeid(TextAsset))] = {{".txt", ".json", ".bytes", ".csv", ".xml"}, LoadText};
  built_in[std::type_index(typeid(Texture2D))] = {{".png", ".jpg", ".jpeg"}, LoadTexture};
  return built_in;
}

// Loaders are code registered by modules at start-up, the same for every World; this table
// is the only process-wide state here, and ResetLoaders() its one reset.
LoaderTable& Loaders() {
  static LoaderTable loaders = BuiltInLoaders();
  return loaders;
}

// Checks the size before allocating, so an oversized file costs no memory. An empty file gives an
// empty vector, not a failure; a file that shrinks after the size was taken makes the read fail.
std::optional<std::vector<std::uint8_t>> ReadCapped(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) {
    Log::Warning("Resources: cannot read " + file.string() + ": " + error.message());
    return std::nullopt;
  }
  if (size > Resources::kMaxFileBytes) {
    Log::Warning("Resources: " + file.string() + " is larger than " +
                 std::to_string(Resources::kMaxFileBytes) + " bytes; refused");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    Log::Warning("Resources: reading " + file.string() + " failed");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  // The bound includes path.size() so that a trailing slash is caught: for "a/" the second round
  // starts at 2 and finds an empty segment. "a//b" fails in the same way at its middle.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view segment =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

void Resources::RegisterErased(std::type_index type, std::vector<std::string> extensions,
                               ErasedLoader loader) {
  Loaders()[type] = {std::move(extensions), std::move(loader)};
}

void Resources::ResetLoaders() {
  Loaders() = BuiltInLoaders();
}

bool Resources::HasLoaderErased(std::type_index type) {
  return Loaders().count(type) != 0;
}

// Logs for an unknown type, a refused path or a link leading outside, but gives an empty result
// silently when no file matches.
std::optional<std::filesystem::path> Resources::FindErased(std::type_index type, std::string_view path) {
  const auto loader = Loaders().find(type);
  if (loader == Loaders().end()) {
    Log::Error(std::string("Resources: no loader for ") + type.name() +
               "; register one with Resources::RegisterLoader");
    return std::nullopt;
  }
  if (!IsSafePath(path)) {
    Log::Warning("Resources: refused the path \"" + std::string(path) +
                 "\"; use a relative path without extension, \"..\" or empty parts");
    return std::nullopt;
  }
  const std::filesystem::path root = Folders::BuiltinResources();
  // Order matters: the first extension with an existing file decides, and later ones are not tried
  // even if that file is refused.
  for (const std::string& extension : loader->second.extensions) {
    // The extension is appended as text, not set with replace_extension, so a name such as "v1.2"
    // becomes "v1.2.txt" and keeps its ".2".
    const std::filesystem::path relative(std::string(path) + extension);
    std::filesystem::path candidate = root / relative;
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error)) continue;
    // The cheap link check comes first; IsInside runs only when a link was found or could not be
    // ruled out.
    if (!NoLinkBelow(root, relative) && !Folders::IsInside(candidate, root)) {
      Log::Warning("Resources: " + candidate.string() + " leads outside the resource folder; refused");
      return std::nullopt;
    }
    return candidate;
  }
  return std::nullopt;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
  const std::optional<std::filesystem::path> file = FindErased(type, path);
  if (!file) return nullptr;
  const std::optional<std::vector<std::uint8_t>> bytes = ReadCapped(*file);
  if (!bytes) return nullptr;
  // The context only views the local byte vector, so a loader must copy whatever it keeps, as
  // LoadText does. The name is the last path part without its extension: "Config/speech" gives
  // "speech".
  LoadContext context{*file, file->stem().string(), *bytes};
  // Copied: a loader may register loaders itself.
  const ErasedLoader load = Loaders().find(type)->second.load;
  return load(context);
}

}  // namespace engine
