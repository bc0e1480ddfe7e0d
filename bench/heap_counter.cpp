/*
 * Every new adds its block's usable size to a running total and every delete takes the same
 * measure off, so the two balance without a stored size.
 */
#include "heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> now{0};
std::atomic<size_t> peak{0};

void* Counted(void* p) {
  if (!p) throw std::bad_alloc();
  const size_t held = now += malloc_usable_size(p);
  size_t seen = peak.load();
  // A failed exchange reloads seen, so the loop ends once this thread's total is stored or another
  // thread has stored one at least as high.
  while (held > seen && !peak.compare_exchange_weak(seen, held)) {
  }
  return p;
}

void Uncounted(void* p) {
  // The size must be read before the block is freed.
  if (p) now -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

// malloc(0) may return null, which Counted would turn into bad_alloc, so an empty request takes
// one byte.
void* operator new(size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }
void* operator new[](size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, size_t) noexcept { Uncounted(p); }

namespace bench_support {

// Starts from the bytes still held, not from zero.
void ResetHeapPeak() { peak = now.load(); }
size_t HeapPeak() { return peak.load(); }
size_t HeapNow() { return now.load(); }

}  // namespace bench_support
