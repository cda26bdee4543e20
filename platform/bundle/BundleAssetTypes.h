#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/base/Json.h"

namespace engine {

class AssetBundle;

/// Asset kinds other modules add to bundles, by type name (the manifest's "type"): each has
/// a reader that makes the asset from its JSON member, and may load other assets of the
/// same bundle (a material, a texture) through the bundle it is given. LoadAsset<T> finds
/// the asset when T is the type registered. Process-wide, like the code it describes.
class BundleAssetTypes {
 public:
  struct ReadContext {
    AssetBundle& bundle;
    const std::string& name;
    /// The member parsed (depth- and size-checked before).
    const Json& data;
  };
  /// Null, with the reader's own log line, for data it cannot take.
  template <class T>
  using Reader = std::function<std::shared_ptr<T>(const ReadContext& context)>;
  using ErasedReader = std::function<std::shared_ptr<void>(const ReadContext& context)>;

  struct Registration {
    std::type_index type;
    ErasedReader reader;
  };

  /// Registers (or replaces) the kind type_name, read as a T. The built-in kinds ("template",
  /// "mesh", "texture", "material", "text", "audio") cannot be replaced (refused, logged).
  template <class T>
  static void Register(std::string type_name, Reader<T> reader) {
    RegisterErased(std::move(type_name), std::type_index(typeid(T)),
                   [reader = std::move(reader)](const ReadContext& context) -> std::shared_ptr<void> {
                     return reader(context);
                   });
  }
  static void Unregister(std::string_view type_name);
  [[nodiscard]] static std::optional<Registration> Find(std::string_view type_name);
  /// True for the kinds the bundle reads itself.
  [[nodiscard]] static bool IsBuiltIn(std::string_view type_name);
  /// Drops every registered kind (tests).
  static void Reset();

 private:
  static void RegisterErased(std::string type_name, std::type_index type, ErasedReader reader);
};

}  // namespace engine
