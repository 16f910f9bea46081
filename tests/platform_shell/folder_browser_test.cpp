// The folder browser on the scripted desktop, driven by a callback that lets
// the user confirm only a folder holding the game (OK switched through
// GetDlgItem(IDOK) and EnableWindow), as the installer's browser does.
#include <platform/codepage.h>
#include <shlobj.h>

#include "shell_fixture.h"

namespace {

using namespace shell_test;

// Runs SHBrowseForFolderA over a temporary folder tree and checks that OK can be pressed only
// while the selected folder holds the game. A test queues selections on the desktop, calls Browse,
// then reads the returned path and the transcript. Browse passes a BrowseState through lParam to
// GameCallback, which runs during the call, tests the selection with HoldsGame and switches OK.
// Paths are code page 932 text with backslashes, where the second byte of a character can equal a
// backslash, so they must be scanned by character.
bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
  // as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Ends a Windows path with one separator, reading it character by character.
std::string WithSeparator(std::string path) {
  // A path ending in the bytes 0x83 0x5C gets a separator: the lead byte 0x83 clears the flag and
  // the loop skips the 0x5C. "C:\" leaves the flag set and is returned unchanged. An empty path
  // becomes "\".
  bool endsInSeparator = false;
  for (size_t i = 0; i < path.size(); ++i) {
    endsInSeparator = path[i] == '\\';
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(path[i]))) ++i;
  }
  if (!endsInSeparator) path += '\\';
  return path;
}

// Gives "" both for a null list and for an item without a file-system path, so callers need one
// check only.
std::string PathOf(LPCITEMIDLIST list) {
  char path[MAX_PATH];
  return list && SHGetPathFromIDListA(list, path) ? path : "";
}

bool HoldsGame(LPCITEMIDLIST list) {
  const std::string path = PathOf(list);
  // Must come before WithSeparator, which would turn "" into "\" and make the checks look in the
  // root folder.
  if (path.empty()) return false;
  const std::string folder = WithSeparator(path);
  return IsFile(folder + "tolvek.exe") && IsFile(folder + "setting.exe") && IsFolder(folder + "main");
}

// Shared by Browse and the callback. Browse owns the start list and frees it after the browser has
// closed; the callback only reads it. A null start means that no desktop folder was found.
struct BrowseState {
  LPITEMIDLIST start = nullptr;
  int initialized = 0;
  int changes = 0;
};

int CALLBACK GameCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  auto& state = *reinterpret_cast<BrowseState*>(data);
  if (message == BFFM_INITIALIZED) {
    ++state.initialized;
    SetWindowTextA(dialog, "テスト 修正パッチ");
    // FALSE says that lParam is an item id list; TRUE would announce a path string.
    if (state.start) SendMessageA(dialog, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(state.start));
    // Runs without a start folder too: HoldsGame answers false for null, so OK begins disabled.
    EnableWindow(GetDlgItem(dialog, IDOK), HoldsGame(state.start));
  } else if (message == BFFM_SELCHANGED) {
    ++state.changes;
    const auto* list = reinterpret_cast<LPCITEMIDLIST>(lParam);
    // The temporary string lives until the end of this statement, and SendMessageA returns only
    // once the message is handled, so the pointer stays valid long enough.
    SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(PathOf(list).c_str()));
    EnableWindow(GetDlgItem(dialog, IDOK), HoldsGame(list));
  }
  return 0;
}

struct BrowseResult {
  std::string path;  // "" for cancel
  std::string displayName;
  BrowseState state;
};

