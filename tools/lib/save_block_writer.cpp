/*
 * Builds save blocks, made of four CRC bytes, a key byte and the scrambled payload, and deflates
 * byte buffers with zlib.
 */
#include "lib/save_block_writer.h"

#include <zlib.h>

#include <ctime>
#include <stdexcept>

#include "lib/scrambled_values.h"

namespace vorn_tools {

Bytes WrapSaveBlock(const Bytes& data, uint8_t key) {
  // Leaves room for the five leading bytes, so the finished block's size still fits 32 bits.
  if (data.size() > 0xFFFFFFFFu - 5) throw std::length_error("WrapSaveBlock: block too large");
  Bytes block(4, 0);
  block.reserve(data.size() + 5);
  block.push_back(key);
  for (size_t i = 0; i < data.size(); ++i) {
    // The phase starts at the key: with key 10, byte 0 gets 2 and byte 6 gets 0.
    block.push_back(ScrambleByte(data[i], static_cast<unsigned>((i + key) & 7)));
  }
  // zlib's CRC, so that the SDK's own routine is checked against another.
  uLong crc = crc32(0L, Z_NULL, 0);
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
  // compress2 has replaced the capacity in room with the real length.
  out.resize(room);
  return out;
}

}  // namespace vorn_tools
