// Growth, cut writes, seeks and access flags of the memory stream.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "Common/vornMemoryStream.h"

using vornSDK::Common::ByteBuffer;
using vornSDK::Common::CMemoryStream;
using vornSDK::Common::NewByteBuffer;

namespace {

// GetBuffer, used by the Capacity helper below, hands out the whole allocation, so its size is the
// capacity; GetSize counts only the bytes written or seeked over.
constexpr uint32_t ReadWrite = GENERIC_READ | GENERIC_WRITE;

uint32_t Capacity(const CMemoryStream& s) { return static_cast<uint32_t>(s.GetBuffer().size()); }

// The growth word holds a mode in its upper half and an amount in its lower half: 0x10002
// multiplies by 2, 0x20064 adds 100. The expected capacities show growth in whole steps until the
// write fits. Tripling from nothing starts at 512 and goes to 1536, then 4608, for 2000 bytes;
// adding 100 reaches 300 for 250 bytes.
TEST(MemoryStream, GrowthFollowsTheGrowthWord) {
  struct Case {
    const char* what;
    int32_t capacity;
    uint32_t growth;
    uint32_t position;  // bytes written first; the write under test starts here
    uint32_t n;
    uint32_t written;
    uint32_t capacityAfter;
  };
  const Case cases[] = {
      {"double from nothing, 1 byte", 0, 0x10002, 0, 1, 1, 512},
      {"double from nothing, 600 bytes", 0, 0x10002, 0, 600, 600, 1024},
      {"double 512 at position 500", 512, 0x10002, 500, 100, 100, 1024},
      {"triple from nothing", 0, 0x10003, 0, 2000, 2000, 4608},
      {"add 100 from nothing", 0, 0x20064, 0, 250, 250, 300},
      {"multiply by 1 cannot grow", 10, 0x10001, 0, 15, 10, 10},
      {"unknown mode is fixed", 10, 0x30002, 4, 15, 6, 10},
  };
  std::vector<uint8_t> data(4000);
  // Neighbouring bytes differ by 7 and the pattern repeats only after 256, so bytes copied to or
  // from a slightly wrong offset fail the comparison below.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CMemoryStream s(c.capacity, ReadWrite, c.growth);
    // This first write fits the starting capacity in each case (4 of 10, 500 of 512), so any
    // growth comes from the write under test.
    ASSERT_EQ(s.WriteSome(data.data(), c.position), c.position);
    EXPECT_EQ(s.WriteSome(data.data() + c.position, c.n), c.written);
    EXPECT_EQ(Capacity(s), c.capacityAfter);
    EXPECT_EQ(s.GetSize(), c.position + c.written);
    for (uint32_t i = 0; i < c.position + c.written; ++i) ASSERT_EQ(s.GetBuffer()[i], data[i]) << i;
  }
}

// One byte makes the buffer 512 long; the 511 bytes behind it must read as zero although the size
// stays 1.
TEST(MemoryStream, GrownBytesPastTheWriteAreZero) {
  CMemoryStream s(0, ReadWrite, CMemoryStream::GrowDouble);
  const uint8_t b = 0xAB;
  ASSERT_TRUE(s.Write(&b, 1));
  ASSERT_EQ(Capacity(s), 512u);
  EXPECT_EQ(s.GetSize(), 1u);
  for (uint32_t i = 1; i < 512; ++i) ASSERT_EQ(s.GetBuffer()[i], 0) << i;
}

// From position 4 of 10 only 6 of the 15 bytes fit. WriteSome reports that count, while Write
// reports a cut write as failure.
TEST(MemoryStream, FixedBufferCutsWritesAtItsEnd) {
  CMemoryStream s(10, ReadWrite, 0);
  const uint8_t data[15] = {};
  ASSERT_TRUE(s.Seek(4, FILE_BEGIN));
  EXPECT_EQ(s.WriteSome(data, 15), 6u);
  ASSERT_TRUE(s.Seek(4, FILE_BEGIN));
  EXPECT_FALSE(s.Write(data, 15));
  EXPECT_EQ(s.GetSize(), 10u);
}

