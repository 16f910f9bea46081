/*
 * Encodes interleaved 16-bit samples into a complete Ogg Vorbis stream in memory. Samples go to
 * the encoder in chunks, the encoder yields blocks, blocks become packets, and packets are
 * gathered into pages that are appended to the result. Each stage is drained before the next chunk
 * goes in, and an empty chunk at the end makes the encoder release what it still holds.
 */
#include "formats/ogg_vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <stdexcept>

namespace vorn_tools {

namespace {

// Copies the page at once, since libogg owns its memory and may reuse it on the next call for the
// stream.
void PutPage(Bytes& out, const ogg_page& page) {
  PutBytes(out, page.header, static_cast<size_t>(page.header_len));
  PutBytes(out, page.body, static_cast<size_t>(page.body_len));
}

}  // namespace

Bytes EncodeOggVorbis(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples, float quality,
                      int serial) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), quality) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("vorbis encoder refused the channels, rate or quality");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  Bytes out;
  ogg_packet header, commentPacket, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) PutPage(out, page);

  const size_t frames = samples.size() / channels;
  constexpr size_t kChunk = 1024;
  size_t done = 0;
  bool finished = false;
  while (!finished) {
    // 2500 frames go in as 1024, 1024 and 452; the next round gets 0, which marks the end of the
    // stream.
    const size_t n = std::min(kChunk, frames - done);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) {
          // Scales to -1.0 up to just under 1.0, and splits the interleaved samples into one
          // buffer per channel.
          buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
        }
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          PutPage(out, page);
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
    if (n == 0) finished = true;
  }
  while (ogg_stream_flush(&stream, &page) != 0) PutPage(out, page);

  // Released in reverse order of setup: the block and the encoder state refer to info, so info
  // goes last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace vorn_tools
