// Ogg Vorbis files encoded from 16-bit PCM (VBR at a chosen quality). Chained
// files are the links written one after another, each with its own serial.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

// samples: interleaved 16-bit frames of `channels` channels. Throws
// std::runtime_error when the encoder refuses the parameters.
Bytes EncodeOggVorbis(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples,
                      float quality = 0.4f, int serial = 1);

}  // namespace vorn_tools
