// Item id lists: parsing paths, special folders, paths back out, and the
// allocator that frees them.
#include <platform/codepage.h>
#include <shlobj.h>

#include "shell_fixture.h"

namespace {

using namespace shell_test;

// Turns paths and special folders into item id lists and back, and checks the form they return in,
// how bad input fails and how lists are freed. PathOf makes a failure visible by printing what its
// buffer holds: "(none:)" if the call emptied it, "(none:x)" if it left it alone. Parse goes
// through the desktop folder, and the test owns each list it gets, to be freed with ILFree or the
// shell's allocator.
std::string PathOf(LPCITEMIDLIST list) {
  char path[MAX_PATH] = "x";
  return SHGetPathFromIDListA(list, path) ? path : "(none:" + std::string(path) + ")";
}

HRESULT Parse(const std::string& cp932, LPITEMIDLIST* list, ULONG* attributes = nullptr) {
  IShellFolder* folder = nullptr;
  EXPECT_EQ(SHGetDesktopFolder(&folder), S_OK);
  std::u16string wide = platform::Utf16FromCp932(cp932);
  ULONG eaten = 0;
  const HRESULT result = folder->ParseDisplayName(nullptr, nullptr, wide.data(), &eaten, list, attributes);
  // The count of characters read is checked on success only; it must then cover the whole path.
  if (SUCCEEDED(result)) {
    EXPECT_EQ(eaten, wide.size());
  }
  // Zero remaining references shows that nothing else still holds the folder object.
  EXPECT_EQ(folder->Release(), 0u);
  return result;
}

TEST(ItemIdsTest, ParsedPathsComeBackInOneForm) {
  vorn_test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "a" / "b");
  const std::string base = Windows(dir.Path().string());
  struct Case {
    std::string given, expected;
  };
  // Slashes become backslashes and trailing separators go, so "/a/b//" ends as "\a\b". A root
  // keeps its separator: "c:" gains one and keeps its lower-case letter.
  const Case cases[] = {
      {base + "\\a\\b", base + "\\a\\b"},
      {base + "\\a\\b\\", base + "\\a\\b"},
      {base + "/a/b//", base + "\\a\\b"},
      {"\\", "\\"},
      {"C:\\", "C:\\"},
      {"c:", "c:\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    LPITEMIDLIST list = nullptr;
    // Goes in as the attributes asked for and comes back as those that apply; SFGAO_HASSUBFOLDER
    // must be cleared.
    ULONG attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER;
    ASSERT_EQ(Parse(c.given, &list, &attributes), S_OK);
    EXPECT_EQ(PathOf(list), c.expected);
    EXPECT_EQ(attributes, SFGAO_FOLDER | SFGAO_FILESYSTEM);
    ILFree(list);
  }
}

TEST(ItemIdsTest, MissingOrEmptyPathsAreNotParsed) {
  vorn_test::TempDir dir;
  // A pointer that is not null, so the check below proves that the failing call cleared it.
  LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(1);
  // 0x80070002 is the Win32 error 2, file not found, in HRESULT form.
  EXPECT_EQ(Parse(Windows(dir.Path().string()) + "\\missing", &list), static_cast<HRESULT>(0x80070002u));
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(FAILED(Parse("", &list)));
  EXPECT_TRUE(FAILED(Parse("::{00000000-0000-0000-0000-000000000001}", &list)));
}

TEST(ItemIdsTest, SpecialFolders) {
  vorn_test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "Desk");
  EnvScope desktop("XDG_DESKTOP_DIR", (dir.Path() / "Desk").string());
  EnvScope home("HOME", dir.Path().string());
  LPITEMIDLIST list = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list), S_OK);
  EXPECT_EQ(PathOf(list), Windows((dir.Path() / "Desk").string()));
  ILFree(list);
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PROFILE, &list), S_OK);
  EXPECT_EQ(PathOf(list), Windows(dir.Path().string()));
  ILFree(list);
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &list), S_OK);
  EXPECT_EQ(PathOf(list), "(none:)") << "the computer has no file-system path";
  ILFree(list);
  EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x7777, &list), E_INVALIDARG);
  // Covers the earlier setting with a missing folder. HOME still exists, but the call must fail
  // and not answer with it.
  EnvScope missing("XDG_DESKTOP_DIR", (dir.Path() / "gone").string());
  EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list), E_FAIL);
  EXPECT_EQ(list, nullptr);
}

TEST(ItemIdsTest, ForeignOrDamagedListsHaveNoPath) {
  // Each item starts with its size in two bytes, low byte first, and a size of 0 ends the list.
  // The first list is only that end; the second holds one 8-byte item of unknown content. In the
  // third, the 10-byte item stops right after 'd', so its text has no ending zero inside the item.
  const unsigned char empty[2] = {0, 0};
  const unsigned char foreign[10] = {8, 0, 1, 2, 3, 4, 5, 6, 0, 0};
  const unsigned char unterminated[12] = {10, 0, 'F', 'S', 'P', 0, 'a', 'b', 'c', 'd', 0, 0};
  for (const unsigned char* bytes : {empty, foreign, unterminated})
    EXPECT_EQ(PathOf(reinterpret_cast<LPCITEMIDLIST>(bytes)), "(none:)");
  EXPECT_FALSE(SHGetPathFromIDListA(nullptr, nullptr));
  char path[MAX_PATH] = "x";
  EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
  EXPECT_STREQ(path, "");
}

TEST(ItemIdsTest, TheAllocatorFreesWhatItAndTheShellGave) {
  IMalloc* allocator = nullptr;
  ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
  ASSERT_NE(allocator, nullptr);
  void* block = allocator->Alloc(64);
  ASSERT_NE(block, nullptr);
  EXPECT_GE(allocator->GetSize(block), 64u);
  // Realloc may move the block, so the old pointer is replaced and only the new one freed.
  block = allocator->Realloc(block, 128);
  allocator->Free(block);
  LPITEMIDLIST list = nullptr;
  ASSERT_EQ(Parse("\\", &list), S_OK);
  // A list made by the shell goes back through the same allocator as the block above.
  allocator->Free(list);
  allocator->Release();
  EXPECT_EQ(SHGetMalloc(nullptr), E_INVALIDARG);
}

}  // namespace
