#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "persistence/serialization/TypeInfo.h"

/// Binds stored type names to registered types, for reading only (the writer stores the
/// records' own names). The design-data kind enumeration was moved out of the Designer
/// namespace, so "Plintor.Designer.DesignType" reads as "Plintor.DesignType". Every other
/// name, generic arguments included, binds by its full type name in the registry; the stored
/// library name is not compared, since the editor's types are found whatever library a file
/// names and the other libraries' types are registered under the names their files hold.
class SceneTypeBinder {
 public:
  /// The registered type, or null when the name binds to none.
  [[nodiscard]] static const TypeInfo* Bind(std::string_view library, std::string_view full_type_name);
  /// The registry key a stored full type name binds by; none for a malformed name.
  [[nodiscard]] static std::optional<std::string> BoundKey(std::string_view full_type_name);
};
