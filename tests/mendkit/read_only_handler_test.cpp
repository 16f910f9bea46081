// Read-only targets asked about one by one during the extraction.
#include <gtest/gtest.h>

#include <windows.h>

#include <platform/fault_injection.h>

#include <string>
#include <vector>

#include "ReadOnlyHandler.h"
#include "archive_fixture.h"
#include "support/scripted_message_boxes.h"

using mendkit::CReadOnlyHandler;
using mendkit_test::ArchiveFixture;
using mendkit_test::Text;
using vorn_tools::MendkitArchiveWriter;

namespace {

// Every question is compared with this whole value, so a missing topmost flag or another icon
// fails the test as well.
constexpr UINT QuestionStyle = MB_YESNO | MB_ICONQUESTION | MB_TOPMOST;

// The folder's path ends in a backslash and stands inside the sentence, while the file question
// puts its path on a line of its own.
std::string FolderQuestion(const std::string& path) {
  return "コピー先フォルダ " + path + " は読取専用です。\r\n読み取り専用属性を解除してコピーを続けますか？";
}
std::string FileQuestion(const std::string& path) {
  return "コピー先ファイルに読取専用ファイルを検出しました。\r\n読み取り専用属性を解除してコピーを続けますか？\r\n コピー先:" +
         path;
}

// A game whose main folder and two files in it are read-only.
struct ReadOnlyGame {
  ArchiveFixture fixture;
  std::string body;
  // The files are written before anything is made read-only. c.txt stays writable, to show that
  // such a file is replaced without a question.
  ReadOnlyGame() {
    fixture.Game().WriteFile("main/a.txt", "old a");
    fixture.Game().WriteFile("main/b.txt", "old b");
    fixture.Game().WriteFile("main/c.txt", "old c");
    for (const char* path : {"main/a.txt", "main/b.txt", "main"}) {
      ArchiveFixture::SetReadOnly(fixture.GamePath(path), true);
    }
  }
  // The order of the entries sets the order of the questions: folder, a, b. With c between them, a
  // no for b comes when a and c are already replaced.
  vornSDK::Common::CBasicFile& Stream() {
    MendkitArchiveWriter w;
    w.AddFolder("main\\");
    w.AddFile("main\\a.txt", Text("new a"));
    w.AddFile("main\\c.txt", Text("new c"));  // writable: no question
    w.AddFile("main\\b.txt", Text("new b"));
    return fixture.Open(w.Body());
  }
  // GameFolder() ends with a separator, so the name is appended directly.
  std::string Path(const std::string& name) const { return fixture.GameFolder() + name; }
  bool ReadOnly(const std::string& relative) const {
    const DWORD attributes = GetFileAttributesA(Path(relative).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set and would pass for read-only; the first test makes
    // a missing path answer false.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  }
};

struct Case {
  const char* what;
  std::vector<int> answers;
  std::vector<std::string> questions;  // the paths asked about, in order (folder first)
  std::string thrown;                  // "" when the extraction completes
  std::vector<std::pair<std::string, std::string>> contents;
};

TEST(ReadOnlyHandler, AsksForEachTargetAndStopsOnNo) {
  // Only lends its paths to the table below; nothing is extracted into it. Each case runs on a
  // game of its own, so the expected paths are moved over to that folder later.
  ReadOnlyGame probe;
  const std::string folder = probe.Path("main\\");
  const std::string a = probe.Path("main\\a.txt");
  const std::string b = probe.Path("main\\b.txt");
  const std::vector<Case> cases = {
      {"yes to all", {IDYES, IDYES, IDYES}, {folder, a, b}, "",
       {{"main/a.txt", "new a"}, {"main/b.txt", "new b"}, {"main/c.txt", "new c"}}},
      {"no for the folder", {IDNO}, {folder},
       "コピー先フォルダ " + folder + " の読取専用の取り扱い時に中断が選択されました。",
       {{"main/a.txt", "old a"}, {"main/c.txt", "old c"}}},
      {"no for the second file", {IDYES, IDYES, IDNO}, {folder, a, b},
       "次の読取専用ファイルの取り扱い時に中断が選択されました。\r\n コピー先:" + b,
       {{"main/a.txt", "new a"}, {"main/c.txt", "new c"}, {"main/b.txt", "old b"}}},
      {"a box that did not appear counts as no", {IDYES, 0}, {folder, a},
       "次の読取専用ファイルの取り扱い時に中断が選択されました。\r\n コピー先:" + a, {{"main/a.txt", "old a"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadOnlyGame game;
    vorn_test::ScriptedMessageBoxes boxes;
    for (int answer : c.answers) boxes->QueueAnswer(answer);
    CReadOnlyHandler handler;
    std::string thrown;
    try {
      EXPECT_TRUE(handler.ExtractArchive(game.Stream(), game.fixture.GameFolder()));
    } catch (const std::string& text) {
      // The handler reports a stop by throwing the text itself as a std::string. An empty `thrown`
      // therefore means that the extraction completed.
      thrown = text;
    }
    // The paths of this run's game folder.
    std::vector<std::string> expected;
    // "main\" has five characters, so the cut at folder.size() - 5 removes just the probe's game
    // folder: "<probe folder>main\a.txt" leaves "main\a.txt", which Path puts under this run's
    // folder.
    for (const auto& path : c.questions) expected.push_back(game.Path(path.substr(folder.size() - 5)));
    const auto shown = boxes->Boxes();
    // This has to stop the test on a difference, because the loop uses one index for both lists.
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      const bool isFolder = i == 0;
      EXPECT_EQ(shown[i].text, isFolder ? FolderQuestion(expected[i]) : FileQuestion(expected[i]));
      EXPECT_EQ(shown[i].caption, "Tolvek 修正パッチ");
      EXPECT_EQ(shown[i].style, QuestionStyle);
      EXPECT_EQ(shown[i].owner, nullptr);
    }
    std::string expectedThrown = c.thrown;
    if (!expectedThrown.empty()) {
      // Every text in the table that is not empty names a path under the probe's folder, so the
      // search finds it. A new case without one would make replace throw.
      const auto at = expectedThrown.find(probe.fixture.GameFolder());
      expectedThrown.replace(at, probe.fixture.GameFolder().size(), game.fixture.GameFolder());
    }
    EXPECT_EQ(thrown, expectedThrown);
    for (const auto& [path, text] : c.contents) EXPECT_EQ(game.fixture.Read(path), text) << path;
  }
}

TEST(ReadOnlyHandler, YesClearsEveryAttributeAndNoKeepsThem) {
  ReadOnlyGame game;
  // The hidden flag is added to show that a yes resets the file to FILE_ATTRIBUTE_NORMAL instead
  // of removing the read-only bit alone.
  SetFileAttributesA(game.Path("main\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  vorn_test::ScriptedMessageBoxes boxes;
  // Yes for the folder and a.txt, no for b.txt: the first two lose their attributes and keep them
  // lost although the run is then stopped.
  for (int answer : {IDYES, IDYES, IDNO}) boxes->QueueAnswer(answer);
  CReadOnlyHandler handler;
  EXPECT_THROW(handler.ExtractArchive(game.Stream(), game.fixture.GameFolder()), std::string);
  EXPECT_FALSE(game.ReadOnly("main\\"));
  EXPECT_EQ(GetFileAttributesA(game.Path("main\\a.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(game.ReadOnly("main\\b.txt"));
}

TEST(ReadOnlyHandler, ClearingThatFailsIsReportedByName) {
  ReadOnlyGame game;
  vorn_test::ScriptedMessageBoxes boxes;
  boxes->QueueAnswer(IDYES);
  // Set up after the game, whose constructor changes attributes itself. The folder is the first
  // target, so its clearing is the one that fails and one answer is enough.
  platform::ScopedFault fault(platform::Fault::SetAttributes);
  CReadOnlyHandler handler;
  try {
    handler.ExtractArchive(game.Stream(), game.fixture.GameFolder());
    // Reached only when the extraction returns normally, which would mean the failed clearing went
    // unreported.
    FAIL() << "no text thrown";
  } catch (const std::string& text) {
    EXPECT_EQ(text, "コピー先フォルダ " + game.Path("main\\") + " の読み取り専用属性の解除に失敗しました。");
  }
  EXPECT_TRUE(game.ReadOnly("main\\"));
}

}  // namespace
