// Numbers distinct keys (triples of integers) 0, 1, 2, ... in the order they
// are first given: one flat open-addressed table, for the mesh pass that looks
// up a key for every vertex (a node-based map's allocations cost more than
// the pass).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <win32/base.h>

namespace platform::d3d8 {

inline uint64_t MixKeyBits(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

template <typename T>
uint64_t HashKey(const std::array<T, 3>& key) {
  return MixKeyBits(static_cast<uint64_t>(key[0]) * 0x9E3779B97F4A7C15ull ^
                    static_cast<uint64_t>(key[1]) * 0xC2B2AE3D27D4EB4Full ^ static_cast<uint64_t>(key[2]));
}

template <typename T>
bool SameKey(const std::array<T, 3>& a, const std::array<T, 3>& b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

template <typename Key>
class KeyNumbering {
 public:
  static constexpr DWORD kAbsent = 0xFFFFFFFFu;

  // Room for `expected` keys without growing (more grow the table).
  explicit KeyNumbering(size_t expected) { Resize(expected); }

  // The key's number, a new one when it is new.
  DWORD Number(const Key& key) {
    if ((keys_.size() + 1) * 2 > slots_.size()) Resize(slots_.size());
    size_t slot = Slot(key);
    if (slots_[slot] == kAbsent) {
      slots_[slot] = static_cast<DWORD>(keys_.size());
      keys_.push_back(key);
    }
    return slots_[slot];
  }

  // The key's number, or kAbsent.
  DWORD Find(const Key& key) const { return slots_[Slot(key)]; }

  size_t Count() const { return keys_.size(); }

 private:
  // The slot holding the key, or the empty one where it would go.
  size_t Slot(const Key& key) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = static_cast<size_t>(HashKey(key)) & mask;
    while (slots_[slot] != kAbsent && !SameKey(keys_[slots_[slot]], key)) slot = (slot + 1) & mask;
    return slot;
  }

  void Resize(size_t keys) {
    size_t size = 16;
    while (size < keys * 2 + 2) size *= 2;
    slots_.assign(size, kAbsent);
    for (size_t n = 0; n < keys_.size(); ++n) slots_[Slot(keys_[n])] = static_cast<DWORD>(n);
  }

  std::vector<DWORD> slots_;  // key number, or kAbsent
  std::vector<Key> keys_;     // by number
};

}  // namespace platform::d3d8
