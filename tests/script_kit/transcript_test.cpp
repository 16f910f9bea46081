// Transcripts: each vocabulary's idioms expand to the log's forms, and the
// comparison's wildcards.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/script/transcript.h"

namespace {

using script_kit::Expand;
using script_kit::FormMatches;
using script_kit::Vocabulary;

using Forms = std::vector<std::string>;

// The same word expands differently by vocabulary. Story gives the bare motion, Frame puts a wait
// before it and a return to motion 0 after it, and Talk takes no actor letter because it always
// addresses T.
TEST(Transcript, GestureIsThreeThingsOneForEachVocabulary) {
  EXPECT_EQ(Expand(Vocabulary::Story, "gesture a 6"), Forms({"TActorMotionCommand(a,6,1,0)"}));
  // The trailing 1 of the idiom becomes the last argument of the motion command; the Story form
  // above, written without it, gets 0.
  EXPECT_EQ(Expand(Vocabulary::Frame, "gesture A 9 1"),
            Forms({"TWaitCommand(3,0)", "TActorMotionCommand(A,9,1,1)", "TActorSetMotionCommand(A,0,1)"}));
  // "and back" adds the return to motion 0 between the motion and the closing wait; the plain form
  // below keeps both waits without it.
  EXPECT_EQ(Expand(Vocabulary::Talk, "gesture 11 and back"),
            Forms({"TWaitCommand(3,0)", "TActorMotionCommand(T,11,1,0)", "TActorSetMotionCommand(T,0,1)",
                   "TWaitCommand(3,0)"}));
  EXPECT_EQ(Expand(Vocabulary::Talk, "gesture 11"),
            Forms({"TWaitCommand(3,0)", "TActorMotionCommand(T,11,1,0)", "TWaitCommand(3,0)"}));
}

TEST(Transcript, BlocksShortFormsAndCommentsExpand) {
  EXPECT_EQ(Expand(Vocabulary::Frame, "plate change \"カル\""),
            Forms({"TMessageWindowFadeCommand(2,0)", "TWaitCommand(2,20)", "TSpeakerNameCommand(\"カル\")",
                   "TMessageWindowFadeCommand(0,1)"}));
  // M, S and F are short for the three commands below. A semicolon and a line break both separate
  // entries, spaces after commas are dropped, and a // comment ends with its line.
  EXPECT_EQ(Expand(Vocabulary::Story, "M(a, 6, 1, 0); S(a,0,1) // the gesture\nF(2,0)"),
            Forms({"TActorMotionCommand(a,6,1,0)", "TActorSetMotionCommand(a,0,1)", "TMessageWindowFadeCommand(2,0)"}));
  // The count 2 becomes two message commands whose text is the wildcard ~, since the idiom gives a
  // number of lines and not their words.
  EXPECT_EQ(Expand(Vocabulary::Story, "page \"カル\" 2 break"),
            Forms({"TSpeakerNameCommand(\"カル\")", "TMessageWindowFadeCommand(0,1)", "TWaitCommand(3,0)",
                   "TMessageCommand(~,1)", "TMessageCommand(~,1)", "TWaitButtonCommand()", "TClearMessageCommand()",
                   "TMessageWindowFadeCommand(2,0)", "TWaitCommand(2,20)"}));
  EXPECT_EQ(Expand(Vocabulary::Talk, "hold 20; wait for 2 #0; scene change \"id_00.bmap\" 1 1"),
            Forms({"TWaitCommand(4,20)", "TWaitForCommand(2,#0)", "TChangeSceneCommand(3,\"\",0)",
                   "TChangeSceneCommand(1,\"id_00.bmap\",1)"}));
  // Values that the idiom doesn't state come out as wildcards: the three coordinates of the turn
  // and the serial of the command waited for. The figure's number 50008 appears in the motion
  // command alone.
  EXPECT_EQ(Expand(Vocabulary::Talk, "talk opening 50008 \"P\" turn motion 5 wait-for"),
            Forms({"TSetMotionCommand(0,0,1)", "TTurnToPointCommand(0,*,*,*)", "TPlayMotionCommand(50008,5,1,0)",
                   "TWaitCommand(3,0)", "TActorSlideCommand(H,1)", "TActorSlideCommand(T,1)",
                   "TSpeakerNameCommand(\"P\")", "TMessageWindowFadeCommand(0,1)", "TWaitForCommand(2,#*)"}));
  // A misspelt idiom throws instead of expanding to an empty list, which would make a transcript
  // shorter without notice.
  EXPECT_THROW(Expand(Vocabulary::Talk, "no such idiom"), std::invalid_argument);
  EXPECT_THROW(Expand(Vocabulary::Frame, "page 5"), std::invalid_argument) << "a page holds four lines";
}

// The logged form comes first and the pattern second. A ~ stands for a text, * for an argument and
// #* for a serial; what surrounds them must still match.
TEST(Transcript, WildcardsMatchParaphrasedTextsAnyArgumentAndAnySerial) {
  EXPECT_TRUE(FormMatches("TMessageCommand(\"あ\",1)", "TMessageCommand(~,1)"));
  EXPECT_FALSE(FormMatches("TMessageCommand(\"あ\",0)", "TMessageCommand(~,1)")) << "the line flag counts";
  EXPECT_FALSE(FormMatches("TMessageCommand(\"あ\",1)", "TMessageCommand(\"い\",1)")) << "exact texts byte for byte";
  EXPECT_TRUE(FormMatches("TTurnToPointCommand(0,1.5,0,-2)", "TTurnToPointCommand(0,*,*,*)"));
  EXPECT_TRUE(FormMatches("TWaitForCommand(4,#7)", "TWaitForCommand(4,#*)"));
  EXPECT_FALSE(FormMatches("TWaitForCommand(4,#7)", "TWaitForCommand(4,#6)"));
  // Arguments have to be split with the quotes in mind. Cutting at each comma would make three
  // arguments of this form against the pattern's two.
  EXPECT_TRUE(FormMatches("TMessageCommand(\"a,b\",1)", "TMessageCommand(~,1)")) << "commas inside texts";
}

}  // namespace
