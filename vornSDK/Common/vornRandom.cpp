/*
 * Produces 32-bit pseudo-random numbers in blocks and lets a script record or replace draws. Seed
 * fills the state; a refill renews it in place and tempers it into a separate output area, which
 * draws read by index. The constructor's processor check chooses between the single-word and the
 * paired refill. While a CRandomScript is attached, index_ stays parked and scriptedIndex_ holds
 * the generator's real position, until the script's destructor moves it back.
 */
#include "Common/vornRandom.h"

#include "Common/vornException.h"
#include "Common/vornString.h"

#include <cstring>

namespace vornSDK::Common {
namespace {

constexpr int kN = CRandom::kStateSize;
constexpr int kM = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

// Joins the top bit of one word with the low 31 bits of the next; the matrix is mixed in only when
// the joined word is odd.
inline uint32_t Twist(uint32_t word, uint32_t next, uint32_t far) {
  uint32_t y = (word & kUpperMask) | (next & kLowerMask);
  return far ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}

// Works on a copy, because the next twist needs the untempered state.
inline uint32_t Temper(uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

// Two 32-bit lanes in one 64-bit word.
constexpr uint64_t Lanes(uint32_t value) { return (static_cast<uint64_t>(value) << 32) | value; }

// Pairs may start at any word and so need not be 8-byte aligned; memcpy reads them without
// alignment or aliasing trouble.
inline uint64_t Load2(const uint32_t* words) {
  uint64_t pair;
  std::memcpy(&pair, words, sizeof pair);
  return pair;
}

inline void Store2(uint32_t* words, uint64_t pair) { std::memcpy(words, &pair, sizeof pair); }

// A right shift of both lanes: the bits that cross from the high lane into the
// low one are masked off.
template <int kShift>
inline uint64_t ShiftRight2(uint64_t pair) {
  return (pair >> kShift) & Lanes(0xFFFFFFFFu >> kShift);
}

// Bits leaving the low lane would land in the high one, so the mask clears the lowest kShift bits
// of each lane.
template <int kShift>
inline uint64_t ShiftLeft2(uint64_t pair) {
  return (pair << kShift) & Lanes(0xFFFFFFFFu << kShift);
}

inline uint64_t Twist2(uint64_t word, uint64_t next, uint64_t far) {
  uint64_t y = (word & Lanes(kUpperMask)) | (next & Lanes(kLowerMask));
  // Each lane's low bit spread over its lane: 1 becomes 0xFFFFFFFF.
  uint64_t odd = (y & Lanes(1u)) * 0xFFFFFFFFu;
  return far ^ ShiftRight2<1>(y) ^ (odd & Lanes(kMatrixA));
}

inline uint64_t Temper2(uint64_t y) {
  y ^= ShiftRight2<11>(y);
  y ^= ShiftLeft2<7>(y) & Lanes(0x9D2C5680u);
  y ^= ShiftLeft2<15>(y) & Lanes(0xEFC60000u);
  y ^= ShiftRight2<18>(y);
  return y;
}

}  // namespace

// script_ is still null and useMMX_ already set when Seed runs, so the first block is made by the
// right refill and index_ ends at 0.
CRandom::CRandom(uint32_t seed) : index_(kN + 1), words_{}, useMMX_(HasMMX()) { Seed(seed); }

void CRandom::Seed(uint32_t seed) {
  uint32_t x = seed;
  for (int k = 0; k < kN; ++k) {
    // Each state word takes its upper half from one step of the sequence and its lower half from
    // the next. Seed 1 gives upper half 0, then x = 69070, whose upper half is 1, so the first
    // word is 1.
    uint32_t word = x & 0xFFFF0000u;
    x = x * 69069u + 1u;
    word |= x >> 16;
    x = x * 69069u + 1u;
    words_[k] = word;
  }
  if (useMMX_) {
    RefillMMX();
  } else {
    Refill();
  }
}

void CRandom::Refill() {
  uint32_t* mt = words_;
  int k = 0;
  // The first 227 words read words 397 ahead that are still old; the later loop reads words
  // already renewed in this pass.
  for (; k < kN - kM; ++k) mt[k] = Twist(mt[k], mt[k + 1], mt[k + kM]);
  // Must come after mt[0] is renewed and before the last step, which reads this copy as its next
  // word.
  mt[kWrap] = mt[0];
  for (; k < kN; ++k) mt[k] = Twist(mt[k], mt[k + 1], mt[k + kM - kN]);
  uint32_t* out = words_ + kOutputs;
  for (k = 0; k < kN; k += 2) {
    out[k] = Temper(mt[k]);
    out[k + 1] = Temper(mt[k + 1]);
  }
  StartBlock();
}

void CRandom::RefillMMX() {
  uint32_t* mt = words_;
  int k = 0;
  // Words 0 to 225 in pairs; 226, the odd one before the wrap, alone.
  for (; k + 1 < kN - kM; k += 2) Store2(mt + k, Twist2(Load2(mt + k), Load2(mt + k + 1), Load2(mt + k + kM)));
  mt[k] = Twist(mt[k], mt[k + 1], mt[k + kM]);
  ++k;
  mt[kWrap] = mt[0];
  // Words 227 to 623 and the wrap word in pairs; the wrap word's own renewal
  // (from the first output) is never read.
  for (; k < kN; k += 2) {
    // Both words at k - 227 were stored by earlier steps, so a pair gives the same result as two
    // single steps.
    Store2(mt + k, Twist2(Load2(mt + k), Load2(mt + k + 1), Load2(mt + k + kM - kN)));
  }
  uint32_t* out = words_ + kOutputs;
  for (k = 0; k < kN; k += 2) Store2(out + k, Temper2(Load2(mt + k)));
  StartBlock();
}

// With a script attached index_ must stay parked, or Next would take the fast path and skip the
// script.
void CRandom::StartBlock() {
  if (script_) {
    scriptedIndex_ = 0;
  } else {
    index_ = 0;
  }
}

uint32_t CRandom::NextScripted(std::source_location site) {
  CRandomScript& script = *script_;
  CRandomDraw draw{site.file_name(), site.line(), site.function_name(), 0, !script.queue_.empty()};
  // A queued value leaves scriptedIndex_ alone, so the generator's own sequence later resumes
  // where it stood.
  if (draw.queued) {
    draw.value = script.queue_.front();
    script.queue_.pop_front();
  } else {
    // The refill ends in StartBlock, which sets scriptedIndex_ back to 0 because a script is
    // attached.
    if (scriptedIndex_ >= kStateSize) {
      if (useMMX_) {
        RefillMMX();
      } else {
        Refill();
      }
    }
    draw.value = words_[kOutputs + scriptedIndex_++];
  }
  script.draws_.push_back(draw);
  return draw.value;
}

CRandomScript::CRandomScript(CRandom& random) : random_(random) {
  // Checked before anything changes, so the script already attached keeps its hold.
  if (random_.script_) VORN_THROW(CIllegalMonitorStateException, "CRandomScript: the generator is already scripted");
  random_.script_ = this;
  // The real position must be saved before index_ is overwritten with the parking value.
  random_.scriptedIndex_ = random_.index_;
  random_.index_ = CRandom::kScriptedIndex;
}

CRandomScript::~CRandomScript() {
  random_.index_ = random_.scriptedIndex_;
  random_.script_ = nullptr;
}

std::size_t CRandomScript::DrawCount(std::string_view site) const {
  std::size_t count = 0;
  for (const CRandomDraw& draw : draws_) {
    const std::string_view function(draw.function), file(draw.file);
    // A draw that matches by both function and file still counts once.
    if (function.find(site) != std::string_view::npos || file.ends_with(site)) ++count;
  }
  return count;
}

CRandom& GetRandom() {
  static CRandom shared(4357);
  return shared;
}

}  // namespace vornSDK::Common
