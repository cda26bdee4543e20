/*
 * Collects name and value pairs and turns them into a form body. Both AddField overloads end in
 * the same list, which Encode walks in order, escaping each part through PercentEncode.
 */
#include "platform/web/WebForm.h"

#include <cctype>

namespace engine {

void WebForm::AddField(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

void WebForm::AddField(std::string name, std::int64_t value) {
  AddField(std::move(name), std::to_string(value));
}

std::string WebForm::PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // isalnum depends on the locale; the bound of 128 keeps bytes of multi-byte characters
    // escaped.
    if (std::isalnum(u) && u < 128) {
      out += c;
    } else if (c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      // Spaces as %20 rather than '+': every form decoder reads both, and %20 is unambiguous.
      out += '%';
      // High half first: '/' is 0x2F and gives "%2F".
      out += kHex[u >> 4];
      out += kHex[u & 0x0f];
    }
  }
  return out;
}

std::string WebForm::Encode() const {
  std::string body;
  for (const auto& [name, value] : fields_) {
    // Even a field with empty name and value adds '=', so an empty body does mean the first field.
    if (!body.empty()) body += '&';
    body += PercentEncode(name);
    body += '=';
    body += PercentEncode(value);
  }
  return body;
}

}  // namespace engine
