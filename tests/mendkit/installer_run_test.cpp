// Runs of the built installer against a fake installed game, the scripted
// desktop playing the user from the environment.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <platform/paths.h>
#include <windows.h>

#include "formats/mendkit_archive_writer.h"
#include "support/temp_dir.h"
#include "support/wait.h"

namespace fs = std::filesystem;

namespace {

// Views the bytes of a u8 literal as plain char without converting them, so they compare directly
// with what was read from a file.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Reads the whole file unchanged. A file that cannot be opened gives "", so a search for a text
// that must be absent also succeeds when nothing was written.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets a temporary folder holding a fake game, the installer and the two output files.
// SetUp fills the writer but does not pack, so a test can add entries of its own first; Pack has
// to come before Run.
class InstallerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(game() / "main");
    for (const char* name : {"tolvek.exe", "setting.exe"}) {
      std::ofstream(game() / name) << "#!/bin/sh\necho \"$0\" > \"$(dirname \"$0\")/" << name << ".ran\"\n";
      fs::permissions(game() / name, fs::perms::owner_all, fs::perm_options::replace);
    }
    writer.AddFolder("main\\");
    writer.AddFolder("help\\pages\\");
    writer.AddFile("main\\tk00.exe", vorn_tools::ToBytes("the game program"));
    writer.AddFile("help\\pages\\index.html", vorn_tools::ToBytes("<p>help</p>"));
  }

  fs::path game() const { return dir.Path() / "game"; }
  fs::path installer() const { return dir.Path() / "installer" / "mendkit"; }

  // Writes the stub followed by the writer's present content. Entries added afterwards reach the
  // installer only through another Pack.
  void Pack() {
    fs::create_directories(installer().parent_path());
    vorn_tools::AppendMendkitArchive(MENDKIT_STUB, installer(), writer.Body());
  }

  // Runs the installer with the answers; answers its exit status.
  int Run(const std::string& answers) {
    // The answers are separated by semicolons, so they stand in single quotes to keep the shell
    // from splitting the command there. Neither the answers nor the paths may hold a single quote
    // themselves.
    const std::string command = "env VORN_WINDOW_BACKEND=headless VORN_DIALOG_BACKEND=scripted VORN_MESSAGEBOX=log"
                                " MENDKIT_GUIDE_URL=https://guide.example/page"
                                " VORN_DIALOG_ANSWERS='" + answers + "' VORN_DIALOG_TRANSCRIPT='" +
                                (dir.Path() / "transcript.txt").string() + "' '" + installer().string() + "' 2>'" +
                                (dir.Path() / "stderr.txt").string() + "'";
    return vorn_test::RunShell(command, "installer_run_no_end", dir.Path() / "stderr.txt")
        .Code();
  }
  std::string Transcript() const { return ReadText(dir.Path() / "transcript.txt"); }
  std::string Stderr() const { return ReadText(dir.Path() / "stderr.txt"); }
  std::string GameAnswer() const { return "folder:" + game().string(); }

  vorn_test::TempDir dir;
  vorn_tools::MendkitArchiveWriter writer;
};

