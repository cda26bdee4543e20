#pragma once

#include <cstdint>
#include <string>

// Stored primitives without a natural C++ counterpart, kept in their wire form so that a
// record holding one writes it back unchanged.

/// System.DateTime: 100 ns ticks in the low 62 bits, the kind (unspecified, UTC, local) above.
struct NetDateTime {
  std::int64_t raw = 0;
  friend bool operator==(const NetDateTime&, const NetDateTime&) = default;
};

/// System.TimeSpan: signed 100 ns ticks.
struct NetTimeSpan {
  std::int64_t ticks = 0;
  friend bool operator==(const NetTimeSpan&, const NetTimeSpan&) = default;
};

/// System.Decimal: its invariant decimal text ("1.5").
struct NetDecimal {
  std::string text;
  friend bool operator==(const NetDecimal&, const NetDecimal&) = default;
};
