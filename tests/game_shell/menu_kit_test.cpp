// Slides and fades of menu elements and the fixed-width signed values.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "MenuKit/FormatSignedValue.h"
#include "MenuKit/MakeSignedText.h"
#include "MenuKit/TMenuText.h"
#include "MenuKit/TSpriteMove.h"

namespace {

// Steps moves that slide and fade menu elements, then checks the text lines and padded numbers
// that menus show. A move is given an element's address, start and end values, a frame count, a
// delay and a mode; each Step then writes x, y and alpha straight into the element and answers
// whether it has arrived. Elements must therefore outlive their moves.
struct Element {
  float x = 0, y = 0, alpha = 0;
};

// A window-like element: counts the arrival sound.
struct Window {
  // Called by the move, not by the tests. Element has no such method, so a move must also work
  // with types that lack it.
  void OnArrive() { ++arrivals; }
  float x = 0, y = 0, alpha = 0;
  int arrivals = 0;
};

TEST(SpriteMove, ConstantStepLandsOnTheEndAfterTheDelay) {
  Element e;
  TSpriteMove<Element> move;
  // Start x, y and alpha, then the end values, 4 frames, a delay of 2 and mode 0. The step is 40 /
  // 4 = 10: three steps reach 30, and the fourth writes the exact end value.
  move.Set(&e, 0, 0, 0, 40, -20, 1, 4, 2, 0);
  EXPECT_EQ(move.stepIndex, 1);
  EXPECT_FLOAT_EQ(move.stepX, 10);
  std::vector<float> xs;
  std::vector<bool> answers;
  for (int frame = 0; frame < 7; ++frame) {
    answers.push_back(move.Step());
    xs.push_back(e.x);
  }
  // Frames 1-2 wait, 3-5 move, 6 snaps, 7 stays.
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false, false, true, true}));
  EXPECT_EQ(xs, (std::vector<float>{0, 0, 10, 20, 30, 40, 40}));
  EXPECT_FLOAT_EQ(e.y, -20);
  EXPECT_FLOAT_EQ(e.alpha, 1);
  EXPECT_EQ(move.stepIndex, TSpriteMove<Element>::Arrived);
}

TEST(SpriteMove, DeceleratingStepIsAQuadraticEaseOut) {
  Element e;
  TSpriteMove<Element> move;
  // Mode 1 over 10 frames and a distance of -32. After frame n the way covered is 32 x (1 - (1 -
  // n/10)^2): 6.08 after the first, 11.52 after the second, so each step is 0.64 shorter than the
  // last.
  move.Set(&e, 192, 0, 0, 160, 0, 0, 10, 0, 1);
  std::vector<float> steps;
  float before = e.x;
  for (int frame = 1; frame <= 9; ++frame) {
    EXPECT_FALSE(move.Step());
    steps.push_back(e.x - before);
    before = e.x;
  }
  const float expected[] = {-6.08f, -5.44f, -4.8f, -4.16f, -3.52f, -2.88f, -2.24f, -1.6f, -0.96f};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(steps[i], expected[i], 1e-4) << i;
  EXPECT_NEAR(e.x, 192 - 31.68f, 1e-3);
  EXPECT_TRUE(move.Step());
  // Exact, not near: the last frame copies the end value instead of adding the remaining 0.32.
  EXPECT_EQ(e.x, 160);
}

TEST(SpriteMove, EdgeFrameCounts) {
  Element e;
  TSpriteMove<Element> one;
  one.Set(&e, 5, 5, 0, 9, 9, 1, 1, 0, 0);
  EXPECT_TRUE(one.Step()) << "a move of one frame lands on the first stepped frame";
  EXPECT_EQ(e.x, 9);

  TSpriteMove<Element> none;
  // With no frames the start values are still applied, taking x from 9 to 3, but the end values
  // are not.
  none.Set(&e, 3, 4, 0.5f, 100, 100, 1, 0, 0, 0);
  EXPECT_TRUE(none.Step()) << "a move of no frames is over at once";
  EXPECT_EQ(e.x, 3);
  EXPECT_EQ(e.alpha, 0.5f);

  TSpriteMove<Element> delayed;
  delayed.Set(&e, 0, 0, 0, 1, 1, 1, 2, 14, 0);
  for (int i = 0; i < 14; ++i) EXPECT_FALSE(delayed.Step());
  EXPECT_EQ(e.x, 0);

  TSpriteMove<Element> otherMode;
  // Mode 7 is neither the constant nor the decelerating step, so the frames between add nothing.
  otherMode.Set(&e, 0, 0, 0, 8, 8, 1, 3, 0, 7);
  otherMode.Step();
  otherMode.Step();
  EXPECT_EQ(e.x, 0) << "only the final snap moves";
  EXPECT_TRUE(otherMode.Step());
  EXPECT_EQ(e.x, 8);
}

TEST(SpriteMove, OffsetStartsWhereTheElementStands) {
  Element e{50, 60, 0.25f};
  TSpriteMove<Element> move;
  // The offsets apply to x and y, giving 50 - 10 = 40 and 60 + 5 = 65. Alpha is an end value, not
  // an offset: it becomes 1, not 1.25.
  move.SetOffset(&e, -10, 5, 1, 2, 0, 0);
  EXPECT_EQ(e.x, 50) << "no visible jump";
  EXPECT_EQ(move.endX, 40);
  EXPECT_EQ(move.endY, 65);
  EXPECT_EQ(move.endAlpha, 1);
  EXPECT_FALSE(move.Step());
  EXPECT_TRUE(move.Step());
  EXPECT_EQ(e.x, 40);
}

