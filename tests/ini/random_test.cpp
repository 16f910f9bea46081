// The MT19937 generator: its outputs for fixed seeds under the 1998 seeding,
// both refills, reseeding, and the ranges callers form from its outputs.
#include "Common/vornRandom.h"

#include "Common/vornException.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

using vornSDK::Common::CRandom;
using vornSDK::Common::GetRandom;

namespace {

// The reference sequence: the 1998 seeding written out here, its state handed
// to the standard library's MT19937 (whose own seeding differs) through the
// engine's text form, which holds the 624 state words.
std::vector<uint32_t> ReferenceOutputs(uint32_t seed, size_t count) {
  std::ostringstream state;
  uint32_t x = seed;
  for (int k = 0; k < 624; ++k) {
    uint32_t word = x & 0xFFFF0000u;
    x = x * 69069u + 1u;
    word |= x >> 16;
    x = x * 69069u + 1u;
    state << word << ' ';
  }
  std::mt19937 engine;
  std::istringstream in(state.str());
  in >> engine;
  std::vector<uint32_t> out(count);
  for (uint32_t& value : out) value = static_cast<uint32_t>(engine());
  return out;
}

const uint32_t kSeeds[] = {4357u, 0u, 1u, 0xFFFFFFFFu, 19650218u};

TEST(Random, FirstOutputsOfSeed4357) {
  // Pinned from the reference computation below, so a change to both at once
  // still shows.
  const uint32_t expected[] = {2867219139u, 1585203162u, 3113124129u, 2953900839u, 2463794868u};
  CRandom random(4357);
  for (uint32_t value : expected) EXPECT_EQ(random.Next(), value);
  EXPECT_EQ(ReferenceOutputs(4357, 1)[0], expected[0]);
}

TEST(Random, SequencesMatchTheReferenceAcrossRefills) {
  for (uint32_t seed : kSeeds) {
    std::vector<uint32_t> expected = ReferenceOutputs(seed, 624 * 3 + 5);
    CRandom random(seed);
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(random.Next(), expected[i]) << "seed " << seed << " output " << i;
    }
  }
}

TEST(Random, BothRefillsMakeTheSameBlocks) {
  for (uint32_t seed : kSeeds) {
    std::vector<uint32_t> expected = ReferenceOutputs(seed, 624 * 4);
    CRandom plain(seed);
    CRandom paired(seed);
    for (size_t block = 1; block < 4; ++block) {
      plain.Refill();
      paired.RefillMMX();
      for (size_t i = 0; i < 624; ++i) {
        uint32_t want = expected[block * 624 + i];
        ASSERT_EQ(plain.Next(), want) << "seed " << seed << " block " << block << " output " << i;
        ASSERT_EQ(paired.Next(), want) << "seed " << seed << " block " << block << " output " << i;
      }
    }
  }
}

TEST(Random, ReseedingRestartsTheSequence) {
  CRandom random(77);
  std::vector<uint32_t> first;
  for (int i = 0; i < 700; ++i) first.push_back(random.Next());
  random.Seed(77);
  for (int i = 0; i < 700; ++i) ASSERT_EQ(random.Next(), first[i]) << i;
}

TEST(Random, SharedGeneratorStartsAtSeed4357) {
  CRandom& shared = GetRandom();
  EXPECT_EQ(&shared, &GetRandom());
  shared.Seed(4357);
  std::vector<uint32_t> expected = ReferenceOutputs(4357, 3);
  for (uint32_t value : expected) EXPECT_EQ(shared.Next(), value);
}

TEST(Random, IntegerRangesStayBelowTheirCount) {
  const uint32_t counts[] = {1u, 2u, 3u, 7u, 120u, 0x80000001u};
  CRandom random(2024);
  for (uint32_t n : counts) {
    const uint32_t base = 10;
    for (int i = 0; i < 5000; ++i) {
      uint32_t value = base + random.Next() % n;
      ASSERT_GE(value, base);
      ASSERT_LT(value, base + n) << "count " << n;
    }
  }
}

// A fraction the way callers form it: the output widened without sign, times
// the single-precision 2^-32.
float Fraction(uint32_t u) { return static_cast<float>(u) * 2.3283064e-10f; }