// As the installer browses: start at the desktop's folder, flags 5.
BrowseResult Browse(UINT flags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT) {
  BrowseResult result;
  IMalloc* allocator = nullptr;
  EXPECT_EQ(SHGetMalloc(&allocator), S_OK);
  LPITEMIDLIST desktop = nullptr;
  // When the desktop lookup fails, start stays null and the browser opens with no selection of its
  // own.
  if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop))) {
    const std::string path = PathOf(desktop);
    IShellFolder* folder = nullptr;
    EXPECT_EQ(SHGetDesktopFolder(&folder), S_OK);
    // ParseDisplayName takes a pointer to writable wide text, hence a local string that is not
    // const.
    std::u16string wide = platform::Utf16FromCp932(path);
    ULONG eaten = 0;
    EXPECT_EQ(folder->ParseDisplayName(nullptr, nullptr, wide.data(), &eaten, &result.state.start, nullptr), S_OK);
    folder->Release();
    allocator->Free(desktop);
  }
  // A marker value: after a cancel the buffer must still hold it, which shows that the browser
  // wrote no name.
  char displayName[MAX_PATH] = "unchanged";
  BROWSEINFOA info{};
  info.hwndOwner = GetDesktopWindow();
  info.pszDisplayName = displayName;
  info.lpszTitle = "ゲームのフォルダを選択してください。";
  info.ulFlags = flags;
  info.lpfn = GameCallback;
  info.lParam = reinterpret_cast<LPARAM>(&result.state);
  // Any value but 0 would do; the check after a confirmed choice expects the call to have set it
  // to 0.
  info.iImage = 7;
  // The returned list belongs to the caller and is freed through the shell's allocator; null means
  // cancel.
  if (LPITEMIDLIST chosen = SHBrowseForFolderA(&info)) {
    result.path = PathOf(chosen);
    result.displayName = displayName;
    EXPECT_EQ(info.iImage, 0);
    allocator->Free(chosen);
  } else {
    EXPECT_STREQ(displayName, "unchanged");
  }
  // Freed only now, because the callback reads it while the browser is open.
  if (result.state.start) allocator->Free(result.state.start);
  allocator->Release();
  return result;
}

class FolderBrowserTest : public ::testing::Test {
 protected:
  FolderBrowserTest() : desktopEnv_("XDG_DESKTOP_DIR", (dir_.Path() / "Desktop").string()) {
    std::filesystem::create_directories(dir_.Path() / "Desktop");
    std::filesystem::create_directories(dir_.Path() / "empty");
    MakeGame(dir_, "games/tk");
  }
  std::string Path(const std::string& relative) const { return Windows((dir_.Path() / relative).string()); }
  std::string Quoted(const std::string& relative) const {
    return "\"" + Path(relative) + "\"";
  }

  // The order matters: dir_ must exist before desktopEnv_ takes a path from it. Destruction runs
  // in reverse, so the desktop and the environment setting go before the folder.
  vorn_test::TempDir dir_;
  EnvScope desktopEnv_;
  DesktopScope desktop_;
};

TEST_F(FolderBrowserTest, OnlyAGameFolderCanBeConfirmed) {
  // The refused OK leaves the browser open, so the second queued folder is taken within the same
  // Browse call.
  desktop_->ChooseFolder(Path("empty"));     // OK stays disabled: refused
  desktop_->ChooseFolder(Path("games/tk"));  // accepted
  const BrowseResult result = Browse();
  EXPECT_EQ(result.path, Path("games/tk"));
  EXPECT_EQ(result.displayName, "tk");
  EXPECT_EQ(result.state.initialized, 1);
  const auto lines = desktop_->Transcript();
  for (const std::string& line : {
           std::string("browser open"),
           "browser show " + Quoted("Desktop"),
           std::string("browser caption \"テスト 修正パッチ\""),
           std::string("browser item title \"ゲームのフォルダを選択してください。\" enabled"),
           std::string("browser item ok \"OK\" disabled"),
           "browser text status " + Quoted("Desktop"),
           "browser select " + Quoted("empty"),
           std::string("browser press ok refused (disabled)"),
           "browser select " + Quoted("games/tk"),
           "browser text status " + Quoted("games/tk"),
           std::string("browser enable ok on"),
           std::string("browser press ok"),
           std::string("browser closed"),
       })
    EXPECT_TRUE(Contains(lines, line)) << line << "\n" << Joined(lines);
}

