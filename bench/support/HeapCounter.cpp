/*
 * Replaces global operator new and delete with malloc and free: new counts the block and adds its
 * usable size, delete subtracts that size, and bench_heap reads the shared atomic totals.
 */
#include "bench/support/HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> allocations{0};
std::atomic<std::size_t> in_use{0};
std::atomic<std::size_t> peak{0};

void RaisePeak(std::size_t now) {
  std::size_t seen = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so the loop ends once another thread has stored a peak at
  // least as high.
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
}

}  // namespace

// Sized through the allocator's own block sizes, so delete needs no header of ours.
void* operator new(std::size_t size) {
  // malloc(0) may return null, which would pass for a failure here.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  allocations.fetch_add(1, std::memory_order_relaxed);
  // fetch_add returns the total before this block, hence the second size.
  RaisePeak(in_use.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
            malloc_usable_size(block));
  return block;
}

void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  // The size must be read before free gives the block back.
  in_use.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  operator delete(block);
}

namespace bench_heap {

long long Allocations() {
  return allocations.load(std::memory_order_relaxed);
}
std::size_t InUse() {
  return in_use.load(std::memory_order_relaxed);
}
std::size_t Peak() {
  return peak.load(std::memory_order_relaxed);
}
void ResetPeak() {
  peak.store(InUse(), std::memory_order_relaxed);
}
void CountForeign() {
  allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace bench_heap
