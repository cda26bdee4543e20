#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A stored full type name taken apart: "System.Collections.Generic.List`1[[Plintor.X, Plintor,
/// Version=...]][]" has the definition "System.Collections.Generic.List`1", one argument
/// "Plintor.X" and the array suffix "[]". Assembly qualifications are dropped, so the canonical
/// form depends only on the type names.
struct TypeName {
  std::string definition;
  std::vector<std::string> arguments;  // canonical names of the generic arguments
  std::string array_suffix;            // "", "[]", "[][]", "[,]", ...

  /// "definition[[arg1],[arg2]]suffix": the registry's lookup key.
  [[nodiscard]] std::string Canonical() const;

  /// None for a malformed name (unbalanced brackets, nesting beyond a few levels).
  [[nodiscard]] static std::optional<TypeName> Parse(std::string_view stored);
  /// The canonical key of a stored name, or none when it is malformed.
  [[nodiscard]] static std::optional<std::string> CanonicalOf(std::string_view stored);
};
