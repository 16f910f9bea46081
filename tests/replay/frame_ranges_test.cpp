// The frame ranges a looking run of the chapter keeps.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "frame_ranges.h"

namespace {

TEST(FrameRanges, KeepsEveryNthFrameOfEachRangeAndEndsAfterTheLastNamed) {
  const auto ranges = vorn_test::ParseFrameRanges("100-120/8  110-112");
  struct Case {
    uint64_t frame;
    bool kept;
  };
  // Frame 110 misses the first range's stride, as 10 % 8 is 2, and is kept by the second range
  // alone; 120 lies inside the first but 20 % 8 is 4.
  for (const Case& c : {Case{99, false}, Case{100, true}, Case{104, false}, Case{108, true}, Case{110, true},
                        Case{111, true}, Case{112, true}, Case{113, false}, Case{116, true}, Case{120, false},
                        Case{124, false}}) {
    EXPECT_EQ(vorn_test::FrameKept(ranges, c.frame), c.kept) << "frame " << c.frame;
  }
  // The end is the written last frame plus one, 120 + 1, though the stride skips 120.
  EXPECT_EQ(vorn_test::FramesEnd(ranges), 121u);
}

TEST(FrameRanges, RefusesWordsThatAreNoRange) {
  // An unsigned scan accepts a minus sign, so -5-10 needs its own refusal.
  for (const char* text : {"", "100", "120-100", "100-120/0", "100-120/", "100-120x", "100-120/4x", "-5-10", "a-b"}) {
    EXPECT_THROW(vorn_test::ParseFrameRanges(text), std::runtime_error) << '"' << text << '"';
  }
}

}  // namespace
