#pragma once

#include <cstddef>

/// Counts the process's heap use for benchmarks that must show zero allocations per frame or
/// a bounded peak. Linking bench_heap replaces the global allocation functions; they live in
/// their own translation unit, so no caller sees malloc and operator delete pair up.
namespace bench_heap {

/// Allocations made through operator new since the start of the process.
[[nodiscard]] long long Allocations();
/// Bytes now allocated through operator new (as the allocator sized the blocks).
[[nodiscard]] std::size_t InUse();
/// The largest InUse() since the last ResetPeak().
[[nodiscard]] std::size_t Peak();
/// Starts a new peak from the current use.
void ResetPeak();
/// Counts an allocation made outside operator new (a library's own allocation hook).
void CountForeign();

}  // namespace bench_heap
