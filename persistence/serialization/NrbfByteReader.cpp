/*
 * Decodes counts, length-prefixed strings and UTF-8 characters on top of the header's
 * bounds-checked reads. Bad input ends in Fail, which throws with the cursor's byte position.
 */
#include "persistence/serialization/NrbfByteReader.h"

std::int32_t NrbfByteReader::Count(std::string_view what) {
  const std::int32_t value = I32();
  if (value < 0) Fail("negative " + std::string(what) + " " + std::to_string(value));
  return value;
}

std::pair<std::size_t, std::size_t> NrbfByteReader::StringSpan() {
  // The length is a 7-bit varint of at most five bytes holding a non-negative int32.
  std::uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (shift > 28) Fail("string length prefix longer than five bytes");
    const std::uint8_t byte = U8();
    // The fifth byte supplies bits 28 to 30 only; anything above 0x07 would reach the sign bit or
    // ask for a sixth byte.
    if (shift == 28 && byte > 0x07) Fail("string length above 2^31-1");
    // The low group comes first: 0xAC 0x02 gives 0x2C | (2 << 7) = 300.
    length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
  }
  // Checked before the cursor moves, so position_ stays within the buffer and Remaining cannot
  // wrap around.
  Need(length);
  const std::size_t offset = position_;
  position_ += length;
  return {offset, length};
}

std::string_view NrbfByteReader::String() {
  const auto [offset, length] = StringSpan();
  return {reinterpret_cast<const char*>(bytes_.data() + offset), length};
}

std::uint32_t NrbfByteReader::Char() {
  const std::uint8_t lead = U8();
  if (lead < 0x80) return lead;
  int extra = 0;
  std::uint32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    Fail("invalid UTF-8 lead byte in a character");
  }
  for (int i = 0; i < extra; ++i) {
    const std::uint8_t next = U8();
    if ((next & 0xC0) != 0x80) Fail("invalid UTF-8 continuation byte in a character");
    // Each continuation byte adds six bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
    code = (code << 6) | (next & 0x3F);
  }
  return code;
}

void NrbfByteReader::Fail(const std::string& message) const {
  throw SerializationError(message, "at byte " + std::to_string(position_));
}
