// The SDK's pseudo-random generator: MT19937 with the reference seeding of its
// 1998 code. Outputs are made a block of 624 at a time and handed out one by
// one, so a draw is an index test, a load and an increment.
//
// Tests script it through CRandomScript: while a script is attached every draw
// takes the slow path of the index test (the index is parked past the block),
// where it is recorded with its call site and answered from the script's queue
// when values are queued. The fast path is the same index test as without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <source_location>
#include <string_view>
#include <vector>

namespace vornSDK::Common {

class CRandomScript;

class CRandom {
 public:
  static constexpr int kStateSize = 624;

  explicit CRandom(uint32_t seed);

  // Refills the state from the seed and makes the first block of outputs.
  void Seed(uint32_t seed);

  // The call site is only read on the slow path (a refill, or a script).
  uint32_t Next(std::source_location site = std::source_location::current()) {
    if (index_ >= kStateSize) [[unlikely]] {
      if (script_) return NextScripted(site);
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
  friend class CRandomScript;

  // The index a script parks the generator at: every draw takes the slow path.
  static constexpr int32_t kScriptedIndex = 0x7FFFFFFF;

  uint32_t NextScripted(std::source_location site);
  // Sets the index of the next output after a refill, kept aside while scripted.
  void StartBlock();

  // State, the wrap word (a copy of the renewed first state word that the last
  // twist step reads) and the outputs lie in one array, so the two-word refill
  // may read one word past the state without leaving it.
  static constexpr int kWrap = kStateSize;
  static constexpr int kOutputs = kStateSize + 1;

  int32_t index_;
  uint32_t words_[kStateSize + 1 + kStateSize];
  bool useMMX_;
  CRandomScript* script_ = nullptr;
  int32_t scriptedIndex_ = 0;  // the generator's own index while a script is attached
};

// The one generator of the program, made on first use with the seed 4357.
CRandom& GetRandom();

// One draw seen by a script.
struct CRandomDraw {
  const char* file;
  uint32_t line;
  const char* function;
  uint32_t value;
  bool queued;  // answered from the queue rather than by the generator
};

// A test's hold on a generator: queue the values the next draws answer, count
// and inspect the draws (with their call sites). When the queue is empty the
// generator answers its own sequence, from where it stood. One script per
// generator at a time; the destructor lets go of it.
//
//   CRandomScript script;            // on GetRandom()
//   script.Queue({7, 9});
//   RollDamage();                    // its two draws answer 7, then 9
//   EXPECT_EQ(script.DrawCount(), 2u);
//   EXPECT_EQ(script.DrawCount("TBattleMethod::RollDamage"), 2u);
class CRandomScript {
 public:
  explicit CRandomScript(CRandom& random = GetRandom());
  ~CRandomScript();
  CRandomScript(const CRandomScript&) = delete;
  CRandomScript& operator=(const CRandomScript&) = delete;

  void Queue(uint32_t value) { queue_.push_back(value); }
  void Queue(std::initializer_list<uint32_t> values) { queue_.insert(queue_.end(), values); }
  // Queued values not yet drawn.
  std::size_t Pending() const { return queue_.size(); }

  std::size_t DrawCount() const { return draws_.size(); }
  // Draws whose calling function's name contains `site` ("RollDamage",
  // "TBattleMethod::RollDamage") or whose source file name ends with it
  // ("TBattleMethod.cpp").
  std::size_t DrawCount(std::string_view site) const;
  const std::vector<CRandomDraw>& Draws() const { return draws_; }
  void ClearDraws() { draws_.clear(); }

 private:
  friend class CRandom;

  CRandom& random_;
  std::deque<uint32_t> queue_;
  std::vector<CRandomDraw> draws_;
};

}  // namespace vornSDK::Common
