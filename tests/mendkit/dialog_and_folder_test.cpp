// The install dialog's choices and the game folder check, with the scripted
// desktop playing the user.
#include <gtest/gtest.h>

#include <platform/desktop.h>
#include <platform/paths.h>
#include <platform/user_testing.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FolderBrowser.h"
#include "InstallDialog.h"
#include "support/temp_dir.h"

using mendkit::CGameFolderBrowser;
using mendkit::CInstallDialog;

namespace {

// Puts a scripted desktop in place for as long as the object lives and gives the previous one back
// at the end, so that one test's script cannot reach the next. Tests queue the user's actions
// through it and read the transcript from it afterwards.
class ScriptedDesktopScope {
 public:
  ScriptedDesktopScope() : desktop_(platform::ScriptedDesktop::Make()) {
    platform::testing::SelectWindowBackend("headless");
    previous_ = platform::SetDesktop(desktop_);
  }
  ~ScriptedDesktopScope() { platform::SetDesktop(previous_); }
  platform::ScriptedDesktop& operator*() const { return *desktop_; }
  platform::ScriptedDesktop* operator->() const { return desktop_.get(); }

 private:
  std::shared_ptr<platform::ScriptedDesktop> desktop_;
  std::shared_ptr<platform::Desktop> previous_;
};

// Transcript lines are UTF-8.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Compares whole lines, so an expected line has to hold everything up to its last character.
bool HasLine(const std::vector<std::string>& transcript, const std::string& line) {
  return std::find(transcript.begin(), transcript.end(), line) != transcript.end();
}

TEST(InstallDialog, ChoiceFollowsHowTheDialogEnded) {
  const std::vector<std::pair<const char*, std::function<void(platform::ScriptedDesktop&)>>> actions = {
      {"install button", [](platform::ScriptedDesktop& d) { d.PressButton(1000); }},
      {"guide page button", [](platform::ScriptedDesktop& d) { d.PressButton(1001); }},
      {"title bar close", [](platform::ScriptedDesktop& d) { d.CloseDialog(); }},
  };
  // Matched to the actions above by position, so both lists need the same order and length.
  const int expected[] = {CInstallDialog::ChoiceInstall, CInstallDialog::ChoiceGuidePage, CInstallDialog::ChoiceClosed};
  for (size_t i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE(actions[i].first);
    ScriptedDesktopScope desktop;
    // The action is scripted before Run, because Run returns only after the dialog has ended.
    actions[i].second(*desktop);
    CInstallDialog dialog;
    EXPECT_EQ(dialog.GetHandle(), nullptr);  // no window before Run
    EXPECT_EQ(dialog.Run(1), 0);             // the quit code, not the choice
    EXPECT_EQ(dialog.GetExitCode(), expected[i]);
    const auto transcript = desktop->Transcript();
    EXPECT_TRUE(HasLine(transcript, Utf8(u8"dialog 102 caption \"Tolvek 修正パッチ\"")));
    EXPECT_TRUE(HasLine(transcript, "dialog 102 closed"));
  }
}

// A fake installed game and its near misses.
struct FolderCase {
  const char* what;
  std::vector<std::string> files;
  std::vector<std::string> folders;
  bool accepted;
};

// The root is made first, since a case may list no folders, and folders come before files so that
// a file could lie in one of them. An entry such as tolvek.exe can be listed as either, which is
// how a case gives it the wrong kind.
void Build(const std::filesystem::path& root, const FolderCase& c) {
  std::filesystem::create_directories(root);
  for (const auto& f : c.folders) std::filesystem::create_directories(root / f);
  for (const auto& f : c.files) std::ofstream(root / f) << "#!/bin/sh\n";
}

// Other tests take entries by index: 0 has to stay the accepted game and 1 a folder that is
// refused.
const std::vector<FolderCase>& FolderCases() {
  static const std::vector<FolderCase> cases = {
      {"installed game", {"tolvek.exe", "setting.exe"}, {"main"}, true},
      {"no start program", {"setting.exe"}, {"main"}, false},
      {"start program is a folder", {"setting.exe"}, {"main", "tolvek.exe"}, false},
      {"no configuration program", {"tolvek.exe"}, {"main"}, false},
      {"main is a file", {"tolvek.exe", "setting.exe", "main"}, {}, false},
      {"no main folder", {"tolvek.exe", "setting.exe"}, {}, false},
  };
  return cases;
}

TEST(GameFolderCheck, AcceptsOnlyAFolderHoldingTheGame) {
  for (const auto& c : FolderCases()) {
    SCOPED_TRACE(c.what);
    vorn_test::TempDir dir;
    Build(dir.Path() / "game", c);
    const std::string windows = platform::WindowsPath((dir.Path() / "game").string());
    // The answer must be the same with and without a separator at the end of the path.
    EXPECT_EQ(CGameFolderBrowser::CheckGameFolderPath(windows), c.accepted);
    EXPECT_EQ(CGameFolderBrowser::CheckGameFolderPath(windows + "\\"), c.accepted);
  }
  EXPECT_FALSE(CGameFolderBrowser::CheckGameFolderPath(""));
}

TEST(GameFolderCheck, FolderEndingInADoubleByteCharacterWithByte5CIsAccepted) {
  vorn_test::TempDir dir;
  const auto game = dir.Path() / u8"ソ";  // 83 5C in code page 932
  Build(game, FolderCases()[0]);
  const std::string windows = platform::WindowsPath(game.string());
  // Makes sure the path really ends in the byte 5C, without which the test would prove nothing.
  // Here that byte is the second half of a character; code that took it for a separator would add
  // none and look for a file named ソtolvek.exe beside the folder.
  ASSERT_EQ(windows.back(), '\x5C');
  EXPECT_TRUE(CGameFolderBrowser::CheckGameFolderPath(windows));
}

TEST(GameFolderBrowser, OkFollowsTheCheckAndTheChosenFolderEndsWithOneSeparator) {
  vorn_test::TempDir dir;
  Build(dir.Path() / "game", FolderCases()[0]);
  Build(dir.Path() / "other", FolderCases()[1]);
  const std::string game = platform::WindowsPath((dir.Path() / "game").string());
  const std::string other = platform::WindowsPath((dir.Path() / "other").string());
  ScriptedDesktopScope desktop;
  // The user first rests on the folder without a start program and then takes the game.
  desktop->SelectFolder(other);
  desktop->ChooseFolder(game);
  CGameFolderBrowser browser;
  EXPECT_EQ(browser.Browse(), game + "\\");
  const auto transcript = desktop->Transcript();
  // Joined into one text so that the positions found below show which line came first, and so that
  // a failure prints the whole run.
  std::string joined;
  for (const auto& line : transcript) joined += line + "\n";
  // OK opens disabled (the desktop is no game folder), stays so for the
  // other folder and comes on for the game.
  const auto offAt = joined.find("browser item ok \"OK\" disabled");
  const auto onAt = joined.find("browser enable ok on");
  ASSERT_NE(offAt, std::string::npos) << joined;
  ASSERT_NE(onAt, std::string::npos) << joined;
  // The button has to be listed as disabled before it is first switched on.
  EXPECT_LT(offAt, onAt);
  EXPECT_TRUE(HasLine(transcript, Utf8(u8"browser caption \"Tolvek 修正パッチ\""))) << joined;
}

TEST(GameFolderBrowser, CancelGivesNothing) {
  ScriptedDesktopScope desktop;
  desktop->CancelFolder();
  CGameFolderBrowser browser;
  EXPECT_EQ(browser.Browse(), "");
}

// A typed name the shell could not take: the browser asks, with its own
// words and caption, whether to go on choosing; yes keeps it open.
class ValidatingBrowser : public CGameFolderBrowser {
 public:
  using CGameFolderBrowser::OnValidateFailed;
};

TEST(GameFolderBrowser, AnInvalidTypedNameAsksInItsOwnWordsWhetherToGoOn) {
  ScriptedDesktopScope desktop;
  // The answers are used up in the order they are given, yes for the first call and no for the
  // second. A result of 1 keeps the browser open and 0 lets it close, as the shell expects from
  // this callback.
  desktop->AnswerBox(IDYES);
  desktop->AnswerBox(IDNO);
  ValidatingBrowser browser;
  EXPECT_EQ(browser.OnValidateFailed(nullptr, "abc"), 1);
  EXPECT_EQ(browser.OnValidateFailed(nullptr, "abc"), 0);
  const auto transcript = desktop->Transcript();
  std::string joined;
  for (const auto& line : transcript) joined += line + "\n";
  // The transcript writes line breaks as the visible characters \r\n, hence the doubled
  // backslashes. The text stops before the answer, which is added below as a number: 6 is IDYES
  // and 7 is IDNO.
  const std::string asked = Utf8(
      u8"box caption \"エラー\" text \"入力されたフォルダ名\\r\\nabc\\r\\nは無効なフォルダ名です。\\r\\nフォルダの選択を続行しますか"
      u8"？\" style 0x40044 answer ");
  EXPECT_TRUE(HasLine(transcript, asked + "6")) << joined;
  EXPECT_TRUE(HasLine(transcript, asked + "7")) << joined;
}

TEST(FolderBrowserText, WideTextAndEmptyPaths) {
  EXPECT_FALSE(mendkit::ToWideString(std::string()));
  EXPECT_EQ(mendkit::CFolderBrowser::PathToIDList(""), nullptr);
  const auto wide = mendkit::ToWideString("ab");
  // The conversion can give nothing, as it does for the empty string above, so this is checked
  // before the text is indexed.
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide.size(), 4u);  // "ab", the NUL and one more
  EXPECT_EQ(wide[0], L'a');
}

}  // namespace
