/*
 * Converts between UTF-8 bytes and code points for text layout. Next takes the sequence length
 * from the lead byte, gathers six bits from each following byte and then rejects values that may
 * not be encoded that way. Its failure paths return kReplacement and move on by one byte, so
 * offset grows on every call and a loop over damaged text ends.
 */
#include "platform/ui/Utf8.h"

#include <cassert>

namespace engine {
namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

char32_t Utf8::Next(std::string_view text, std::size_t& offset) {
  assert(offset < text.size());
  const auto lead = static_cast<unsigned char>(text[offset]);
  std::size_t length = 0;
  char32_t code = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++offset;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    // minimum is the smallest code point that needs this length; C0 80 would decode to 0, below
    // 0x80, and is refused.
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    ++offset;
    return kReplacement;
  }
  // Checked before the loop so that text[offset + i] stays inside the view.
  if (offset + length > text.size()) {
    ++offset;
    return kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[offset + i]);
    if (!IsContinuation(byte)) {
      // Skipping one byte leaves the unexpected one to be decoded by itself: E4 41 gives U+FFFD
      // and then 'A'.
      ++offset;
      return kReplacement;
    }
    // For 学, bytes E5 AD A6, code goes from 0x5 to 0x16D to 0x5B66.
    code = (code << 6) | (byte & 0x3F);
  }
  // Overlong forms, surrogates and values past the Unicode range are not text.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++offset;
    return kReplacement;
  }
  offset += length;
  return code;
}

void Utf8::Append(std::string& out, char32_t code_point) {
  if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) code_point = kReplacement;
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    // For U+20AC the three bytes are E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

}  // namespace engine
