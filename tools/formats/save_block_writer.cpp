/*
 * Wraps data in a checksummed, scrambled save block and makes the zlib streams that can go inside
 * one. The two jobs are independent: wrapping does not compress, and the caller chooses the order.
 */
#include "formats/save_block_writer.h"

#include <zlib.h>

#include <cstddef>
#include <ctime>
#include <stdexcept>

#include "formats/scrambled_values.h"

namespace vorn_tools {

Bytes WrapSaveBlock(const Bytes& data, uint8_t key) {
  if (data.size() > 0xFFFFFFFFu - 5) throw std::length_error("WrapSaveBlock: block too large");
  // Four zero bytes hold the checksum's place until the rest of the block exists.
  Bytes block(4, 0);
  block.reserve(data.size() + 5);
  block.push_back(key);
  for (size_t i = 0; i < data.size(); ++i) {
    // With key 3 the first byte is rotated by 3 and the sixth by (5 + 3) & 7 = 0.
    block.push_back(ScrambleByte(data[i], static_cast<unsigned>((i + key) & 7)));
  }
  // zlib's CRC, so that the SDK's own routine is checked against another.
  uLong crc = crc32(0L, Z_NULL, 0);
  // The sum covers the key byte and the scrambled data, not the original data.
  crc = crc32_z(crc, block.data() + 4, block.size() - 4);
  for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(crc >> (8 * i));
  return block;
}

Bytes WrapSaveBlockNow(const Bytes& data) {
  return WrapSaveBlock(data, static_cast<uint8_t>(std::time(nullptr) & 0xFF));
}

Bytes ZlibCompress(const Bytes& data, int level) {
  uLongf room = compressBound(static_cast<uLong>(data.size()));
  Bytes out(room);
  if (compress2(out.data(), &room, data.data(), static_cast<uLong>(data.size()), level) != Z_OK) {
    throw std::runtime_error("ZlibCompress: deflate failed");
  }
  // compressBound gave the worst case; compress2 has since set room to the size really used.
  out.resize(room);
  return out;
}

Bytes ZlibCompressRepeated(const Bytes& piece, uint64_t times, int level) {
  if (piece.empty() || times == 0) throw std::invalid_argument("ZlibCompressRepeated: nothing to repeat");
  z_stream stream{};
  if (deflateInit(&stream, level) != Z_OK) throw std::runtime_error("ZlibCompressRepeated: deflateInit failed");
  Bytes out;
  const auto deflateAll = [&](const Bytes* input, int flush) {
    stream.next_in = input ? const_cast<Bytef*>(input->data()) : nullptr;
    stream.avail_in = input ? static_cast<uInt>(input->size()) : 0;
    uint8_t chunk[16384];
    int answer;
    do {
      stream.next_out = chunk;
      stream.avail_out = sizeof chunk;
      answer = deflate(&stream, flush);
      if (answer == Z_STREAM_ERROR) throw std::runtime_error("ZlibCompressRepeated: deflate failed");
      out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    } while (stream.avail_out == 0 || (flush == Z_FINISH && answer != Z_STREAM_END));
  };
  // The first full flush ends the header's piece; from the second piece on the
  // compressor starts from nothing every time, so one piece's bytes repeat.
  deflateAll(&piece, Z_FULL_FLUSH);
  const size_t headEnd = out.size();
  if (times > 1) {
    deflateAll(&piece, Z_FULL_FLUSH);
    const Bytes repeated(out.begin() + static_cast<std::ptrdiff_t>(headEnd), out.end());
    // Two pieces are already in the output, so times = 5 adds three copies.
    for (uint64_t i = 2; i < times; ++i) PutBytes(out, repeated);
  }
  // The last block, with the checksum of everything the pieces hold.
  const uLong pieceSum = adler32(1L, piece.data(), static_cast<uInt>(piece.size()));
  uLong sum = pieceSum;
  for (uint64_t i = 1; i < times; ++i) sum = adler32_combine(sum, pieceSum, static_cast<z_off_t>(piece.size()));
  deflateAll(nullptr, Z_FINISH);
  deflateEnd(&stream);
  // The compressor saw at most two pieces, so its own trailing Adler-32 is replaced by the
  // combined sum, high byte first.
  for (int i = 0; i < 4; ++i) out[out.size() - 4 + i] = static_cast<uint8_t>(sum >> (24 - 8 * i));
  return out;
}

}  // namespace vorn_tools
