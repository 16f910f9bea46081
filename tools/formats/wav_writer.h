// RIFF WAVE files: a fmt chunk, a data chunk and any other chunks in any order,
// each odd-sized chunk followed by its pad byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

struct RiffChunk {
  std::string id;  // four characters
  Bytes body;
};

// The body of a "fmt " chunk: tag, channels, rate, byte rate, block align and
// bits (16 bytes); with extraBytes > 0 also the extra-size field and that many
// zero bytes.
Bytes MakeWaveFormatBody(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t formatTag = 1,
                         uint16_t extraBytes = 0);

// "RIFF", the size of what follows, the form type, then the chunks in order.
Bytes MakeRiffFile(const std::vector<RiffChunk>& chunks, const std::string& form = "WAVE");

// The usual file: fmt of PCM, then data.
Bytes MakePcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& pcm);

// Little-endian bytes of 16-bit samples.
Bytes Pcm16Bytes(const std::vector<int16_t>& samples);

}  // namespace vorn_tools
