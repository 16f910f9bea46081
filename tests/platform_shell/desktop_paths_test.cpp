// The texts of message boxes as the desktops show them: the Windows paths a
// message names in their native form, every other character as written.
#include "shell_fixture.h"

namespace {

using namespace shell_test;

// Replaces every "{g}" with `game`.
std::string Fill(std::string text, const std::string& game) {
  for (size_t at; (at = text.find("{g}")) != std::string::npos;) text.replace(at, 3, game);
  return text;
}

TEST(DesktopPathsTest, PathsAreShownNativeAndOtherTextAsWritten) {
  vorn_test::TempDir dir;
  MakeGame(dir, "game");
  std::filesystem::create_directories(dir.Path() / "my games" / "tolvek" / "main");
  std::filesystem::create_directories(dir.Path() / "game" / platform::Utf8FromCp932("ソフト"));
  const std::string native = (dir.Path() / "game").string();
  const std::string windows = Windows(native);  // "\tmp\...\game"
  // The first folder of the temporary folder ("tmp"), right after a
  // double-byte character whose second byte is the code page's backslash.
  const std::string top = Windows((++dir.Path().begin())->string());
  ASSERT_FALSE(top.empty());

  struct Case {
    std::string text;   // as the program writes it; {g}: the game folder's Windows path
    std::string shown;  // {g}: the game folder's native path
  };
  const Case cases[] = {
      {"コピー先ファイルに読取専用ファイルを検出しました。\r\n読み取り専用属性を解除してコピーを続けますか？\r\n コピー先:"
       "{g}\\main\\tk00.exe",
       "コピー先ファイルに読取専用ファイルを検出しました。\r\n読み取り専用属性を解除してコピーを続けますか？\r\n コピー先:"
       "{g}/main/tk00.exe"},
      {"コピー先フォルダ {g}\\main\\ は読取専用です。\r\n読み取り専用属性を解除してコピーを続けますか？",
       "コピー先フォルダ {g}/main/ は読取専用です。\r\n読み取り専用属性を解除してコピーを続けますか？"},
      // A folder not made yet: its parent is there.
      {"コピー先フォルダ {g}\\main\\cr\\vo\\ の作成に失敗しました。", "コピー先フォルダ {g}/main/cr/vo/ の作成に失敗しました。"},
      // The drive form stands for the root.
      {"コピー先:C:{g}\\main\\tk00.exe", "コピー先:{g}/main/tk00.exe"},
      {"コピー先:c:{g}/main/tk00.exe", "コピー先:{g}/main/tk00.exe"},
      // Letter case as the folder is written on disk.
      {"コピー先フォルダ {g}\\MAIN\\ は読取専用です。", "コピー先フォルダ {g}/main/ は読取専用です。"},
      // A double-byte name whose second byte is 0x5C stays whole.
      {"コピー先:{g}\\ソフト\\表示.dat", "コピー先:{g}/ソフト/表示.dat"},
      // Two paths in one text.
      {"{g}\\a.txt を {g}\\main\\b.txt へ", "{g}/a.txt を {g}/main/b.txt へ"},
      // Texts without paths, and backslashes that are no paths.
      {"全ての作業が正常に終了しました。\r\nゲームを起動しますか？", "全ての作業が正常に終了しました。\r\nゲームを起動しますか？"},
      {"a\\b 50\\100 x.\\y", "a\\b 50\\100 x.\\y"},
      {"改行は \\n で \\\\server\\share と \\ だけ", "改行は \\n で \\\\server\\share と \\ だけ"},
      {"表" + top, "表" + top},
      {"ソ\\ ソ\\", "ソ\\ ソ\\"},
      {"AB:\\x", "AB:\\x"},
      {"", ""},
  };
  const std::string nativeGame = platform::Cp932FromUtf8(native);
  for (const Case& c : cases) {
    const std::string text = Fill(c.text, windows);
    SCOPED_TRACE(Line(text));
    EXPECT_EQ(Line(platform::DesktopFormOfMessage(text)), Line(Fill(c.shown, nativeGame)));
  }
}

TEST(DesktopPathsTest, APathWithSpacesRunsAsFarAsItNamesWhatExists) {
  vorn_test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "my games" / "tolvek" / "main");
  const std::string base = Windows(dir.Path().string());
  const std::string nativeBase = platform::Cp932FromUtf8(dir.Path().string());
  struct Case {
    std::string text, shown;  // after the base folder
  };
  const Case cases[] = {
      {"\\my games\\tolvek\\main\\ は読取専用です。", "/my games/tolvek/main/ は読取専用です。"},
      {"\\my games\\tolvek\\new\\ の作成に失敗しました。", "/my games/tolvek/new/ の作成に失敗しました。"},
      {"\\my\\x y\\z", "/my/x y\\z"},  // nothing of it exists: the path ends at the space
  };
  for (const Case& c : cases) {
    const std::string text = "フォルダ " + base + c.text;
    SCOPED_TRACE(Line(text));
    EXPECT_EQ(Line(platform::DesktopFormOfMessage(text)), Line("フォルダ " + nativeBase + c.shown));
  }
}

TEST(DesktopPathsTest, TheCallersLastErrorIsKept) {
  SetLastError(ERROR_ACCESS_DENIED);
  platform::DesktopFormOfMessage("\\no such folder\\x y z C:\\missing\\file");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