TEST(SpriteMove, WindowsSoundOnceWhenTheyFadeInOnly) {
  Window in, out;
  TSpriteMove<Window> fadeIn, fadeOut;
  fadeIn.Set(&in, 0, 0, 0, 0, 0, 1, 5, 1, 0);
  fadeOut.Set(&out, 0, 0, 1, 0, 0, 0, 5, 0, 0);
  // Eight steps run past both arrivals, the sixth step for the fade-in and the fifth for the
  // fade-out, so a sound repeated after arrival would be counted.
  for (int i = 0; i < 8; ++i) {
    fadeIn.Step();
    fadeOut.Step();
  }
  EXPECT_EQ(in.arrivals, 1);
  EXPECT_EQ(out.arrivals, 0);
}

TEST(SpriteMove, AListIsEmptiedWhenAllItsMovesArrived) {
  Element a, b;
  std::list<TSpriteMove<Element>> moves;
  // Set answers the move, so it can be filled and pushed in one expression.
  moves.push_back(TSpriteMove<Element>().Set(&a, 0, 0, 0, 1, 1, 1, 1, 0, 0));
  moves.push_back(TSpriteMove<Element>().Set(&b, 0, 0, 0, 1, 1, 1, 3, 0, 0));
  EXPECT_FALSE(StepSpriteMoves(moves));
  EXPECT_FALSE(StepSpriteMoves(moves));
  // The first move arrived on the first call but stays in the list. The list is cleared in one go
  // when the three-frame move arrives too.
  EXPECT_EQ(moves.size(), 2u);
  EXPECT_TRUE(StepSpriteMoves(moves));
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(b.x, 1);
}

TEST(MenuText, TheTwoConstructors) {
  const TMenuText byColour("abc", 0.5f, 0.25f, 1.0f, 0.75f, 12, -3, 77);
  EXPECT_EQ(byColour.text, "abc");
  EXPECT_EQ(byColour.green, 0.25f);
  EXPECT_EQ(byColour.x, 12.0f);
  EXPECT_EQ(byColour.y, -3.0f);
  EXPECT_EQ(byColour.width, 0.0f);
  EXPECT_EQ(byColour.tag, 77u);
  // This form takes position, alpha, size and tag, and leaves the colour white; the one above
  // takes the colour and leaves the size 0.
  const TMenuText byBox("def", 1.5f, 2.5f, 0.5f, 100.0f, 20.0f, 9);
  EXPECT_EQ(byBox.red, 1.0f);
  EXPECT_EQ(byBox.blue, 1.0f);
  EXPECT_EQ(byBox.alpha, 0.5f);
  EXPECT_EQ(byBox.height, 20.0f);
  EXPECT_EQ(byBox.tag, 9u);
}

// The width is a minimum, and numbers that aren't negative keep a column for the sign: 12345 at
// width 1 becomes " 12345". Zero gets no plus. -32768 is a case of its own because its positive
// value doesn't fit 16 bits.
TEST(FormatSignedValue, RightAlignedAsPrintfWritesIt) {
  struct Case {
    int16_t value;
    bool plus;
    uint16_t width;
    const char* text;
  };
  const Case cases[] = {
      {20, true, 7, "    +20"},   {-15, true, 7, "    -15"},  {0, true, 7, "      0"},
      {20, false, 7, "     20"},  {5, false, 3, "  5"},       {7, true, 7, "     +7"},
      {-32768, true, 7, " -32768"}, {32767, true, 7, " +32767"}, {32767, false, 7, "  32767"},
      {-32768, false, 3, "-32768"}, {12345, false, 1, " 12345"}, {0, false, 0, " 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatSignedValue(c.value, c.plus, c.width), c.text) << c.value;
}

TEST(FormatSignedLong, KeepsTheSignPositionOfWideValues) {
  EXPECT_EQ(FormatSignedLong(1234567, false, 7), " 1234567");
  EXPECT_EQ(FormatSignedLong(-1234567, false, 7), "-1234567");
  EXPECT_EQ(FormatSignedLong(5, true, 7), "     +5");
  EXPECT_EQ(FormatSignedLong(0, true, 7), "      0");
  // Written as a subtraction because 2147483648 doesn't fit a 32-bit int, so the lowest value has
  // no plain literal.
  EXPECT_EQ(FormatSignedLong(-2147483647 - 1, true, 7), "-2147483648");
}

TEST(MakeSignedText, ColoursByTheSignAndStaysHidden) {
  const struct {
    int16_t value;
    float red, green, blue;
  } cases[] = {{1, 0, 1, 0}, {0, 1, 1, 1}, {-1, 1, 0, 0}, {32767, 0, 1, 0}, {-32768, 1, 0, 0}};
  for (const auto& c : cases) {
    // The value only picks the colour; the text is passed in ready-made and kept as it is.
    const TMenuText line = MakeSignedText(c.value, "v", 12, -3, 7);
    EXPECT_EQ((std::vector<float>{line.red, line.green, line.blue}), (std::vector<float>{c.red, c.green, c.blue}))
        << c.value;
    EXPECT_EQ(line.alpha, 0.0f);
    EXPECT_EQ(line.text, "v");
    EXPECT_EQ(line.x, 12.0f);
    EXPECT_EQ(line.y, -3.0f);
    EXPECT_EQ(line.width, 0.0f);
    EXPECT_EQ(line.height, 0.0f);
    EXPECT_EQ(line.tag, 7u);
  }
}

}  // namespace
