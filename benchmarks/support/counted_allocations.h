// Replaces the global operator new of a benchmark program so that it can count
// the allocations of its timed loop: set `counting`, run, read
// `allocations`. Include it in exactly one source file of the program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace vorn_bench {

inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};

}  // namespace vorn_bench

void* operator new(std::size_t size) {
  if (vorn_bench::counting.load(std::memory_order_relaxed)) {
    vorn_bench::allocations.fetch_add(1, std::memory_order_relaxed);
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
