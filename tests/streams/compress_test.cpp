// CRC-32 and the chunked zlib compressor: round trips across chunk
// boundaries, and the streams it must refuse.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "Common/vornCompress.h"
#include "Common/vornCrc32.h"
#include "Common/vornSaveBlock.h"
#include "formats/hostile_files.h"
#include "formats/save_block_writer.h"
#include "stream_helpers.h"

using streams_test::ToBytes;
using vornSDK::Common::ByteCount;
using vornSDK::Common::CCompressor;
using vornSDK::Common::CRC32;
using vorn_tools::Bytes;

namespace {

// Repeats a nine-letter pattern, shifted by 0, 1 or 2 every 4096 bytes, so the data packs well
// without being one endless repeat. At i = 4096 the letter is index 1, 'b', and the shift is 1,
// giving 'c'.
Bytes Compressible(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>("abcabdabe"[i % 9] + (i / 4096) % 3);
  return b;
}

// The standard fixes the sequence of mt19937, so a seed gives the same bytes on every run and
// platform.
Bytes Random(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>(gen());
  return b;
}

// A stream of another zlib container (windowBits as deflateInit2 takes them).
Bytes Deflate(const Bytes& data, int windowBits) {
  z_stream s{};
  EXPECT_EQ(deflateInit2(&s, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // The output has to hold the whole stream, because a single deflate call with Z_FINISH must
  // reach the end. deflateBound depends on the settings, so it is asked after deflateInit2.
  Bytes out(deflateBound(&s, data.size()) + 32);
  s.next_in = const_cast<uint8_t*>(data.data());
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

TEST(Crc32, StandardValues) {
  const struct {
    std::string text;
    uint32_t crc;
  } cases[] = {{"123456789", 0xCBF43926u}, {"", 0u}, {"a", 0xE8B7BE43u}};
  for (const auto& c : cases) EXPECT_EQ(CRC32(c.text.data(), static_cast<uint32_t>(c.text.size())), c.crc) << c.text;
  // Beyond the known short values, zlib's own crc32 serves as the reference over a long input.
  const Bytes data = Random(100000, 1);
  EXPECT_EQ(CRC32(data.data(), static_cast<uint32_t>(data.size())),
            crc32(0L, data.data(), static_cast<uInt>(data.size())));
}

// The compressor works with chunks of 1024, so the sizes sit just below, on and at a multiple of
// that edge, 8192 being eight chunks. Random bytes cannot be packed, so there the output must grow
// past the size of the source.
TEST(Compressor, RoundTripsAcrossChunkBoundaries) {
  const struct {
    const char* what;
    Bytes data;
  } cases[] = {
      {"one byte", Bytes{42}},
      {"one short of a chunk", Compressible(1023)},
      {"exactly one chunk", Compressible(1024)},
      {"exact multiple of the chunk", Compressible(8192)},
      {"incompressible, grows past the source size", Random(5000, 2)},
      {"large", Compressible(3 << 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CCompressor compressor(1024, 1024, -1);
    const auto packed = compressor.Compress(c.data.data(), static_cast<uint32_t>(c.data.size()));
    ASSERT_TRUE(packed);
    // Any zlib reader takes it.
    Bytes plain(c.data.size());
    uLongf plainSize = static_cast<uLongf>(plain.size());
    ASSERT_EQ(uncompress(plain.data(), &plainSize, packed.get(), ByteCount(packed)), Z_OK);
    EXPECT_EQ(plain, c.data);
    // The limit is exactly the original size, so a full-length result must still be accepted.
    const auto unpacked = compressor.Uncompress(packed.get(), ByteCount(packed), static_cast<uint32_t>(c.data.size()));
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(ToBytes(unpacked), c.data);
  }
}

TEST(Compressor, LevelsAndTheWritersStream) {
  const Bytes data = Compressible(50000);
  CCompressor compressor(1024, 1024, 1);
  const auto fast = compressor.Compress(data.data(), 50000);
  // The level passed here overrides the constructor's 1 for this call alone; the call above uses
  // the constructor's.
  const auto best = compressor.Compress(data.data(), 50000, 9);
  ASSERT_TRUE(fast && best);
  EXPECT_LE(ByteCount(best), ByteCount(fast));
  const Bytes written = vorn_tools::ZlibCompress(data);
  EXPECT_EQ(ToBytes(compressor.Uncompress(written.data(), static_cast<uint32_t>(written.size()), 50000)), data);
}

TEST(Compressor, RefusesWhatIsNotOneWholeZlibStream) {
  const Bytes data = Compressible(20000);
  const Bytes good = vorn_tools::ZlibCompress(data);
  Bytes cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  Bytes flipped = good;
  flipped[flipped.size() / 2] ^= 0xFF;
  Bytes badChecksum = good;
  // The last four bytes of a zlib stream are its Adler-32 checksum. Changing one bit there leaves
  // the packed data intact, so only the checksum comparison can refuse it.
  badChecksum.back() ^= 1;
  const struct {
    const char* what;
    Bytes stream;
  } cases[] = {
      {"cut in the middle", cut},
      {"cut before the checksum", Bytes(good.begin(), good.end() - 4)},
      {"corrupt byte", flipped},
      {"wrong checksum", badChecksum},
      {"gzip container", Deflate(data, 15 + 16)},
      {"raw deflate", Deflate(data, -15)},
      {"not compressed at all", data},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CCompressor compressor(1024, 1024, -1);
    // The limit of 1 MiB is far above the 20000 bytes packed, so a refusal comes from the stream
    // and not from the limit.
    EXPECT_FALSE(compressor.Uncompress(c.stream.data(), static_cast<uint32_t>(c.stream.size()), 1u << 20));
  }
}

// The limit is inclusive: 10000 bytes pass at 10000, and at 9999 the result is empty rather than
// cut short.
TEST(Compressor, OutputStopsAtTheLimit) {
  const Bytes data = Compressible(10000);
  const Bytes stream = vorn_tools::ZlibCompress(data);
  const struct {
    uint32_t limit;
    bool whole;
  } cases[] = {{10000, true}, {10001, true}, {0xFFFFFFFFu, true}, {9999, false}, {0, false}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    CCompressor compressor(1024, 1024, -1);
    const auto out = compressor.Uncompress(stream.data(), static_cast<uint32_t>(stream.size()), c.limit);
    EXPECT_EQ(static_cast<bool>(out), c.whole);
    if (c.whole) {
      EXPECT_EQ(ToBytes(out), data);
    }
  }
  // An empty stream fits any limit, 0 included.
  const Bytes nothing = vorn_tools::ZlibCompress({});
  CCompressor compressor(1024, 1024, -1);
  const auto empty = compressor.Uncompress(nothing.data(), static_cast<uint32_t>(nothing.size()), 0);
  // A valid stream of nothing gives a non-null result of 0 bytes, which is how callers tell it
  // from a refusal.
  ASSERT_TRUE(empty);
  EXPECT_EQ(ByteCount(empty), 0u);
}

TEST(Compressor, ZerosFarPastTheSaveCeilingAreRefused) {
  // 1.5 GiB of zeros in about 1.5 MB: refused at the save ceiling, which is
  // all that was ever held.
  const Bytes zeros = vorn_tools::ZerosZlibStream(1536ull << 20);
  // The packed input is itself small, so it is the size of the output that has to trigger the
  // refusal.
  ASSERT_LT(zeros.size(), 2u << 20);
  CCompressor compressor(1024, 1024, -1);
  EXPECT_FALSE(compressor.Uncompress(zeros.data(), static_cast<uint32_t>(zeros.size()), vornSDK::Common::SaveDataLimit));
  // The writer's stream is whole: a short run of the same pieces inflates.
  const Bytes few = vorn_tools::ZlibCompressRepeated(vorn_tools::ToBytes("piece "), 5);
  // Six bytes five times make 30, exactly the limit given.
  const auto five = compressor.Uncompress(few.data(), static_cast<uint32_t>(few.size()), 30);
  ASSERT_TRUE(five);
  EXPECT_EQ(std::string(five.get(), five.get() + ByteCount(five)), "piece piece piece piece piece ");
}

// Compressing nothing gives a null result, not a stream of zero bytes, and so does uncompressing
// no input. Chunk sizes of 0 must also give null, even for valid data, since no work could be done
// in them.
TEST(Compressor, NullAndEmptyInputsGiveEmptyResults) {
  CCompressor compressor(1024, 1024, -1);
  const uint8_t b = 0;
  EXPECT_FALSE(compressor.Compress(nullptr, 10));
  EXPECT_FALSE(compressor.Compress(&b, 0));
  EXPECT_FALSE(compressor.Uncompress(nullptr, 10, 100));
  EXPECT_FALSE(compressor.Uncompress(&b, 0, 100));
  CCompressor noChunks(0, 0, -1);
  EXPECT_FALSE(noChunks.Compress(&b, 1));
}

}  // namespace
