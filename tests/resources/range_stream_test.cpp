// The range stream over bytes of another stream.
#include <gtest/gtest.h>
#include <windows.h>

#include "Common/vornBasicFile.h"
#include "Common/vornMemoryStream.h"
#include "Utility/vornRangeStream.h"
#include "resource_helpers.h"

using resources_test::StreamPtr;
using vornSDK::Common::CBasicFile;
using vornSDK::Common::CMemoryStream;
using vornSDK::Utility::CRangeStream;

namespace {

// Opens windows onto a 1000-byte file and compares sizes, positions and bytes with what the window
// should show. ThousandByteFile writes the file and returns it as an open stream, which the range
// stream then reads from at an offset. One test moves about inside a window that fits, and the
// other builds windows at and beyond the file's limits.
StreamPtr ThousandByteFile(const vorn_test::TempDir& dir) {
  std::string bytes(1000, 0);
  // Byte i holds i % 251, so up to 250 a byte's value is its position in the file.
  for (int i = 0; i < 1000; ++i) bytes[i] = static_cast<char>(i % 251);
  auto* file = new CBasicFile(dir.WriteFile("k.bin", bytes).string());
  StreamPtr stream(file);
  EXPECT_TRUE(file->Open(true, GENERIC_READ, 3));
  return stream;
}

TEST(RangeStream, WindowOfAFile) {
  vorn_test::TempDir dir;
  CRangeStream r(ThousandByteFile(dir), 100, 50);
  EXPECT_FALSE(r.IsInvalid());
  EXPECT_EQ(r.GetStreamType(), 3u);
  EXPECT_EQ(r.GetSize(), 50u);
  EXPECT_EQ(r.Tell(), 0u);
  char buffer[80];
  // Asking for 80 bytes gives the 50 in the window, although the file goes on behind it.
  EXPECT_EQ(r.ReadSome(buffer, 80), 50u);
  EXPECT_EQ(static_cast<uint8_t>(buffer[0]), 100);
  EXPECT_EQ(r.ReadSome(buffer, 80), 0u);

  struct Case {
    int32_t offset;
    uint32_t origin;
    bool ok;
    uint32_t tell;  // after a successful seek
  };
  // Each seek starts from position 0. The end itself, 50, is a legal position, but 51 and anything
  // below 0 are refused, as is the unknown origin 7.
  const Case seeks[] = {
      {0, FILE_END, true, 50},   {1, FILE_END, false, 0},  {-51, FILE_END, false, 0}, {-50, FILE_END, true, 0},
      {10, FILE_BEGIN, true, 10}, {-1, FILE_BEGIN, false, 0}, {51, FILE_BEGIN, false, 0}, {5, FILE_CURRENT, true, 5},
      {0, 7, false, 0},
  };
  for (const auto& c : seeks) {
    SCOPED_TRACE(testing::Message() << c.offset << " from " << c.origin);
    ASSERT_TRUE(r.Seek(0, FILE_BEGIN));
    EXPECT_EQ(r.Seek(c.offset, c.origin), c.ok);
    if (c.ok) {
      EXPECT_EQ(r.Tell(), c.tell);
    }
  }
  ASSERT_TRUE(r.Seek(-10, FILE_END));
  // Position 40 leaves 10 bytes, so reading 11 fails and must not move the position: the next read
  // still gets all 10. The last of them is file byte 100 + 49 = 149.
  EXPECT_FALSE(r.Read(buffer, 11));
  EXPECT_TRUE(r.Read(buffer, 10));
  EXPECT_EQ(static_cast<uint8_t>(buffer[9]), 149);
  EXPECT_EQ(r.WriteSome(buffer, 1), 0u);
  EXPECT_FALSE(r.Write(buffer, 1));
}

TEST(RangeStream, RangesThatDoNotFitAreInvalid) {
  vorn_test::TempDir dir;
  const StreamPtr file = ThousandByteFile(dir);
  struct Case {
    uint32_t start, length;
    bool valid;
    uint32_t size;
  };
  // A range must end within the 1000 bytes: 990 + 10 fits and 990 + 11 does not. Length 0xFFFFFFFF
  // means up to the end, so start 200 gives 800. 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits
  // and must still be refused.
  const Case cases[] = {
      {1001, 0, false, 0xFFFFFFFFu}, {990, 11, false, 0xFFFFFFFFu}, {990, 10, true, 10},
      {1000, 0, true, 0},            {200, 0xFFFFFFFFu, true, 800},  {0xFFFFFFF0u, 0x20, false, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
    CRangeStream r(file, c.start, c.length);
    EXPECT_EQ(!r.IsInvalid(), c.valid);
    EXPECT_EQ(r.GetSize(), c.size);
    if (!c.valid) {
      char b;
      EXPECT_EQ(r.Tell(), 0xFFFFFFFFu);
      EXPECT_FALSE(r.Read(&b, 1));
      EXPECT_FALSE(r.Seek(0, FILE_BEGIN));
    }
  }
  CRangeStream none(StreamPtr(), 0, 1);
  EXPECT_TRUE(none.IsInvalid());
  // An empty range at 0 fits a file of any length, yet over a memory stream it is invalid.
  CRangeStream overMemory(StreamPtr(new CMemoryStream(0, GENERIC_READ, 0)), 0, 0);
  EXPECT_TRUE(overMemory.IsInvalid());
}

}  // namespace
