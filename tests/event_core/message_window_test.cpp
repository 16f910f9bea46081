// The message window's drawing and its commands: the type-out with its pause
// codes and hurry button, the fades, the name plate, the button wait and the
// choice, frame by frame in the window's own queue.
#include <gtest/gtest.h>
#include <platform/dsound_testing.h>

#include "Event/TChoiceCommand.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindowCommands.h"
#include "Global/GameState.h"
#include "event_fixture.h"
#include "support/log_in_temp_dir.h"

namespace event_test {
namespace {

using Command = smart_ptr<TEventCommand>;
using interface_test::QueuedQuadsOf;

class MessageWindowTest : public EventTest {
 protected:
  // Frames of the window's queue with the buttons held; true when it emptied.
  bool Frames(int count, uint32_t buttons = 0) {
    bool empty = false;
    for (int i = 0; i < count; ++i) {
      Hold(buttons);
      // The answer of the last frame wins, so a count above 1 tells whether the queue is empty at
      // the end, not when it became so.
      empty = Window().RunCommands();
    }
    return empty;
  }
  // Frames until the queue is empty; how many.
  int FramesToEmpty(uint32_t buttons = 0, int limit = 200) {
    for (int frames = 1; frames <= limit; ++frames) {
      if (Frames(1, buttons)) return frames;
    }
    // No count of frames can equal -1, so a queue that does not empty fails the comparison instead
    // of hanging.
    return -1;
  }
  void Queue(TEventCommand* command) { Window().AddCommand(Command(command)); }
};

TEST_F(MessageWindowTest, PauseCodesHoldTheTypingAndAreNeverShown) {
  struct Case {
    const char* text;
    int silentFrames;
    std::string firstShown;
  };
  // One frame reads the code and its number is the pause: 1 + 20 = 21 silent frames. Half-width
  // letters after the number are swallowed with the code, so "abc" does not show. A code without a
  // number costs just the frame that reads it.
  for (const Case& c : {Case{";20いらっしゃい。", 21, "い"}, Case{";20abcあい", 21, "あ"}, Case{";あい", 1, "あ"}}) {
    Window().lines[0].clear();
    Queue(new TMessageCommand(c.text, 0));
    Frames(c.silentFrames);
    EXPECT_EQ(Window().lines[0], "") << c.text;
    Frames(1);
    EXPECT_EQ(Window().lines[0], c.firstShown) << c.text;
    Frames(1);
    // The first two characters shown have the same length in bytes, so twice the size means
    // exactly one more character.
    EXPECT_EQ(Window().lines[0].size(), c.firstShown.size() * 2) << "one character a frame: " << c.text;
    // Queued behind the rest of the text; the hurry button then types that out quickly, so the
    // next case begins with an empty queue.
    Window().AddCommand(Command(new TClearMessageCommand));
    FramesToEmpty(0x20);
  }
}

TEST_F(MessageWindowTest, HurryTypesTenCharactersAFrameAndALineBreakMovesTheCounter) {
  Queue(new TMessageCommand("0123456789", 1));
  EXPECT_EQ(FramesToEmpty(0x20), 1);
  EXPECT_EQ(Window().lines[0], "0123456789");
  EXPECT_EQ(Window().lineCounter, 1);
  // Without a line break the next text goes on in the same line; an empty
  // text moves nothing.
  Queue(new TMessageCommand("ab", 0));
  Queue(new TMessageCommand("cd", 0));
  Queue(new TMessageCommand("", 1));
  // One character a frame: two for "ab", two for "cd", and one frame for the empty text, which
  // makes 5. The line counter stays at 1 although the empty text asks for a line break.
  EXPECT_EQ(FramesToEmpty(), 5);
  EXPECT_EQ(Window().lines[1], "abcd");
  EXPECT_EQ(Window().lineCounter, 1);
}

TEST_F(MessageWindowTest, AClosingPauseCodeMovesTheLineAsItIsReadThenWaitsThenEnds) {
  // Seven frames in all: two type "ab", the third reads the code and moves the line, three pause,
  // and the seventh ends the command. The line break belongs to the end of the text, so it is made
  // when the code is read and must not be repeated when the command ends.
  Queue(new TMessageCommand("ab;3", 1));
  Frames(2);
  EXPECT_EQ(Window().lines[0], "ab");
  EXPECT_EQ(Window().lineCounter, 0) << "the text goes on with its pause code";
  EXPECT_FALSE(Frames(1)) << "the code is read";
  EXPECT_EQ(Window().lineCounter, 1);
  EXPECT_FALSE(Frames(3)) << "then three steps of pause";
  EXPECT_TRUE(Frames(1));
  EXPECT_EQ(Window().lineCounter, 1) << "moved once";
  EXPECT_EQ(Window().lines[0], "ab");
}

TEST_F(MessageWindowTest, TextBeyondTheFourthLineIsDroppedAndLogged) {
  vorn_test::LogWatch log;
  for (const char* line : {"one", "two", "three", "four", "five"}) Queue(new TMessageCommand(line, 1));
  FramesToEmpty(0x20);
  EXPECT_EQ(Window().lines[0], "one");
  EXPECT_EQ(Window().lines[3], "four");
  EXPECT_NE(log.Added().find("four lines are full"), std::string::npos);
}

TEST_F(MessageWindowTest, FadesStepByATenthAndSoundWhenTheyStartFromTheEnd) {
  Hush();
  // The platform counts over the whole process, so the test compares differences.
  const uint64_t plays = platform::SoundPlayCount();
  Queue(new TMessageWindowFadeCommand(TMessageWindowFadeCommand::WindowAndPlate, 1));
  // From 0 to 1 in steps of a tenth takes 10 frames.
  EXPECT_EQ(FramesToEmpty(), 10);
  EXPECT_EQ(Window().windowOpacity, 1.0f);
  EXPECT_EQ(Window().namePlateOpacity, 1.0f);
  EXPECT_TRUE(Sounded(9));
  EXPECT_EQ(platform::SoundPlayCount() - plays, 1u) << "once, at the start";

  // Mode 5 is neither of the two named modes. It must leave the queue at once and the opacity
  // alone, although it asks for a fade to 0.
  Queue(new TMessageWindowFadeCommand(5, 0));
  EXPECT_EQ(FramesToEmpty(), 1) << "another mode is done at once";
  EXPECT_EQ(Window().windowOpacity, 1.0f);

  Queue(new TMessageWindowFadeCommand(TMessageWindowFadeCommand::PlateOnly, 0));
  EXPECT_EQ(FramesToEmpty(), 10);
  EXPECT_EQ(Window().namePlateOpacity, 0.0f);
  EXPECT_EQ(Window().windowOpacity, 1.0f);
  EXPECT_EQ(platform::SoundPlayCount() - plays, 1u) << "the plate plays no sound";
}

TEST_F(MessageWindowTest, ButtonWaitBlinksTheMarkAndEndsWithTheHeldButton) {
  Queue(new TWaitButtonCommand);
  Frames(1);
  EXPECT_TRUE(Window().pageMarkShown);
  EXPECT_TRUE(Window().pageMarkFrame) << "the mark at x 32 first";
  // With the frame before, 16 frames have passed and the mark has changed to its other picture.
  Frames(15);
  EXPECT_FALSE(Window().pageMarkFrame);
  Hush();
  EXPECT_TRUE(Frames(1, 0x10));
  EXPECT_FALSE(Window().pageMarkShown);
  EXPECT_TRUE(Sounded(23));
  // A button held from before ends the wait at once.
  Queue(new TWaitButtonCommand);
  EXPECT_EQ(FramesToEmpty(0x10), 1);
}

TEST_F(MessageWindowTest, SpeakerNamesAreCentredOnThePlateAndWideOnesStartAtItsEdge) {
  struct Case {
    size_t bytes;
    uint32_t offset;
  };
  // The offset is 128 - 3 * bytes: 16 bytes give 128 - 48 = 80, and 42 give 2. 50 bytes would give
  // -22, which the unsigned offset cannot hold, so it stops at 0.
  for (const Case& c : {Case{16, 80}, Case{0, 128}, Case{42, 2}, Case{50, 0}}) {
    Queue(new TSpeakerNameCommand(std::string(c.bytes, 'n')));
    EXPECT_EQ(FramesToEmpty(), 1);
    EXPECT_EQ(Window().nameOffset, c.offset) << c.bytes << " bytes";
  }
}

TEST_F(MessageWindowTest, DrawShowsOnlyWhatIsVisibleAtItsOpacity) {
  // Empties the list of quads first, so that what is counted below comes from this Draw alone.
  ClearQueue();
  Window().Draw();
  EXPECT_TRUE(interface_test::QueuedQuads().empty()) << "a fresh window draws nothing";

  Window().windowOpacity = 0.1f;
  Window().speakerName = "name";
  Window().lines[1] = " ";
  Window().pageMarkShown = true;
  Window().pageMarkFrame = true;
  Window().Draw();
  const auto frames = QueuedQuadsOf(TMessageWindow::FrameTexture);
  ASSERT_EQ(frames.size(), 1u);
  // The opacity sits in the top byte of the colour: 0.1 * 255 = 25.5, cut to 25.
  EXPECT_EQ(frames[0].color >> 24, 25u) << "0.1 of 255, truncated";
  EXPECT_EQ(frames[0].x, 80.0f);
  EXPECT_EQ(frames[0].y, 336.0f);
  EXPECT_EQ(frames[0].width, 480.0f);
  // The plate has its own opacity, still 0, so its quad is left out although a speaker name is set
  // and the window shows.
  EXPECT_TRUE(QueuedQuadsOf(TMessageWindow::NamePlateTexture).empty());
  const auto marks = QueuedQuadsOf(TMessageWindow::PageMarkTexture);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].x, 496.0f);
  EXPECT_EQ(marks[0].u0, 0.5f) << "the right-hand mark";
  // The blank line is drawn; the name hides with its plate.
  const auto glyphs = QueuedQuadsOf(FontTexture());
  ASSERT_FALSE(glyphs.empty());
  for (const auto& glyph : glyphs) {
    // Glyphs above y 369 belong to the name. They are queued all the same, with alpha 0, and so
    // stay invisible.
    if (glyph.y < 369.0f) {
      EXPECT_EQ(glyph.color, 0x00FFFFFFu) << "the name at level 0";
    }
  }
  ClearQueue();
}

