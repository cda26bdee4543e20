#pragma once

#include <filesystem>
#include <optional>
#include <string>

/// "ResourceMapping.txt" from resource_mapping.json: {"names": [["20501", "树"], ...],
/// "depending": [{"bundle": "local_resource", "items": ["20601", "20602-20610"]}, ...]}.
/// Assets of "level_depends" need no line: it is where an unmapped asset is looked for.
class ResourceMappingWriter {
 public:
  /// The map's text; none (logged) when the source does not read or names an item the
  /// reader would take apart (a "," "#" or "=>" inside it).
  [[nodiscard]] static std::optional<std::string> Text(const std::filesystem::path& source_file);
};