TEST_F(FolderBrowserTest, CancelAndNoAnswerGiveNothing) {
  desktop_->CancelFolder();
  EXPECT_EQ(Browse().path, "");
  EXPECT_TRUE(Contains(desktop_->Transcript(), "browser press cancel"));
  // OK is refused for this folder and the queue is then empty, so the browser cancels by itself.
  // Both Browse calls write to the same transcript.
  desktop_->ChooseFolder(Path("empty"));
  EXPECT_EQ(Browse().path, "") << "refused OK, then no answer";
  EXPECT_TRUE(Contains(desktop_->Transcript(), "browser no answer: cancel")) << Joined(desktop_->Transcript());
}

TEST_F(FolderBrowserTest, ADesktopHoldingTheGameOpensWithOkEnabled) {
  // With the game in the start folder, OK is already enabled by the BFFM_INITIALIZED branch,
  // before any selection by the user.
  MakeGame(dir_, "Desktop");
  desktop_->ChooseFolder(Path("Desktop"));
  const BrowseResult result = Browse();
  EXPECT_EQ(result.path, Path("Desktop"));
  EXPECT_TRUE(Contains(desktop_->Transcript(), "browser item ok \"OK\" enabled")) << Joined(desktop_->Transcript());
}

TEST_F(FolderBrowserTest, AnItemWithoutAPathClearsTheStatusAndDisablesOk) {
  // Makes OK start enabled, so that "enable ok off" can appear as a change when the item without a
  // path is selected.
  MakeGame(dir_, "Desktop");
  desktop_->SelectFolder("");
  desktop_->CancelFolder();
  EXPECT_EQ(Browse().path, "");
  const auto lines = desktop_->Transcript();
  for (const char* line : {"browser select (no file-system path)", "browser text status \"\"", "browser enable ok off"})
    EXPECT_TRUE(Contains(lines, line)) << line << "\n" << Joined(lines);
}

TEST_F(FolderBrowserTest, AFolderEndingInATrailByte0x5CIsChosenWhole) {
  const std::string name = reinterpret_cast<const char*>(u8"ゲームソ");  // ソ is 0x83 0x5C
  MakeGame(dir_, name);
  desktop_->ChooseFolder(Path(name));
  const BrowseResult result = Browse();
  ASSERT_EQ(result.path, Path(name));
  // This 0x5C is the second half of the last character, not a separator; trimming by bytes would
  // cut the character in two.
  EXPECT_EQ(result.path.back(), '\x5C');
  EXPECT_EQ(result.displayName, platform::Cp932FromUtf8(name));
}

TEST_F(FolderBrowserTest, WithoutADesktopNothingIsSelectedAtFirst) {
  // Overrides the fixture's setting for this test. HOME is moved as well, so a desktop folder
  // cannot be found through it.
  EnvScope missing("XDG_DESKTOP_DIR", (dir_.Path() / "no-such-desktop").string());
  EnvScope home("HOME", (dir_.Path() / "no-such-home").string());
  desktop_->ChooseFolder(Path("games/tk"));
  const BrowseResult result = Browse();
  EXPECT_EQ(result.state.start, nullptr);
  EXPECT_EQ(result.path, Path("games/tk"));
  const auto lines = desktop_->Transcript();
  EXPECT_TRUE(Contains(lines, "browser item ok \"OK\" disabled")) << Joined(lines);
  // The callback sends BFFM_SETSELECTIONA only when it has a start list, so no "browser show" line
  // may appear.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("browser show"); }),
            0);
}

TEST_F(FolderBrowserTest, WithoutTheStatusFlagTheStatusLineIsHidden) {
  desktop_->CancelFolder();
  // Leaves out BIF_STATUSTEXT: the status item is still listed in the transcript, but marked
  // hidden.
  Browse(BIF_RETURNONLYFSDIRS);
  EXPECT_TRUE(Contains(desktop_->Transcript(), "browser item status \"\" enabled hidden"))
      << Joined(desktop_->Transcript());
}

}  // namespace