TEST_F(MessageWindowTest, ChoiceTypesItsLinesMovesTheCursorAndFilesTheChosenCommandsFirst) {
  struct Case {
    uint8_t stopped;
    std::vector<uint32_t> presses;  // after the lines are typed, one word a frame
    uint16_t chosen;
  };
  const Case cases[] = {
      {0, {0, 0x2, 0, 0x2, 0, 0x1, 0, 0x2, 0x12}, 1},  // fresh presses; the second option is the last offered
      {1, {0x10}, 0},                                 // stopped: the held confirm chooses at once
  };
  for (const Case& c : cases) {
    ReleaseEventManager();
    ReleaseMessageWindow();
    trace = FrameTrace();
    FieldStopFlag = c.stopped;
    // Held here too: the window lets go of it when it is done.
    const smart_ptr<TChoiceCommand> choice(new TChoiceCommand("どうする？", "はい", "いいえ", ""));
    for (uint16_t option = 0; option < 2; ++option) {
      for (const char* name : {"A", "B", "C"}) {
        // Names carry their option, "A0" or "A1", so the order at the end also shows that the
        // other option's commands did not run.
        choice->AddCommand(option, Command(new ProbeCommand(trace, name + std::to_string(option), EventChannelMain)));
      }
    }
    Window().AddCommand(choice);
    // D is filed with the manager before the choice is made, yet the chosen commands must go in
    // ahead of it.
    File(trace, "D", EventChannelMain);
    // Typing: the question and three option lines fill the four lines.
    while (!Window().cursorShown) ASSERT_FALSE(Frames(1, 0x20)) << "typing";
    EXPECT_EQ(Window().lines[1], "    はい");
    EXPECT_EQ(Window().lines[3], "    ") << "an empty option still takes its line";
    for (uint32_t word : c.presses) Frames(1, word);
    EXPECT_TRUE(choice->GetDoneFlag());
    EXPECT_EQ(choice->GetCursorPosition(), c.chosen);
    EXPECT_FALSE(Window().cursorShown);
    // The event begins only now. Up to here the window's queue was run by hand, and the manager's
    // commands lay pending in the order this test checks.
    GetEventManager()->BeginEvent();
    RunUntilIdle(trace);
    std::vector<std::string> order;
    for (const TraceRow& row : trace.Take()) {
      if (row.step == Step::Done) order.push_back(row.command);
    }
    const std::string n = std::to_string(c.chosen);
    EXPECT_EQ(order, (std::vector<std::string>{"A" + n, "B" + n, "C" + n, "D"})) << "stopped " << int(c.stopped);
  }
  FieldStopFlag = 0;
}

}  // namespace
}  // namespace event_test
