#pragma once

#include <cstddef>
#include <cstdint>

/// Caps that keep an outside stream from exhausting memory or the stack. The defaults hold
/// every real data file with a wide margin; a stream beyond them fails its read.
///
/// What a read may make is bounded by a small multiple of the stream's own size (B bytes):
/// the parser declares at most 4 B + 64 Ki null slots, and the typed graph holds at most
/// 4 B + 64 Ki items (records, strings, array and list entries) taking at most 32 B + 4 MiB
/// of element, record and string storage. A byte of a real stream becomes well under one item
/// and a few bytes of records (nulls, which cost one byte, make the most), so files keep a wide
/// margin while a long null run or a much-shared record cannot blow a small file up.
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
  std::size_t null_slot_allowance = std::size_t{1} << 16;
  /// Null slots allowed per stream byte on top of the allowance.
  std::size_t null_slots_per_byte = 4;
  /// Items the typed read may build: records, strings and array, list and dictionary entries
  /// (a shared value record counts each time it is built).
  std::size_t built_item_allowance = std::size_t{1} << 16;
  std::size_t built_items_per_byte = 4;
  /// Bytes of C++ storage the typed read may allocate for those items.
  std::size_t built_byte_allowance = std::size_t{1} << 22;
  std::size_t built_bytes_per_byte = 32;
};
