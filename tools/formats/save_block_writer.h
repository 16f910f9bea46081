// Save blocks: CRC-32 of everything after it, one key byte, then the data with
// each byte inverted and rotated left by (index + key) mod 8.
#pragma once

#include "formats/byte_buffer.h"

namespace vorn_tools {

Bytes WrapSaveBlock(const Bytes& data, uint8_t key);
// Key taken from the clock, as the game does when it saves.
Bytes WrapSaveBlockNow(const Bytes& data);

// Whole-block zlib streams (the compressed form inside save files and inside
// archive entries of the zlib decode type).
Bytes ZlibCompress(const Bytes& data, int level = -1);
// One zlib stream of `piece` repeated `times` times, made without holding the
// whole: every piece is deflated after a full flush, so all of them come out
// as the same bytes. For streams far larger inflated than stored (a
// gigabyte of zeros in a megabyte or two).
Bytes ZlibCompressRepeated(const Bytes& piece, uint64_t times, int level = 9);

}  // namespace vorn_tools