TEST_F(InstallerRun, DamagedTrailerShowsTheFailureAndNoDialog) {
  Pack();
  // Another magic in the trailer.
  {
    // Opening for both reading and writing keeps the content; writing alone would empty the file.
    // One byte, eight before the end, is overwritten and the length stays the same.
    std::fstream f(installer(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(-8, std::ios::end);
    f.put('X');
  }
  // The exit status is 0 for failures too, here and in the tests below, so the outcome has to be
  // read from the transcript, stderr and the game's files.
  EXPECT_EQ(Run("press:1000"), 0);
  EXPECT_EQ(Transcript().find("dialog 102 open"), std::string::npos);
  EXPECT_NE(Stderr().find(Utf8(u8"アプリケーションの初期化に失敗しました。")), std::string::npos) << Stderr();
}

TEST_F(InstallerRun, StubWithoutArchiveShowsTheFailure) {
  fs::create_directories(installer().parent_path());
  // The bare stub is copied without anything appended, so there is no archive at its end to be
  // found.
  fs::copy_file(MENDKIT_STUB, installer());
  EXPECT_EQ(Run("press:1000"), 0);
  EXPECT_EQ(Transcript().find("dialog 102 open"), std::string::npos);
  EXPECT_NE(Stderr().find(Utf8(u8"アプリケーションの初期化に失敗しました。")), std::string::npos) << Stderr();
}

TEST_F(InstallerRun, ClosingOrCancellingInstallsNothing) {
  Pack();
  // The first script closes the dialog at once; the second presses the install button and then
  // cancels the folder browser. Both runs share one game folder, which must still be untouched
  // after the second.
  for (const char* answers : {"close", "press:1000;cancel"}) {
    SCOPED_TRACE(answers);
    EXPECT_EQ(Run(answers), 0);
    EXPECT_FALSE(fs::exists(game() / "main" / "tk00.exe"));
    EXPECT_EQ(Transcript().find("box "), std::string::npos) << Transcript();
  }
}

TEST_F(InstallerRun, GuidePageOpensTheSetAddress) {
  Pack();
  // Button 1001 opens the download site. Run sets the address through MENDKIT_GUIDE_URL, so the
  // expected line does not depend on a built-in one.
  EXPECT_EQ(Run("press:1001"), 0);
  EXPECT_NE(Transcript().find("open \"https://guide.example/page\""), std::string::npos) << Transcript();
  // The guide button must not lead on to the folder browser, which belongs to the install button.
  EXPECT_EQ(Transcript().find("browser open"), std::string::npos);
}

TEST_F(InstallerRun, InstallsAndStartsTheGame) {
  Pack();
  // The three answers follow the order of the run: the install button, the game folder, then yes
  // to the question whether to start the game.
  EXPECT_EQ(Run("press:1000;" + GameAnswer() + ";box:yes"), 0);
  EXPECT_EQ(ReadText(game() / "main" / "tk00.exe"), "the game program");
  EXPECT_EQ(ReadText(game() / "help" / "pages" / "index.html"), "<p>help</p>");
  // The start program runs in the background: the installer does not wait.
  EXPECT_TRUE(vorn_test::WaitUntil([&] { return fs::exists(game() / "tolvek.exe.ran"); }));
  EXPECT_NE(Transcript().find(Utf8(u8"全ての作業が正常に終了しました。")), std::string::npos) << Transcript();
}

TEST_F(InstallerRun, NoToTheSuccessQuestionStartsNothing) {
  Pack();
  EXPECT_EQ(Run("press:1000;" + GameAnswer() + ";box:no"), 0);
  EXPECT_EQ(ReadText(game() / "main" / "tk00.exe"), "the game program");
  // The start program runs in the background, so a wrong start could leave its mark after the
  // installer has ended. The pause gives it time to show.
  usleep(200000);
  EXPECT_FALSE(fs::exists(game() / "tolvek.exe.ran"));
}

TEST_F(InstallerRun, ReadOnlyFileRefusedStopsWithItsName) {
  Pack();
  std::ofstream(game() / "main" / "tk00.exe") << "old game";
  // Taking away the owner's write bit is what makes the file read-only to the installer. The old
  // content is written first, while that is still possible.
  fs::permissions(game() / "main" / "tk00.exe", fs::perms::owner_write, fs::perm_options::remove);
  // Here the box answered is the read-only question, not the success question: the refusal ends
  // the run before that one is reached.
  EXPECT_EQ(Run("press:1000;" + GameAnswer() + ";box:no"), 0);
  EXPECT_EQ(ReadText(game() / "main" / "tk00.exe"), "old game");
  const std::string transcript = Transcript();
  EXPECT_NE(transcript.find(Utf8(u8"コピー先ファイルに読取専用ファイルを検出しました。")), std::string::npos) << transcript;
  EXPECT_NE(transcript.find(Utf8(u8"次の読取専用ファイルの取り扱い時に中断が選択されました。")), std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("game\\main\\tk00.exe"), std::string::npos) << transcript;
  EXPECT_FALSE(fs::exists(game() / "tolvek.exe.ran"));
}

// The questions and the refusal name the game's files as the Linux desktop
// writes paths; the program's own texts keep the Windows form.
TEST_F(InstallerRun, ReadOnlyQuestionsShowTheNativePaths) {
  Pack();
  std::ofstream(game() / "main" / "tk00.exe") << "old game";
  fs::permissions(game() / "main" / "tk00.exe", fs::perms::owner_write, fs::perm_options::remove);
  // The folder comes last, because no file could be created in it without its write bit. It adds a
  // question of its own before the one for the file.
  fs::permissions(game() / "main", fs::perms::owner_write, fs::perm_options::remove);
  // Yes lets the folder be written to, no refuses the file, so one run shows both questions and
  // the stop message.
  EXPECT_EQ(Run("press:1000;" + GameAnswer() + ";box:yes;box:no"), 0);
  EXPECT_EQ(ReadText(game() / "main" / "tk00.exe"), "old game");
  const std::string transcript = Transcript();
  const std::string native = game().string();
  // The transcript writes a line break as the four characters \r\n, hence the doubled backslashes.
  // Style 0x40024 is MB_TOPMOST (0x40000), MB_ICONQUESTION (0x20) and MB_YESNO (0x4); 0x40010 has
  // MB_ICONERROR (0x10) and a single OK button instead.
  for (const std::string& shown :
       {Utf8(u8"shown \"コピー先フォルダ ") + native + Utf8(u8"/main/ は読取専用です。\\r\\n"),
        Utf8(u8"shown \"コピー先ファイルに読取専用ファイルを検出しました。\\r\\n読み取り専用属性を解除してコピーを続けますか？"
             u8"\\r\\n コピー先:") + native + "/main/tk00.exe\" style 0x40024",
        Utf8(u8"選択されました。\\r\\n コピー先:") + native + "/main/tk00.exe\" style 0x40010"})
    EXPECT_NE(transcript.find(shown), std::string::npos) << shown << "\n" << transcript;
  // The same path is also expected in its Windows form, in the text as the program passed it on
  // before the desktop's form was made.
  EXPECT_NE(transcript.find(Utf8(u8" コピー先:") + platform::WindowsPath(native) + "\\main\\tk00.exe\" shown"),
            std::string::npos)
      << transcript;
}

TEST_F(InstallerRun, DamagedEntryReportsTheExtractionFailure) {
  // AddPackedFile is given the bytes as if they were compressed already, so the entry is well
  // placed in the archive and fails only when it is unpacked. It must be added before Pack.
  writer.AddPackedFile("main\\broken.dat", vorn_tools::ToBytes("not a zlib stream"));
  Pack();
  EXPECT_EQ(Run("press:1000;" + GameAnswer()), 0);
  EXPECT_NE(Transcript().find(Utf8(u8"データの展開に失敗しました。")), std::string::npos) << Transcript();
}

// What the installer says, byte for byte: the dialog's buttons and text, the
// folder browser's title, the success question, and the failures of a run
// as the text failure frames them.
TEST_F(InstallerRun, TheInstallerSaysItsTextsExactly) {
  writer.AddPackedFile("main\\broken.dat", vorn_tools::ToBytes("not a zlib stream"));
  Pack();
  EXPECT_EQ(Run("press:1000;" + GameAnswer()), 0);
  // Kept now because the second run below uses the same transcript path.
  const std::string broken = Transcript();
  // A fresh writer drops the broken entry, and SetUp's entries with it, so the ones needed are
  // added again before packing over the first installer.
  writer = vorn_tools::MendkitArchiveWriter();
  writer.AddFolder("main\\");
  writer.AddFile("main\\tk00.exe", vorn_tools::ToBytes("the game program"));
  Pack();
  // A start program of the original platform, which cannot start here.
  std::ofstream(game() / "tolvek.exe", std::ios::binary) << "MZ";
  // The files install and the user says yes, but the two bytes "MZ" are no program that can start,
  // so one run shows both the success question and the start failure.
  EXPECT_EQ(Run("press:1000;" + GameAnswer() + ";box:yes"), 0);
  const std::string installed = Transcript();
  // Style 0x40044 is MB_TOPMOST (0x40000), MB_ICONINFORMATION (0x40) and MB_YESNO (0x4), and
  // answer 6 is IDYES. The lines are searched for one by one, so their order is not checked.
  const std::string lines[] = {
      Utf8(u8"dialog 102 caption \"Tolvek 修正パッチ\""),
      Utf8(u8"dialog 102 item 1000 \"修正データをインストールする\" enabled"),
      Utf8(u8"dialog 102 item 1001 \"基本パックダウンロードサイトを開く\" enabled"),
      Utf8(u8"dialog 102 item 1002 \"このアプリケーションは「Tolvek基本パック」に\\r\\n修正データをインストールする為のものです。"
           u8"\\r\\n「Tolvek基本パック」がインストールされていない場合は\\r\\n「Tolvek基本パック」を先にインストールしてください"
           u8"。\" enabled"),
      Utf8(u8"browser item title \"Tolvek 基本パックがインストールされているフォルダを選択してください。\" enabled"),
      Utf8(u8"box caption \"Tolvek 修正パッチ\" text \"全ての作業が正常に終了しました。\\r\\nゲームを起動しますか？\" style "
           u8"0x40044 answer 6"),
      Utf8(u8"box caption \"Tolvek 修正パッチ\" text \"次のエラーが発生した為作業を中断しました。\\r\\n\\r\\nゲームの実行に失敗しまし"
           u8"た。\" style 0x40010"),
  };
  for (const std::string& line : lines) EXPECT_NE(installed.find(line), std::string::npos) << line << "\n" << installed;
  const std::string failed = Utf8(
      u8"box caption \"Tolvek 修正パッチ\" text \"次のエラーが発生した為作業を中断しました。\\r\\n\\r\\nデータの展開に失敗しました。\"");
  EXPECT_NE(broken.find(failed), std::string::npos) << broken;
}

}  // namespace

TEST_F(InstallerRun, SecondCopyShowsNothingAndInstallsNothing) {
  Pack();
  // The first copy's hold: the mutex named after the installer's own path.
  std::string name = platform::WindowsPath(installer().string());
  // A backslash separates namespaces in the name of a Windows kernel object, so a path cannot
  // serve as it is: "\tmp\mendkit" becomes "?tmp?mendkit". The name must match the installer's own
  // exactly, or the run would not notice the hold.
  for (char& c : name)
    if (c == '\\') c = '?';
  // The test process plays the first copy: it holds the mutex while Run starts the installer as
  // another process.
  HANDLE firstCopy = CreateMutexA(nullptr, TRUE, name.c_str());
  ASSERT_NE(firstCopy, nullptr);
  EXPECT_EQ(Run("press:1000;" + GameAnswer() + ";box:yes"), 0);
  EXPECT_EQ(Transcript().find("dialog 102 open"), std::string::npos) << Transcript();
  EXPECT_EQ(Transcript().find("box "), std::string::npos) << Transcript();
  EXPECT_FALSE(fs::exists(game() / "main" / "tk00.exe"));
  // This gives up the only handle the test has, so the run below finds no first copy. It has to
  // come after the checks above.
  CloseHandle(firstCopy);

  // Once the first copy has ended, the installer runs again.
  EXPECT_EQ(Run("press:1000;" + GameAnswer() + ";box:no"), 0);
  EXPECT_EQ(ReadText(game() / "main" / "tk00.exe"), "the game program");
}
