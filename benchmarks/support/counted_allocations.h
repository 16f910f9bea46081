// Replaces the global operator new of a benchmark program so that it can count
// the allocations of its timed loop: set `counting`, run, read
// `allocations`, or let CountAllocations do it. Include it in exactly one
// source file of the program. Every form the program may pair is replaced,
// the nothrow ones too: the standard library's temporary buffers (as in
// stable_sort) come from nothrow new and go back through sized delete, and
// a sanitizer's allocator finds a nothrow new of its own freed by ours.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace vorn_bench {

inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};

// The allocations of one call of `run`.
template <class Run>
long CountAllocations(Run&& run) {
  allocations = 0;
  counting = true;
  run();
  counting = false;
  return allocations;
}

inline void* CountedAllocation(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

inline void* CountedAllocation(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace vorn_bench

void* operator new(std::size_t size) { return vorn_bench::CountedAllocation(size); }
void* operator new[](std::size_t size) { return vorn_bench::CountedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
  return vorn_bench::CountedAllocation(size, tag);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return vorn_bench::CountedAllocation(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
