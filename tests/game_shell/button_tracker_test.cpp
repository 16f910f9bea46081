// The button tracker over frame scripts of button words: presses, holds and
// the late release of the charge buttons, grades, directions, the double tap,
// the pair and the wrap of the 16-bit frame numbers.
#include <gtest/gtest.h>

#include <vector>

#include "Global/GameState.h"
#include "Input/TButtonTracker.h"

namespace {

using vornSDK::AppFrame::CInput;

// Feeds a tracker one button word per frame and checks the bits, hold counts, grades and direction
// fields it derives. Frame puts the word into the first history slot of the shared input and runs
// one update, and Run collects what one watched button shows after each word. Tests that need a
// clean history build a second tracker on the same input. The game-over flag and the grade
// thresholds are globals, so the destructor puts them back for the next test.
class ButtonTrackerTest : public ::testing::Test {
 protected:
  ButtonTrackerTest() : input("", 2), tracker(&input) {}
  ~ButtonTrackerTest() override {
    GameOverFlag = 0;
    ResetChargeGradeThresholds();
  }

  // One update with the device's current word.
  void Frame(uint32_t word) {
    input.buttonHistory[0] = word;
    tracker.Update();
  }
  // Group bits and hold of a watched button after each word.
  struct Seen {
    // Compared as a whole word, so an unexpected extra bit fails a test just as a missing one
    // does.
    uint32_t bits;
    uint16_t hold;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> Run(const std::vector<uint32_t>& words, int button) {
    std::vector<Seen> seen;
    for (uint32_t word : words) {
      Frame(word);
      seen.push_back({tracker.GroupBits(button), tracker.holdFrames[button]});
    }
    return seen;
  }

