/*
 * Assembles RIFF files in memory. MakePcmWave makes a format body, pairs it with the sample bytes
 * and hands both to MakeRiffFile, which frames any list of chunks; Pcm16Bytes prepares 16-bit
 * samples for it.
 */
#include "formats/wav_writer.h"

#include <stdexcept>

namespace vorn_tools {

Bytes MakeWaveFormatBody(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t formatTag,
                         uint16_t extraBytes) {
  Bytes body;
  // Bytes per sample frame: 2 channels of 16 bits give 4, and at rate 44100 the byte rate is
  // 176400.
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  PutU16(body, formatTag);
  PutU16(body, channels);
  PutU32(body, rate);
  PutU32(body, align * rate);
  PutU16(body, align);
  PutU16(body, bits);
  if (extraBytes > 0) {
    PutU16(body, extraBytes);
    body.insert(body.end(), extraBytes, 0);
  }
  return body;
}

Bytes MakeRiffFile(const std::vector<RiffChunk>& chunks, const std::string& form) {
  if (form.size() != 4) throw std::invalid_argument("RIFF form type must have four characters");
  Bytes inner;
  PutText(inner, form);
  for (const auto& chunk : chunks) {
    if (chunk.id.size() != 4) throw std::invalid_argument("RIFF chunk id must have four characters");
    PutText(inner, chunk.id);
    // The stored size leaves out the pad byte, though the outer RIFF size counts it: one 3-byte
    // chunk gives 4 + 8 + 3 + 1 = 16.
    PutU32(inner, static_cast<uint32_t>(chunk.body.size()));
    PutBytes(inner, chunk.body);
    if (chunk.body.size() % 2) PutU8(inner, 0);
  }
  Bytes file;
  PutText(file, "RIFF");
  PutU32(file, static_cast<uint32_t>(inner.size()));
  PutBytes(file, inner);
  return file;
}

Bytes MakePcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& pcm) {
  return MakeRiffFile({{"fmt ", MakeWaveFormatBody(channels, rate, bits)}, {"data", pcm}});
}

Bytes Pcm16Bytes(const std::vector<int16_t>& samples) {
  Bytes out;
  out.reserve(samples.size() * 2);
  for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace vorn_tools