TEST(MemoryStream, Seeks) {
  struct Case {
    const char* what;
    int32_t offset;
    uint32_t origin;
    bool ok;
    uint32_t position;  // afterwards (unchanged on failure)
    // The size follows the position upward and never downward: 10 + 3 gives position and size 13,
    // while a seek back to 4 leaves the size at 10. A target of 10 + 7 = 17 exceeds the capacity
    // of 16 and is refused.
    uint32_t size;
  };
  // Each case starts on a fixed stream of capacity 16, size 10, position 10.
  const Case cases[] = {
      {"back from the end", -3, FILE_END, true, 7, 10},
      {"too far back", -11, FILE_CURRENT, false, 10, 10},
      {"negative from the beginning", -1, FILE_BEGIN, false, 10, 10},
      {"forward raises the size", 4, FILE_BEGIN, true, 4, 10},
      {"forward past the size", 3, FILE_CURRENT, true, 13, 13},
      {"past the capacity", 7, FILE_CURRENT, false, 10, 10},
      {"to the end", 0, FILE_END, true, 10, 10},
      {"unknown origin", 0, 3, false, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new stream for each case, since a successful seek may change both the position and the
    // size.
    CMemoryStream s(16, ReadWrite, 0);
    const uint8_t data[10] = {};
    ASSERT_TRUE(s.Write(data, 10));
    EXPECT_EQ(s.Seek(c.offset, c.origin), c.ok);
    EXPECT_EQ(s.Tell(), c.position);
    EXPECT_EQ(s.GetSize(), c.size);
  }
  CMemoryStream small(4, ReadWrite, 0);
  EXPECT_FALSE(small.Seek(5, FILE_BEGIN));
  EXPECT_EQ(small.Tell(), 0u);
}

// A stream made over a buffer starts at position 0 with the full length as its size, and it holds
// the same memory rather than a copy.
TEST(MemoryStream, StreamOverABufferSharesIt) {
  ByteBuffer bytes = NewByteBuffer(8);
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(i);
  CMemoryStream s(bytes, GENERIC_READ, 0);
  EXPECT_EQ(s.GetSize(), 8u);
  EXPECT_EQ(s.GetBuffer().get(), bytes.get());
  uint8_t out[8];
  EXPECT_TRUE(s.Read(out, 8));
  EXPECT_EQ(out[7], 7);
  EXPECT_FALSE(s.Read(out, 1));
  EXPECT_EQ(s.GetRemaining(), 0u);
}

TEST(MemoryStream, AccessFlagsGuardReadAndWriteOnly) {
  CMemoryStream readOnly(8, GENERIC_READ, 0);
  CMemoryStream writeOnly(8, GENERIC_WRITE, 0);
  uint8_t b = 1;
  EXPECT_FALSE(readOnly.Write(&b, 1));
  // The refused write must not have moved the position.
  EXPECT_EQ(readOnly.Tell(), 0u);
  EXPECT_EQ(readOnly.WriteSome(&b, 1), 1u);  // the counting forms ignore the flags
  EXPECT_TRUE(writeOnly.Write(&b, 1));
  // The write left the position at 1, so without going back the ReadSome below would start behind
  // the only byte written.
  writeOnly.Seek(0, FILE_BEGIN);
  EXPECT_FALSE(writeOnly.Read(&b, 1));
  EXPECT_EQ(writeOnly.ReadSome(&b, 1), 1u);
}

// Capacity 0 with growth word 0 leaves the stream with no buffer and no way to get one; the
// counting forms then return 0.
TEST(MemoryStream, WithoutABufferIsInvalid) {
  CMemoryStream s(0, ReadWrite, 0);
  EXPECT_TRUE(s.IsInvalid());
  uint8_t b = 0;
  EXPECT_EQ(s.WriteSome(&b, 1), 0u);
  EXPECT_EQ(s.ReadSome(&b, 1), 0u);
  EXPECT_EQ(s.GetStreamType(), 2u);
}

}  // namespace
