#include "Common/vornCompress.h"

#include <zlib.h>

#include <cstring>

namespace vornSDK::Common {
namespace {

// The result under construction: grows by doubling, never past its ceiling.
class Result {
 public:
  explicit Result(uint32_t capacity, uint32_t ceiling = 0xFFFFFFFFu)
      : capacity_(capacity < ceiling ? capacity : ceiling), ceiling_(ceiling), bytes_(new uint8_t[capacity_]) {}
  ~Result() { delete[] bytes_; }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  // Makes room for n more bytes, doubling the capacity as often as needed.
  bool Reserve(uint32_t n) {
    const uint64_t needed = static_cast<uint64_t>(used_) + n;
    if (needed > ceiling_) return false;
    if (capacity_ < needed) {
      uint64_t capacity = capacity_ != 0 ? capacity_ : 1;
      while (capacity < needed) capacity *= 2;
      if (capacity > ceiling_) capacity = ceiling_;
      auto* larger = new uint8_t[capacity];
      std::memcpy(larger, bytes_, used_);
      delete[] bytes_;
      bytes_ = larger;
      capacity_ = static_cast<uint32_t>(capacity);
    }
    return true;
  }

  bool Append(const uint8_t* data, uint32_t n) {
    if (n == 0) return true;
    if (!Reserve(n)) return false;
    std::memcpy(bytes_ + used_, data, n);
    used_ += n;
    return true;
  }

  uint8_t* End() { return bytes_ + used_; }
  uint32_t Used() const { return used_; }
  uint32_t Room() const { return capacity_ - used_; }
  void Commit(uint32_t n) { used_ += n; }

  // Hands the bytes over as a buffer whose element count is the used size.
  ByteBuffer Take() {
    if (used_ == 0) return EmptyByteBuffer();
    ByteBuffer buffer;
    buffer.reset(bytes_, true, used_, true);
    bytes_ = nullptr;
    return buffer;
  }

 private:
  uint32_t capacity_;
  uint32_t ceiling_;
  uint32_t used_ = 0;
  uint8_t* bytes_;
};

}  // namespace

CCompressor::CCompressor(int32_t inputSize, int32_t outputSize, int32_t level) : level(level) {
  if (inputSize > 0) input = NewByteBuffer(static_cast<uint32_t>(inputSize));
  if (outputSize > 0) output = NewByteBuffer(static_cast<uint32_t>(outputSize));
}

ByteBuffer CCompressor::Compress(const void* source, uint32_t size, int32_t compressLevel) {
  if (source == nullptr || size == 0 || !input || !output) return ByteBuffer();
  if (compressLevel == ConstructionLevel) compressLevel = level;
  const uint32_t inputSize = ByteCount(input);
  const uint32_t outputSize = ByteCount(output);
  Result result(size);
  z_stream stream{};
  if (deflateInit(&stream, compressLevel) != Z_OK) return ByteBuffer();
  stream.next_out = output.get();
  stream.avail_out = outputSize;
  const auto* next = static_cast<const uint8_t*>(source);
  uint32_t remaining = size;
  int flush = Z_NO_FLUSH;
  for (;;) {
    if (stream.avail_in == 0 && flush == Z_NO_FLUSH) {
      const uint32_t piece = remaining < inputSize ? remaining : inputSize;
      std::memcpy(input.get(), next, piece);
      next += piece;
      remaining -= piece;
      stream.next_in = input.get();
      stream.avail_in = piece;
      // The last piece (shorter than a chunk, possibly empty) finishes the stream.
      if (piece < inputSize) flush = Z_FINISH;
    }
    const int answer = deflate(&stream, flush);
    if (answer == Z_STREAM_END) {
      const bool appended = result.Append(output.get(), outputSize - stream.avail_out);
      if (deflateEnd(&stream) != Z_OK || !appended) return ByteBuffer();
      return result.Take();
    }
    if (answer != Z_OK) {
      deflateEnd(&stream);
      return ByteBuffer();
    }
    if (stream.avail_out == 0) {
      if (!result.Append(output.get(), outputSize)) {
        deflateEnd(&stream);
        return ByteBuffer();
      }
      stream.next_out = output.get();
      stream.avail_out = outputSize;
    }
  }
}

ByteBuffer CCompressor::Uncompress(const void* source, uint32_t size, uint32_t limit) {
  if (source == nullptr || size == 0 || !input || !output) return ByteBuffer();
  // One byte of room past the limit tells a stream that ends there from one
  // that goes on.
  const uint32_t ceiling = limit < 0xFFFFFFFFu ? limit + 1 : limit;
  Result result(size, ceiling);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return ByteBuffer();
  // The source is in memory already, and inflating straight into the result
  // gives the same bytes as passing them through the chunk buffers, without
  // the copies: whole archive entries are decoded this way.
  stream.next_in = static_cast<Bytef*>(const_cast<void*>(source));
  stream.avail_in = size;
  for (;;) {
    if (!result.Reserve(1)) {
      inflateEnd(&stream);
      return ByteBuffer();
    }
    stream.next_out = result.End();
    stream.avail_out = result.Room();
    const int answer = inflate(&stream, Z_NO_FLUSH);
    result.Commit(result.Room() - stream.avail_out);
    if (result.Used() > limit) {
      inflateEnd(&stream);
      return ByteBuffer();
    }
    if (answer == Z_STREAM_END) {
      if (inflateEnd(&stream) != Z_OK) return ByteBuffer();
      return result.Take();
    }
    // Z_BUF_ERROR here means the input ended before the stream did.
    if (answer != Z_OK) {
      inflateEnd(&stream);
      return ByteBuffer();
    }
  }
}

}  // namespace vornSDK::Common
