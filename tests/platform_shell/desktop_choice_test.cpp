// Which desktop the environment chooses, and answers given as text.
#include <shellapi.h>

#include "shell_fixture.h"

#include <fstream>

namespace {

using namespace shell_test;

// The variables must be set before the desktop is made, since its kind, its queued answers and its
// transcript file come from them.
TEST(DesktopChoiceTest, TheEnvironmentChoosesTheScriptedDesktopWithItsAnswersAndTranscriptFile) {
  vorn_test::TempDir dir;
  const std::string transcript = (dir.Path() / "transcript.txt").string();
  EnvScope backend("VORN_DIALOG_BACKEND", "scripted");
  EnvScope answers("VORN_DIALOG_ANSWERS", "press:1000; box:no; folder:" + dir.Path().string() + "; cancel");
  EnvScope file("VORN_DIALOG_TRANSCRIPT", transcript);
  auto desktop = platform::MakeDefaultDesktop();
  ASSERT_EQ(desktop->Name(), "scripted");
  auto& scripted = static_cast<platform::ScriptedDesktop&>(*desktop);
  EXPECT_EQ(scripted.PendingAnswers(), 4u);
  ASSERT_NE(desktop->MessageBoxes(), nullptr);
  // The box gets "box:no" although "press:1000" stands ahead of it in the text.
  EXPECT_EQ(desktop->MessageBoxes()->Show(nullptr, "本文", "題", MB_YESNO), IDNO);
  // Read while the desktop still exists, so the entry must have reached the file by the time the
  // box is answered.
  std::ifstream in(transcript);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, Line("box caption \"題\" text \"本文\" style 0x4 answer 7"));
}

// The log desktop offers no message boxes of its own and refuses to open a link.
TEST(DesktopChoiceTest, WithoutADisplayTheLogDesktopServes) {
  EnvScope backend("VORN_DIALOG_BACKEND", "log");
  auto desktop = platform::MakeDefaultDesktop();
  EXPECT_EQ(desktop->Name(), "log");
  EXPECT_EQ(desktop->MessageBoxes(), nullptr) << "message boxes stay with the user layer";
  platform::ShellOpenRequest request;
  request.file = "https://example.invalid/";
  EXPECT_EQ(desktop->Open(request), SE_ERR_NOASSOC) << "nothing is started without a desktop";
}

// A script is taken whole or not at all: "close;jump" queues nothing although "close" alone is
// valid. An empty value is accepted after "select:" but not after "press:", and a box answer may
// be a number or a name.
TEST(DesktopChoiceTest, AnswerTexts) {
  struct Case {
    const char* script;
    bool ok;
    size_t queued;
  };
  for (const Case& c : {Case{"", true, 0}, Case{"press:1;close;select:;cancel;box:6;box:retry", true, 6},
                        Case{"press:", false, 0}, Case{"press:x", false, 0}, Case{"box:maybe", false, 0},
                        Case{"close;jump", false, 0}, Case{"folder", false, 0}}) {
    SCOPED_TRACE(c.script);
    auto desktop = platform::ScriptedDesktop::Make();
    EXPECT_EQ(desktop->QueueAnswers(c.script), c.ok);
    EXPECT_EQ(desktop->PendingAnswers(), c.queued);
  }
}

TEST(DesktopChoiceTest, SetDesktopPutsBoxesBackWhenReplaced) {
  auto scripted = platform::ScriptedDesktop::Make();
  scripted->AnswerBox(IDCANCEL);
  // The desktop is shared by the whole process, so the previous one is kept and put back at the
  // end.
  auto previous = platform::SetDesktop(scripted);
  EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_OKCANCEL), IDCANCEL);
  platform::SetDesktop(platform::MakeLogDesktop());
  EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_OKCANCEL), IDOK) << "the user layer's log backend again";
  // Still one entry: the second box did not reach the replaced desktop.
  EXPECT_EQ(scripted->Transcript().size(), 1u);
  platform::SetDesktop(previous);
}

}  // namespace
