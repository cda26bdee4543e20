/*
 * Decodes packed slots and raw bytes into NrbfValue on access. The header's Member and Element
 * send declared primitives straight to Raw and other slots to Tagged, which splits tag from
 * payload and calls Raw for boxed primitives. Nothing here checks bounds, so offsets must already
 * be valid for `bytes`.
 */
#include "persistence/serialization/NrbfDocument.h"

#include <cstring>

namespace {

template <class T>
T Load(const std::uint8_t* data) {
  // Copied instead of cast, since a stream offset need not be aligned for T.
  T value;
  std::memcpy(&value, data, sizeof(T));
  return value;
}

/// A UTF-8 character the parser has checked already.
std::uint32_t DecodeChar(const std::uint8_t* data) {
  const std::uint8_t lead = data[0];
  if (lead < 0x80) return lead;
  const int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
  // The mask strips the lead byte's length bits: 0x1F, 0x0F or 0x07 for one, two or three extra
  // bytes.
  std::uint32_t code = lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) code = (code << 6) | (data[i] & 0x3F);
  return code;
}

/// A length-prefixed string's length and the offset of its bytes.
std::pair<std::size_t, std::uint32_t> DecodeStringSpan(const std::uint8_t* data, std::size_t offset) {
  std::uint32_t length = 0;
  std::size_t at = offset;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t byte = data[at++];
    length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
  }
  return {at, length};
}

}  // namespace

NrbfValue NrbfDocument::Tagged(NrbfSlot slot) const {
  NrbfValue value;
  const NrbfSlot payload = slot & nrbf_slot::kPayload;
  switch (slot & nrbf_slot::kTagMask) {
    case nrbf_slot::kNode:
      value.kind = NrbfValueKind::kReference;
      value.node = payload;
      break;
    case nrbf_slot::kNull:
      // A fresh NrbfValue is already null.
      break;
    case nrbf_slot::kBoxed:
      // The payload points at the type code and the value follows it: payload 40 reads the type at
      // 40 and the data from 41.
      return Raw(payload + 1, static_cast<NrbfPrimitiveType>(bytes[payload]));
    default:
      value.kind = NrbfValueKind::kNullRun;
      value.count = payload;
      break;
  }
  return value;
}

// `type` decides which union member is filled, so whoever reads the value must pick i, u, f or d
// by `primitive`.
NrbfValue NrbfDocument::Raw(std::size_t offset, NrbfPrimitiveType type) const {
  NrbfValue value;
  value.kind = NrbfValueKind::kPrimitive;
  value.primitive = type;
  const std::uint8_t* data = bytes.data() + offset;
  using P = NrbfPrimitiveType;
  switch (type) {
    case P::kBoolean:
      value.i = data[0] != 0 ? 1 : 0;
      break;
    case P::kByte:
      value.u = data[0];
      break;
    case P::kSByte:
      // Going through a signed byte first makes 0xFF read as -1, not 255.
      value.i = static_cast<std::int8_t>(data[0]);
      break;
    case P::kChar:
      value.u = DecodeChar(data);
      break;
    case P::kInt16:
      value.i = Load<std::int16_t>(data);
      break;
    case P::kUInt16:
      value.u = Load<std::uint16_t>(data);
      break;
    case P::kInt32:
      value.i = Load<std::int32_t>(data);
      break;
    case P::kUInt32:
      value.u = Load<std::uint32_t>(data);
      break;
    case P::kSingle:
      value.f = Load<float>(data);
      break;
    case P::kDouble:
      value.d = Load<double>(data);
      break;
    case P::kUInt64:
      value.u = Load<std::uint64_t>(data);
      break;
    case P::kDecimal: {
      const auto [text, length] = DecodeStringSpan(bytes.data(), offset);
      // The offset is that of the text itself, past its length prefix, as DecimalText expects.
      value.u = text;
      value.count = length;
      break;
    }
    // Any type not listed above also lands here and reads eight bytes, so `type` must be a value
    // primitive.
    default:
      value.i = Load<std::int64_t>(data);
      break;  // Int64, DateTime, TimeSpan
  }
  return value;
}
