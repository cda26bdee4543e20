#pragma once

#include <cstddef>
#include <cstdint>

/// Caps that keep an outside stream from exhausting memory or the stack. The defaults hold
/// every real data file with a wide margin; a stream beyond them fails its read.
struct NrbfLimits {
  /// Largest stream accepted, in bytes.
  std::size_t max_stream_bytes = std::size_t{1} << 30;
  /// Most object records (classes, strings, arrays) in one stream.
  std::size_t max_objects = std::size_t{1} << 24;
  /// Deepest nesting of inline records while parsing, and of records while building the typed
  /// graph (each member or element step counts one).
  int max_depth = 200;
  /// Null array slots a stream may declare through null runs, beyond what its size allows:
  /// a run of 2^31 nulls costs 5 bytes, so runs are budgeted rather than trusted.
  std::size_t null_slot_allowance = std::size_t{1} << 20;
  /// Null slots allowed per stream byte on top of the allowance.
  std::size_t null_slots_per_byte = 64;
};
