// The SDK's pseudo-random generator: MT19937 with the reference seeding of its
// 1998 code. Outputs are made a block of 624 at a time and handed out one by
// one, so a draw is an index test, a load and an increment.
#pragma once

#include <cstdint>

namespace vornSDK::Common {

class CRandom {
 public:
  static constexpr int kStateSize = 624;

  explicit CRandom(uint32_t seed);

  // Refills the state from the seed and makes the first block of outputs.
  void Seed(uint32_t seed);

  uint32_t Next() {
    if (index_ >= kStateSize) {
      if (useMMX_) {
        RefillMMX();
      } else {
        Refill();
      }
    }
    return words_[kOutputs + index_++];
  }

  // Twist the state and temper it into a new block of outputs, a word at a
  // time or two words per step in one 64-bit register; both give the same
  // block.
  void Refill();
  void RefillMMX();

  bool UsesMMX() const { return useMMX_; }

 private:
  // State, the wrap word (a copy of the renewed first state word that the last
  // twist step reads) and the outputs lie in one array, so the two-word refill
  // may read one word past the state without leaving it.
  static constexpr int kWrap = kStateSize;
  static constexpr int kOutputs = kStateSize + 1;

  int32_t index_;
  uint32_t words_[kStateSize + 1 + kStateSize];
  bool useMMX_;
};

// The one generator of the program, made on first use with the seed 4357.
CRandom& GetRandom();

}  // namespace vornSDK::Common
