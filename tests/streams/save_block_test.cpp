// Save blocks: layout, keys, every flipped bit, and short blocks.
#include <gtest/gtest.h>

#include "Common/vornSaveBlock.h"
#include "formats/save_block_writer.h"
#include "stream_helpers.h"

using streams_test::ToBytes;
using vornSDK::Common::ByteCount;
using vornSDK::Common::ScrambleBlock;
using vornSDK::Common::ScrambleBlockWithKey;
using vornSDK::Common::UnscrambleBlock;
using vorn_tools::Bytes;

namespace {

// Holds the extreme bytes 0x00 and 0xFF, and at 11 bytes runs past index 7, so the rotation by
// index also has to work beyond the eight bit positions of a byte.
const Bytes kData = {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFE, 0xFF, 0x55, 0xAA, 'a', 'b'};

// A block is a head of 5 bytes, the last of them the key, followed by the data: 3 data bytes make
// 8.
TEST(SaveBlock, LayoutWithKeyZero) {
  const uint8_t data[3] = {0x00, 0x01, 0x02};
  const auto block = ScrambleBlockWithKey(data, 3, 0);
  ASSERT_EQ(ByteCount(block), 8u);
  EXPECT_EQ(block[4], 0);
  EXPECT_EQ(block[5], 0xFF);  // inverted, rotation 0
  EXPECT_EQ(block[6], 0xFD);  // 0x01 inverted 0xFE, rotated left by 1
  EXPECT_EQ(block[7], 0xF7);  // 0x02 inverted 0xFD, rotated left by 2
  // No key is passed here, so only the length can be pinned and not the scrambled bytes.
  EXPECT_EQ(ByteCount(ScrambleBlock(data, 3)), 8u);
  EXPECT_FALSE(ScrambleBlock(nullptr, 3));
}

// Comparing with the separately written WrapSaveBlock pins the format itself; a round trip alone
// would still pass if both directions changed in the same way.
TEST(SaveBlock, RoundTripsUnderEveryKeyAndMatchesTheWriter) {
  for (int key : {0, 1, 3, 7, 8, 0x5A, 0xFF}) {
    SCOPED_TRACE(key);
    const auto block = ScrambleBlockWithKey(kData.data(), static_cast<uint32_t>(kData.size()), static_cast<uint8_t>(key));
    EXPECT_EQ(ToBytes(block), vorn_tools::WrapSaveBlock(kData, static_cast<uint8_t>(key)));
    EXPECT_EQ(ToBytes(UnscrambleBlock(block.get(), ByteCount(block))), kData);
  }
  // This writer takes no key, so the block can only be checked by reading it back.
  const Bytes now = vorn_tools::WrapSaveBlockNow(kData);
  EXPECT_EQ(ToBytes(UnscrambleBlock(now.data(), static_cast<uint32_t>(now.size()))), kData);
}

// The block has 5 + 11 = 16 bytes, which gives 128 damaged copies, each with one wrong bit. The
// head is included, so damage to the key byte must be noticed as well.
TEST(SaveBlock, AnyFlippedBitIsRefused) {
  const Bytes block = vorn_tools::WrapSaveBlock(kData, 0x33);
  for (size_t byte = 0; byte < block.size(); ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      Bytes damaged = block;
      damaged[byte] ^= static_cast<uint8_t>(1 << bit);
      EXPECT_FALSE(UnscrambleBlock(damaged.data(), static_cast<uint32_t>(damaged.size())))
          << "byte " << byte << " bit " << bit;
    }
  }
}

TEST(SaveBlock, ShortBlocksAndTheBareHead) {
  const Bytes block = vorn_tools::WrapSaveBlock(kData, 1);
  // Sizes 0 to 4 cannot hold the head and are refused, although the bytes behind the pointer are
  // those of a good block.
  for (uint32_t size = 0; size < 5; ++size) EXPECT_FALSE(UnscrambleBlock(block.data(), size)) << size;
  EXPECT_FALSE(UnscrambleBlock(nullptr, 20));
  // The head alone is a block of no data: empty but not a failure.
  const Bytes head = vorn_tools::WrapSaveBlock({}, 9);
  ASSERT_EQ(head.size(), 5u);
  const auto empty = UnscrambleBlock(head.data(), 5);
  // Failure is told by the buffer testing false, not by a byte count of 0, which a good block of
  // no data has too.
  EXPECT_TRUE(empty);
  EXPECT_EQ(ByteCount(empty), 0u);
}

}  // namespace
