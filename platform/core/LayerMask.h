#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// Layer names of the current World (World::Current().Layers()), for components.
class LayerMask {
 public:
  LayerMask() = delete;

  /// -1 when no layer has that name.
  [[nodiscard]] static int NameToLayer(std::string_view name);
  /// Empty when unnamed or out of range.
  [[nodiscard]] static const std::string& LayerToName(int layer);
  /// Bit mask of the named layers; unknown names add nothing.
  [[nodiscard]] static std::int32_t GetMask(std::initializer_list<std::string_view> names);
  /// GetMask("Road", "Ground", ...).
  template <class... Names>
  requires(sizeof...(Names) > 0 && (std::is_convertible_v<Names, std::string_view> && ...))
      [[nodiscard]] static std::int32_t GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
};

}  // namespace engine
