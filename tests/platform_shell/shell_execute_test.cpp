// ShellExecuteA: what reaches the desktop, and the opener started with its
// one argument (a fake opener writes down what it was given).
#include <shellapi.h>

#include <fstream>

#include "shell_fixture.h"
#include "support/wait.h"

namespace {

using namespace shell_test;

// ShellExecuteA answers with a number dressed as an HINSTANCE: above 32 means success, and the
// SE_ERR codes lie at or below that.
INT_PTR Answer(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result); }

TEST(ShellExecuteTest, TheScriptedDesktopRecordsWithoutStarting) {
  DesktopScope desktop;
  EXPECT_GT(Answer(ShellExecuteA(nullptr, nullptr, "https://example.invalid/案内", nullptr, nullptr, SW_SHOWNORMAL)),
            32);
  EXPECT_GT(Answer(ShellExecuteA(nullptr, "open", "readme.txt", "-x", "\\docs", SW_SHOWNORMAL)), 32);
  // A verb other than opening and a null file are both refused, each with its own code. Neither is
  // recorded, which is why four calls leave two entries in Opened().
  EXPECT_EQ(Answer(ShellExecuteA(nullptr, "print", "readme.txt", nullptr, nullptr, SW_SHOWNORMAL)), SE_ERR_NOASSOC);
  EXPECT_EQ(Answer(ShellExecuteA(nullptr, nullptr, nullptr, nullptr, nullptr, SW_SHOWNORMAL)), SE_ERR_FNF);
  const auto opened = desktop->Opened();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].file, "https://example.invalid/案内");
  EXPECT_EQ(opened[0].show, SW_SHOWNORMAL);
  EXPECT_EQ(opened[1].verb, "open");
  EXPECT_EQ(opened[1].parameters, "-x");
  EXPECT_EQ(opened[1].directory, "\\docs");
  // The null verb, parameters and directory show up as empty quoted fields. The transcript is
  // UTF-8, so the expected text goes through Line().
  EXPECT_EQ(desktop->Transcript()[0],
            Line("open \"https://example.invalid/案内\" verb \"\" parameters \"\" directory \"\""));
}

// Runs ShellExecuteA against a desktop that really starts programs, with a shell script as the
// opener. dir_ is declared before desktop_, so the folder exists before the desktop is put in
// place and is removed after it is taken out; the constructor body, which needs both, runs last.
class OpenerTest : public ::testing::Test {
 protected:
  OpenerTest() : desktop_(MakeStarting()) {
    // The script writes one argument per line to a temporary name and then renames it. Arguments()
    // waits only for the final name to exist, so without the rename it could read a half-written
    // list.
    dir_.WriteFile("opener.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out.tmp\"\n"
                                "mv \"$0.out.tmp\" \"$0.out\"\n");
    std::filesystem::permissions(dir_.Path() / "opener.sh", std::filesystem::perms::owner_all);
    platform::SetOpenerProgram((dir_.Path() / "opener.sh").string());
  }
  ~OpenerTest() override { platform::SetOpenerProgram(""); }

  static std::shared_ptr<platform::Desktop> MakeStarting() {
    platform::ScriptedDesktop::Options options;
    // The default desktop of the first test only records; this option is what makes the opener
    // run.
    options.startPrograms = true;
    return platform::ScriptedDesktop::Make(options);
  }
  // The opener's arguments, once it has run (it runs in the background).
  std::vector<std::string> Arguments() {
    // The script derives its output name from $0, and it is started by its full path, so the file
    // lands beside it in dir_.
    const auto out = dir_.Path() / "opener.sh.out";
    if (!vorn_test::WaitUntil([&] { return std::filesystem::exists(out); }))
      vorn_test::KeepWaitEvidence("opener_never_ran");
    std::vector<std::string> lines;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Removed so that a second call in the same test waits for the next run instead of reading the
    // previous result.
    std::filesystem::remove(out);
    return lines;
  }

  vorn_test::TempDir dir_;
  DesktopScope desktop_;
};

TEST_F(OpenerTest, AnAddressIsHandedOverAsOneArgument) {
  // A shell would split this at the space and the semicolon and run the part in $(). Getting the
  // identical text back as a single argument shows that no shell parsed it.
  const char* address = "https://example.invalid/a b;$(touch x)";
  EXPECT_EQ(Answer(ShellExecuteA(nullptr, nullptr, address, nullptr, nullptr, SW_SHOWNORMAL)), 42);
  EXPECT_EQ(Arguments(), std::vector<std::string>{address});
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "x"));
}

TEST_F(OpenerTest, PathsBecomeNativeAndMustExist) {
  dir_.WriteFile("docs/guide.html", "<p>");
  dir_.WriteFile("docs/-dash.html", "<p>");
  // The calls get a path in Windows form, while the opener is expected to receive the native one.
  const std::string folder = Windows((dir_.Path() / "docs").string());
  EXPECT_EQ(Answer(ShellExecuteA(nullptr, "open", (folder + "\\guide.html").c_str(), nullptr, nullptr, 1)), 42);
  EXPECT_EQ(Arguments(), std::vector<std::string>{(dir_.Path() / "docs/guide.html").string()});
  // A relative name is resolved against the directory argument, giving the same native path as the
  // full name did.
  EXPECT_EQ(Answer(ShellExecuteA(nullptr, nullptr, "guide.html", nullptr, folder.c_str(), 1)), 42);
  EXPECT_EQ(Arguments(), std::vector<std::string>{(dir_.Path() / "docs/guide.html").string()});
  EXPECT_EQ(Answer(ShellExecuteA(nullptr, nullptr, "missing.html", nullptr, folder.c_str(), 1)), SE_ERR_FNF);

  // A relative name that reads like an option stays a path.
  char previous[MAX_PATH];
  GetCurrentDirectoryA(sizeof previous, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
  // The current directory belongs to the whole process. The answer is kept and the old directory
  // restored before anything is checked, because a failing ASSERT would leave the test early.
  const INT_PTR answer = Answer(ShellExecuteA(nullptr, nullptr, "-dash.html", nullptr, nullptr, 1));
  SetCurrentDirectoryA(previous);
  EXPECT_EQ(answer, 42);
  const auto arguments = Arguments();
  ASSERT_EQ(arguments.size(), 1u);
  // Programs commonly read a leading dash as an option. The exact form is left open: a full path
  // or one starting with "./" would both pass.
  EXPECT_NE(arguments[0][0], '-') << arguments[0];
}

TEST_F(OpenerTest, AMissingOpenerIsNoAssociation) {
  // Replaces the script set by the fixture. The failure to start must be known by the time the
  // call answers, although a working opener runs in the background.
  platform::SetOpenerProgram((dir_.Path() / "no-opener").string());
  EXPECT_EQ(Answer(ShellExecuteA(nullptr, nullptr, "https://example.invalid/", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
}

}  // namespace
