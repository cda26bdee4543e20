#pragma once

#include <string>
#include <string_view>

namespace ManagerTools {

namespace detail {

/// The compiler's spelling of T, taken from the signature text of this function.
template <class T>
constexpr std::string_view CompilerTypeName() {
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  // g++ writes "[with T = X; ...]", clang "[T = X]".
  constexpr std::string_view marker = "T = ";
  constexpr std::size_t start = signature.find(marker) + marker.size();
  constexpr std::size_t end = signature.find_first_of(";]", start);
  return signature.substr(start, end - start);
}

}  // namespace detail

/// T's full name as panel keys and singleton objects use it: the class name, qualified by
/// its namespaces joined with "." ("Common.SummaryPanel"). Anonymous namespaces are left out.
template <class T>
std::string TypeFullName() {
  constexpr std::string_view spelled = detail::CompilerTypeName<T>();
  constexpr std::string_view anonymous[] = {"{anonymous}::", "(anonymous namespace)::"};
  // One forward pass into a fresh string: editing in place trips false -Wrestrict
  // warnings inside libstdc++ once inlined.
  std::string name;
  name.reserve(spelled.size());
  for (std::size_t at = 0; at < spelled.size();) {
    const std::string_view rest = spelled.substr(at);
    if (rest.starts_with(anonymous[0]) || rest.starts_with(anonymous[1])) {
      at += rest.starts_with(anonymous[0]) ? anonymous[0].size() : anonymous[1].size();
    } else if (rest.starts_with("::")) {
      name += '.';
      at += 2;
    } else {
      name += spelled[at++];
    }
  }
  return name;
}

/// T's name without its namespaces ("SummaryPanel").
template <class T>
std::string TypeShortName() {
  const std::string full = TypeFullName<T>();
  const std::size_t dot = full.rfind('.');
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace ManagerTools