TEST(Random, FractionsRunFromZeroToOneInclusive) {
  EXPECT_EQ(2.3283064e-10f, std::ldexp(1.0f, -32));
  struct Case {
    uint32_t u;
    float expected;
  };
  // Near 2^32 a float keeps 24 bits, so the largest outputs round up to 1.0.
  const Case cases[] = {
      {0u, 0.0f},
      {0x80000000u, 0.5f},
      {0xFFFFFF7Fu, 0.99999994f},
      {0xFFFFFF80u, 1.0f},
      {0xFFFFFFFFu, 1.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(Fraction(c.u), c.expected) << std::hex << c.u;
  // Scaled to -1..1 the same way.
  EXPECT_EQ(Fraction(0xFFFFFFFFu) * 2.0f - 1.0f, 1.0f);
  EXPECT_EQ(Fraction(0u) * 2.0f - 1.0f, -1.0f);

  CRandom random(4357);
  for (int i = 0; i < 10000; ++i) {
    float f = Fraction(random.Next());
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
}

TEST(Random, DirectionComponentsSpanTheirRange) {
  // A random direction draws each component as the fraction times 246913584
  // minus 123456792, both exact floats, before it is normalised.
  const float scale = std::bit_cast<float>(0x4D6B79A3u);
  const float offset = std::bit_cast<float>(0x4CEB79A3u);
  EXPECT_EQ(scale, 246913584.0f);
  EXPECT_EQ(offset, 123456792.0f);
  auto component = [&](uint32_t u) { return Fraction(u) * scale - offset; };
  EXPECT_EQ(component(0u), -offset);
  EXPECT_EQ(component(0xFFFFFFFFu), offset);
  EXPECT_EQ(component(0x80000000u), 0.0f);

  CRandom random(99);
  for (int i = 0; i < 1000; ++i) {
    float v[3] = {component(random.Next()), component(random.Next()), component(random.Next())};
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    ASSERT_GT(length, 0.0f);
    for (float c : v) {
      ASSERT_LE(std::fabs(c), offset);
      ASSERT_LE(std::fabs(c / length), 1.0f + 1e-6f);
    }
  }
}

}  // namespace

namespace {

using vornSDK::Common::CRandomScript;

uint32_t DrawOnce() { return GetRandom().Next(); }
uint32_t DrawTwice() { return GetRandom().Next() ^ GetRandom().Next(); }

TEST(RandomScript, QueuedValuesAnswerTheNextDrawsAndAreCounted) {
  CRandom reference(4357);
  GetRandom().Seed(4357);
  const uint32_t first = GetRandom().Next();
  EXPECT_EQ(first, reference.Next());
  {
    CRandomScript script;
    script.Queue({7, 9});
    EXPECT_EQ(script.Pending(), 2u);
    EXPECT_EQ(GetRandom().Next(), 7u);
    EXPECT_EQ(GetRandom().Next(), 9u);
    EXPECT_EQ(script.DrawCount(), 2u);
    EXPECT_EQ(script.Pending(), 0u);
    // With the queue empty the generator goes on where it stood.
    EXPECT_EQ(GetRandom().Next(), reference.Next());
    EXPECT_EQ(script.DrawCount(), 3u);
    EXPECT_TRUE(script.Draws()[0].queued);
    EXPECT_FALSE(script.Draws()[2].queued);
  }
  // Let go: the sequence continues unbroken and nothing is counted.
  for (int i = 0; i < 1300; ++i) ASSERT_EQ(GetRandom().Next(), reference.Next()) << i;
}

TEST(RandomScript, DrawsAreCountedPerCallSiteInOrder) {
  CRandomScript script;
  script.Queue({1, 2, 3});
  DrawOnce();
  DrawTwice();
  DrawOnce();
  EXPECT_EQ(script.DrawCount(), 4u);
  EXPECT_EQ(script.DrawCount("DrawOnce"), 2u);
  EXPECT_EQ(script.DrawCount("DrawTwice"), 2u);
  EXPECT_EQ(script.DrawCount("random_test.cpp"), 4u);
  EXPECT_EQ(script.DrawCount("Elsewhere"), 0u);
  ASSERT_EQ(script.Draws().size(), 4u);
  EXPECT_NE(std::string(script.Draws()[1].function).find("DrawTwice"), std::string::npos);
  EXPECT_EQ(script.Draws()[1].value, 2u);
  EXPECT_FALSE(script.Draws()[3].queued);
  EXPECT_LT(script.Draws()[0].line, script.Draws()[1].line);
  script.ClearDraws();
  EXPECT_EQ(script.DrawCount(), 0u);
}

TEST(RandomScript, ScriptedGeneratorStillRefillsAndReseeds) {
  CRandom random(5);
  CRandom reference(5);
  {
    CRandomScript script(random);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(random.Next(), reference.Next()) << i;
    random.Seed(6);
    reference.Seed(6);
    script.Queue(42);
    EXPECT_EQ(random.Next(), 42u);
    EXPECT_EQ(random.Next(), reference.Next());
    EXPECT_THROW(CRandomScript second(random), vornSDK::Common::CIllegalMonitorStateException);
    EXPECT_EQ(script.DrawCount(), 702u);
  }
  for (int i = 0; i < 700; ++i) ASSERT_EQ(random.Next(), reference.Next()) << i;
}

}  // namespace
