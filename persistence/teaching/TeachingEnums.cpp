#include "persistence/teaching/TeachingEnums.h"

#include <array>
#include <string_view>

std::string SubjectTypeName(SubjectType type) {
  static constexpr std::array<std::string_view, 7> kNames = {"未指定",   "侧方停车", "坡道起步", "直角转弯",
                                                             "曲线行驶", "倒车入库", "基础训练"};
  const auto index = static_cast<std::int32_t>(type);
  if (index >= 0 && index < static_cast<std::int32_t>(kNames.size())) {
    return std::string(kNames[static_cast<std::size_t>(index)]);
  }
  return std::to_string(index);
}
