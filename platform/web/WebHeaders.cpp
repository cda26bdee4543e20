/*
 * Keeps header fields as a plain list and searches it linearly with EqualsNoCase, which other code
 * also uses for schemes and hosts. Add and Set store what they are given, so callers check outside
 * input with IsValidField first.
 */
#include "platform/web/WebHeaders.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace engine {

bool WebHeaders::EqualsNoCase(std::string_view a, std::string_view b) {
  // tolower is undefined for negative values, hence the casts.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void WebHeaders::Add(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

void WebHeaders::Set(std::string_view name, std::string value) {
  // The replacement goes to the end, so a field that is set again loses its old position.
  std::erase_if(fields_, [name](const Field& field) { return EqualsNoCase(field.first, name); });
  fields_.emplace_back(std::string(name), std::move(value));
}

std::optional<std::string> WebHeaders::Get(std::string_view name) const {
  for (const auto& [key, value] : fields_) {
    if (EqualsNoCase(key, name)) return value;
  }
  return std::nullopt;
}

bool WebHeaders::IsValidField(std::string_view name, std::string_view value) {
  if (name.empty()) return false;
  const bool token = std::all_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // strchr also finds the terminating zero, so '\0' needs its own exclusion.
    return std::isalnum(u) || (u < 128 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0');
  });
  const bool clean = std::none_of(value.begin(), value.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Refuses CR and LF but lets tabs and bytes from 0x80 up pass.
    return (u < 0x20 && c != '\t') || u == 0x7f;
  });
  return token && clean;
}

}  // namespace engine
