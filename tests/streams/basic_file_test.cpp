// The file stream: share modes derived from the access, the stored name,
// positions and sizes.
#include <gtest/gtest.h>
#include <windows.h>

#include "Common/vornBasicFile.h"
#include "support/temp_dir.h"

using vornSDK::Common::CBasicFile;

namespace {

TEST(BasicFile, ShareModeFollowsTheAccess) {
  vorn_test::TempDir dir;
  const std::string path = dir.WriteFile("a.dat", "0123456789").string();
  struct Case {
    uint32_t access;
    bool secondWriterAllowed;  // a later open for writing shares with us
  };
  const Case cases[] = {{GENERIC_READ, false}, {GENERIC_READ | GENERIC_WRITE, true}};
  for (const auto& c : cases) {
    CBasicFile file;
    ASSERT_TRUE(file.Open(true, c.access, CBasicFile::ShareFromAccess, path));
    // The second open shares both reading and writing itself, so the share mode derived for the
    // first handle alone decides whether it succeeds.
    HANDLE second = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondWriterAllowed) << "access " << std::hex << c.access;
    // Left open, this handle would keep Windows from deleting the file when the temporary
    // directory is cleared.
    if (second != INVALID_HANDLE_VALUE) CloseHandle(second);
  }
}

// Constructing with a path only stores the name: the file stays invalid until Open, which falls
// back to that name when none is passed.
TEST(BasicFile, EmptyNameOpensTheConstructedName) {
  vorn_test::TempDir dir;
  const std::string path = dir.WriteFile("a.dat", "abc").string();
  CBasicFile file(path);
  EXPECT_TRUE(file.IsInvalid());
  ASSERT_TRUE(file.Open(true, GENERIC_READ, CBasicFile::ShareFromAccess));
  EXPECT_EQ(file.GetName(), path);
  EXPECT_EQ(file.GetSize(), 3u);
  EXPECT_EQ(file.GetStreamType(), 1u);
}

TEST(BasicFile, ReadsWritesAndPositions) {
  vorn_test::TempDir dir;
  const std::string path = dir.Native() + "new.dat";
  {
    CBasicFile file;
    ASSERT_TRUE(file.Open(false, GENERIC_WRITE, CBasicFile::ShareFromAccess, path));
    EXPECT_TRUE(file.Write("hello world", 11));
    EXPECT_TRUE(file.WriteString8("abc", 255));
  }
  CBasicFile file;
  ASSERT_TRUE(file.Open(true, GENERIC_READ, 3, path));
  // 11 bytes of plain text and 5 for the string: its 3 characters and 2 that WriteString8 adds.
  EXPECT_EQ(file.GetSize(), 16u);
  char buffer[16] = {};
  EXPECT_TRUE(file.Seek(6, FILE_BEGIN));
  EXPECT_TRUE(file.Read(buffer, 5));
  EXPECT_STREQ(buffer, "world");
  std::string text;
  // The seek to 6 and the read of 5 leave the position at 11, just where the string begins.
  EXPECT_TRUE(file.ReadString8(text, 255));
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(file.GetRemaining(), 0u);
  EXPECT_EQ(file.ReadSome(buffer, 4), 0u);
  // Five back from the end of 16 is 11, so a Read of 6 asks for one byte too many and must fail as
  // a whole, where ReadSome reports a count.
  EXPECT_TRUE(file.Seek(-5, FILE_END));
  EXPECT_EQ(file.Tell(), 11u);
  EXPECT_FALSE(file.Read(buffer, 6));
}

// Reading from a file that never opened reports nothing read, and closing it must not throw.
TEST(BasicFile, MissingFileStaysClosed) {
  vorn_test::TempDir dir;
  CBasicFile file;
  EXPECT_FALSE(file.Open(true, GENERIC_READ, CBasicFile::ShareFromAccess, dir.Native() + "missing.dat"));
  EXPECT_TRUE(file.IsInvalid());
  char b;
  EXPECT_EQ(file.ReadSome(&b, 1), 0u);
  EXPECT_FALSE(file.Read(&b, 1));
  EXPECT_NO_THROW(file.Close());
}

}  // namespace
