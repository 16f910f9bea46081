// How deep item blocks may nest while a save block is read. An item's socket
// items have no sockets of their own, so a real block nests one level; a
// damaged one could nest until the stack runs out. Main thread only.
#pragma once

#include "Common/TCheckedReader.h"

class TSocketNesting {
 public:
  static constexpr int MaxDepth = 8;

  // One level deeper for as long as the guard lives; past MaxDepth the
  // reader refuses the block.
  explicit TSocketNesting(const TCheckedReader& in) {
    if (++depth > MaxDepth) {
      --depth;
      in.Fail("socket item", "nested deeper than 8 items");
    }
  }
  ~TSocketNesting() { --depth; }
  TSocketNesting(const TSocketNesting&) = delete;
  TSocketNesting& operator=(const TSocketNesting&) = delete;

 private:
  static inline int depth = 0;
};