  // Declared before the tracker, which is given its address: members are built in this order and
  // destroyed in reverse.
  CInput input;
  TButtonTracker tracker;
};

constexpr uint32_t On = TrackerOn, Pressed = TrackerPressed, Released = TrackerReleased;

// The word drops to 0 on the second frame, yet the button counts as on for two more, and the hold
// keeps growing until the release is reported.
TEST_F(ButtonTrackerTest, ChargeButtonReleaseIsReportedTwoFramesLate) {
  // A one-frame tap: pressed with hold 0, on with holds 1 and 2, released
  // with hold 3, then nothing.
  EXPECT_EQ(Run({0x10, 0, 0, 0, 0}, 0),
            (std::vector<Seen>{{On | Pressed, 0}, {On, 1}, {On, 2}, {On | Released, 3}, {0, 0}}));
}

// The button is let go on frame 4, so its release falls due on frame 6, the very frame of the new
// press. That frame still shows the old hold of 4; the new hold shows from the next frame, as 1.
TEST_F(ButtonTrackerTest, PressInsideTheReleaseWindowReportsBoth) {
  // Held 3 frames, let go, pressed again on the second frame after.
  EXPECT_EQ(Run({0x10, 0x10, 0x10, 0, 0, 0x10, 0x10}, 0),
            (std::vector<Seen>{{On | Pressed, 0}, {On, 1}, {On, 2}, {On, 3}, {On, 4},
                               {On | Pressed | Released, 4}, {On, 1}}));
}

// Words 0x40 and 0x80 are buttons 2 and 3. They have no release window: the first word without the
// bit reports the release, with the hold counted up to that frame.
TEST_F(ButtonTrackerTest, PlainButtonReportsItsReleaseAtOnce) {
  EXPECT_EQ(Run({0x40, 0x40, 0, 0}, 2), (std::vector<Seen>{{On | Pressed, 0}, {On, 1}, {On | Released, 2}, {0, 0}}));
  EXPECT_EQ(Run({0x80, 0}, 3), (std::vector<Seen>{{On | Pressed, 0}, {On | Released, 1}}));
}

// Alone, 0x20 would be reported one frame later than 0x10. The release of the first takes the
// pending second with it and clears both pending marks, so the last frame doesn't report button 1
// again.
TEST_F(ButtonTrackerTest, ChargeButtonsLetGoOnConsecutiveFramesAreReleasedTogether) {
  Frame(0x30);
  Frame(0x30);
  Frame(0x20);  // 0x10 let go
  Frame(0);     // 0x20 let go
  EXPECT_FALSE(tracker.IsReleased(0));
  Frame(0);  // two frames after the first release
  EXPECT_TRUE(tracker.IsReleased(0));
  EXPECT_TRUE(tracker.IsReleased(1));
  EXPECT_EQ(tracker.releasePending[0], 0);
  EXPECT_EQ(tracker.releasePending[1], 0);
  Frame(0);
  EXPECT_EQ(tracker.GroupBits(0), 0u);
  EXPECT_EQ(tracker.GroupBits(1), 0u);
}

TEST_F(ButtonTrackerTest, GradesFollowTheThresholds) {
  struct Case {
    int holdFrames;
    uint8_t grade;
  };
  for (const Case& c : {Case{9, 0}, Case{10, 1}, Case{19, 1}, Case{20, 2}, Case{49, 4}, Case{50, 5}, Case{300, 5}}) {
    TButtonTracker fresh(&input);
    input.buttonHistory[0] = 0x20;
    // The press frame counts as hold 0, so a hold of n takes n + 1 updates. The cases sit on both
    // sides of a threshold: 9 gives grade 0 and 10 gives 1.
    for (int i = 0; i <= c.holdFrames; ++i) fresh.Update();
    EXPECT_EQ(fresh.holdFrames[1], c.holdFrames);
    EXPECT_EQ(fresh.grades[1], c.grade) << c.holdFrames;
  }
  // Rewritten thresholds (k x (12 + c) with c = 3) are shared by every tracker.
  for (int k = 1; k <= 5; ++k) ChargeGradeThresholds[k - 1] = k * 15;
  // Thresholds are now 15, 30, 45, 60 and 75. After 31 frames the hold is 30, which meets the
  // second exactly, and that is enough for grade 2.
  for (int i = 0; i <= 30; ++i) Frame(0x10);
  EXPECT_EQ(tracker.grades[0], 2);
}

// Without the flag, 60 frames would give a hold of 59 and grade 5. With it the hold stays at 0
// while the button still reads as on.
TEST_F(ButtonTrackerTest, GameOverGradesTheChargeButtonsZero) {
  GameOverFlag = 1;
  for (int i = 0; i < 60; ++i) Frame(0x30);
  EXPECT_EQ(tracker.holdFrames[0], 0);
  EXPECT_EQ(tracker.grades[0], 0);
  EXPECT_EQ(tracker.grades[1], 0);
  EXPECT_TRUE(tracker.IsOn(0));
}

// Reset takes effect without an update, and the buttons needn't be let go: the next frame with the
// same word counts 1.
TEST_F(ButtonTrackerTest, ResetRestartsTheHoldOnTheSameFrame) {
  for (int i = 0; i < 30; ++i) Frame(0x30);
  tracker.Reset();
  EXPECT_EQ(tracker.holdFrames[0], 0);
  EXPECT_EQ(tracker.grades[1], 0);
  Frame(0x30);
  EXPECT_EQ(tracker.holdFrames[0], 1);
  EXPECT_EQ(tracker.holdFrames[1], 1);
  for (int i = 0; i < 9; ++i) Frame(0x30);
  // Both holds stand at 10 here. Clearing only the second gives 11 and 1 after the next frame.
  tracker.ResetSecond();
  Frame(0x30);
  EXPECT_EQ(tracker.holdFrames[0], 11);
  EXPECT_EQ(tracker.holdFrames[1], 1);
  tracker.ResetFirst();
  Frame(0x30);
  EXPECT_EQ(tracker.holdFrames[0], 1);
}

// A code is one of 1 and 2, one of 4 and 8, or one from each pair, such as 0x5. Opposites held
// together, as in 0x3 or 0x7, give code 0, though their press edges still show in the low four
// bits.
TEST_F(ButtonTrackerTest, DirectionCodes) {
  struct Case {
    uint32_t word;
    uint8_t code;
  };
  for (const Case& c : {Case{0x1, 1}, Case{0x2, 2}, Case{0x4, 4}, Case{0x8, 8}, Case{0x5, 5}, Case{0x6, 6},
                        Case{0x9, 9}, Case{0xA, 10}, Case{0x3, 0}, Case{0xC, 0}, Case{0x7, 0}, Case{0xF, 0},
                        Case{0x10, 0}}) {
    TButtonTracker fresh(&input);
    input.buttonHistory[0] = c.word;
    fresh.Update();
    EXPECT_EQ(fresh.direction, c.code) << c.word;
    EXPECT_EQ((fresh.directionBits & TrackerNoDirection) != 0, c.code == 0) << c.word;
    EXPECT_EQ(fresh.directionBits & 0xF, c.word & 0xF) << "raw press edges";
  }
}

TEST_F(ButtonTrackerTest, HeldDirectionCountsAndKeyRepeat) {
  Frame(0x1);
  EXPECT_EQ(tracker.directionFrames, 0);
  Frame(0x1);
  Frame(0x1);
  EXPECT_EQ(tracker.directionFrames, 2);
  EXPECT_EQ(tracker.sameDirectionFrames, 2);
  EXPECT_EQ(tracker.heldDirection, 1);
  EXPECT_EQ(tracker.directionBits & 0xF, 0u) << "no new press edge while held";
  // Going from 0x1 to 0x5 adds only 0x4, so that alone is a press edge, but the code has changed
  // and its own count starts again.
  Frame(0x5);  // another code, still a direction
  EXPECT_EQ(tracker.sameDirectionFrames, 0);
  EXPECT_EQ(tracker.directionBits & 0xF, 0x4u);
  Frame(0);
  Frame(0);
  Frame(0);
  EXPECT_EQ(tracker.idleDirectionFrames, 2);
}

// The first tap may last up to 10 frames and the gap up to 11; one frame more of either and the
// second press is an ordinary one.
TEST_F(ButtonTrackerTest, DoubleTap) {
  struct Case {
    int tapFrames;
    int idleFrames;
    bool doubleTap;
  };
  for (const Case& c : {Case{10, 11, true}, Case{1, 1, true}, Case{11, 11, false}, Case{10, 12, false}}) {
    TButtonTracker fresh(&input);
    auto frame = [&](uint32_t word) {
      input.buttonHistory[0] = word;
      fresh.Update();
    };
    for (int i = 0; i < c.tapFrames; ++i) frame(0x1);
    for (int i = 0; i < c.idleFrames; ++i) frame(0);
    frame(0x1);
    EXPECT_EQ((fresh.directionBits & TrackerDoubleTap) != 0, c.doubleTap) << c.tapFrames << " " << c.idleFrames;
    frame(0x1);
    EXPECT_EQ((fresh.directionBits & TrackerDoubleTap) != 0, c.doubleTap) << "kept while held";
  }
  // A third quick tap after a double tap is not another one.
  for (uint32_t word : {0x2u, 0u, 0x2u, 0u, 0x2u}) Frame(word);
  EXPECT_EQ(tracker.directionBits & TrackerDoubleTap, 0u);
  // A different direction does not complete a tap.
  for (uint32_t word : {0u, 0u, 0x4u, 0u, 0x8u}) Frame(word);
  EXPECT_EQ(tracker.directionBits & TrackerDoubleTap, 0u);
}

TEST_F(ButtonTrackerTest, PairCountsUpTo255AndClearsItsUseMark) {
  Frame(0x200);
  Frame(0x600);  // the pair forms
  EXPECT_EQ(tracker.GetPairFrames(), 0u);
  EXPECT_EQ(tracker.extraBits & 0x3, 0x3u);
  tracker.extraBits |= TrackerPairUsed;
  Frame(0x600);
  EXPECT_EQ(tracker.GetPairFrames(), 1u);
  EXPECT_TRUE(tracker.extraBits & TrackerPairUsed) << "kept while the pair is held";
  // The count would reach 301 here. It stops at 255 instead of wrapping, which in eight bits would
  // give 45.
  for (int i = 0; i < 300; ++i) Frame(0x600);
  EXPECT_EQ(tracker.GetPairFrames(), 255u);
  Frame(0x400);
  EXPECT_EQ(tracker.GetPairFrames(), 0u);
  EXPECT_FALSE(tracker.extraBits & TrackerPairUsed);
  EXPECT_EQ(tracker.extraBits & 0x3, 0x2u);
}

// Both marks last only for the frame of the press and go while the buttons stay down.
TEST_F(ButtonTrackerTest, ExtraAndCombinedPresses) {
  Frame(0x100);
  EXPECT_TRUE(tracker.extraBits & TrackerExtraPressed);
  Frame(0x100);
  EXPECT_FALSE(tracker.extraBits & TrackerExtraPressed);
  Frame(0x40);
  Frame(0x50);  // 0x10 pressed while 0x40 is on
  EXPECT_TRUE(tracker.extraBits & TrackerChargeAndMenu);
  Frame(0x50);
  EXPECT_FALSE(tracker.extraBits & TrackerChargeAndMenu);
  EXPECT_EQ(tracker.extraBits & 0xE0, 0u);
  EXPECT_EQ(tracker.directionBits & 0xC0, 0u);
}

TEST_F(ButtonTrackerTest, ThePairUsedMarkGoesWhenThePairBreaksOrFormsAgain) {
  Frame(0x600);
  tracker.extraBits |= TrackerPairUsed;
  Frame(0x600);
  EXPECT_TRUE(tracker.extraBits & TrackerPairUsed);
  Frame(0x200);
  EXPECT_FALSE(tracker.extraBits & TrackerPairUsed) << "one of the two let go";
  // Set while only one of the two is held, so that forming the pair must clear a mark left from
  // outside it.
  tracker.extraBits |= TrackerPairUsed;
  Frame(0x600);  // the pair forms again
  EXPECT_FALSE(tracker.extraBits & TrackerPairUsed);
  EXPECT_EQ(tracker.GetPairFrames(), 0u);
}

// A first charge button let go one frame ago still counts as on, so {0x10, 0} marks. After three
// empty frames its release has been reported and nothing is marked. The second charge button
// doesn't count.
TEST_F(ButtonTrackerTest, TheMenuButtonPressedWhileTheFirstChargeButtonCountsAsOnMarksBoth) {
  const struct {
    std::vector<uint32_t> before;
    bool marked;
  } cases[] = {{{0x10}, true}, {{0x10, 0x10}, true}, {{0x10, 0}, true}, {{0x10, 0, 0, 0}, false}, {{0x20}, false}};
  for (const auto& c : cases) {
    TButtonTracker fresh(&input);
    // Copying an unused tracker over the fixture's clears its history, and Frame can still drive
    // it because both read the same input.
    tracker = fresh;
    for (uint32_t word : c.before) Frame(word);
    Frame(0x40 | (c.before.back() & 0x30));
    EXPECT_EQ((tracker.extraBits & TrackerChargeAndMenu) != 0, c.marked) << c.before.size() << " " << c.before.back();
  }
}

TEST_F(ButtonTrackerTest, HoldCountsSurviveTheWrapOfTheFrameNumber) {
  // Twenty frames from here pass 65536, so a hold worked out from 16-bit frame numbers must come
  // out right across the wrap.
  tracker.frame = 65530;
  for (int i = 0; i < 20; ++i) Frame(0x10);
  EXPECT_EQ(tracker.holdFrames[0], 19);
  EXPECT_EQ(tracker.grades[0], 1);
  // The 32-bit number wraps 16 frames on, during the 0x80 hold.
  tracker.frame = 0xFFFFFFF0u;
  for (int i = 0; i < 3; ++i) Frame(0);
  for (int i = 0; i < 30; ++i) Frame(0x80);
  EXPECT_EQ(tracker.holdFrames[3], 29);
  for (int i = 0; i < 40; ++i) Frame(0x600);
  EXPECT_EQ(tracker.GetPairFrames(), 39u);
}

}  // namespace
