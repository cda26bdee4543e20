/*
 * Encodes strings and characters in the form NrbfByteReader decodes: a 7-bit length prefix with
 * the low group first, then the text bytes, or one to four UTF-8 bytes for a character.
 */
#include "persistence/serialization/NrbfByteWriter.h"

void NrbfByteWriter::String(std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  while (length >= 0x80) {
    // Length 300 goes out as 0xAC 0x02; the cast drops the higher bits, which the shift keeps for
    // the next round.
    U8(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  U8(static_cast<std::uint8_t>(length));
  Raw(text.data(), text.size());
}

void NrbfByteWriter::Char(char32_t code) {
  if (code < 0x80) {
    U8(static_cast<std::uint8_t>(code));
  } else if (code < 0x800) {
    U8(static_cast<std::uint8_t>(0xC0 | (code >> 6)));
    U8(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    U8(static_cast<std::uint8_t>(0xE0 | (code >> 12)));
    U8(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
    U8(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
  } else {
    U8(static_cast<std::uint8_t>(0xF0 | (code >> 18)));
    U8(static_cast<std::uint8_t>(0x80 | ((code >> 12) & 0x3F)));
    U8(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
    U8(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
  }
}
