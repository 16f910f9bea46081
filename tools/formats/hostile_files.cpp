/*
 * Builds extreme or cut files, mostly by giving the ordinary writers edge values; the texture pack
 * is put together field by field.
 */
#include "formats/hostile_files.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "formats/ani_writer.h"
#include "formats/effect_key_rows_transform.h"
#include "formats/effect_mta_writer.h"
#include "formats/prefixed_string.h"
#include "formats/save_block_writer.h"
#include "formats/wav_writer.h"

namespace vorn_tools {

Bytes LongTrackEffectFile() {
  EffectTable table{1, "fx", 65535, {MakeObjectNameRow({{0, "null"}})}};
  table.rows.push_back(MakeSetRotationAngleRow({{0, {0}}, {65534, {65534}}}));
  return WriteEffectMta({table}).bytes;
}

Bytes SharedMotionAni(uint16_t count) {
  MtaDocument doc = MakeAniDocument({AniMotion{0, "Walk", {{0, "P0"}, {65535, "P1"}}, {}}});
  std::vector<MtaKey>& list = doc.tables.front().rows.front().keys;
  // Number 0 is already there from the AniMotion above, so a count of 0 or 1 gives the same file.
  for (uint32_t number = 1; number < count; ++number) {
    list.push_back(MtaKey{static_cast<uint16_t>(number), {{std::string("Walk")}}});
  }
  return WriteMta(doc).bytes;
}

Bytes LongMotionsAni(uint16_t count) {
  std::vector<AniMotion> motions;
  for (uint32_t m = 0; m < count; ++m) {
    motions.push_back(AniMotion{static_cast<uint16_t>(m), "M" + std::to_string(m), {{0, "P0"}, {65535, "P1"}}, {}});
  }
  return WriteAni(motions);
}

Bytes ZerosZlibStream(uint64_t bytes) {
  constexpr uint64_t kPiece = 1u << 20;
  // Zero is refused as well; 3 MiB becomes three repeats of the 1 MiB piece.
  if (bytes == 0 || bytes % kPiece != 0) throw std::invalid_argument("ZerosZlibStream: not a whole number of MiB");
  return ZlibCompressRepeated(Bytes(kPiece, 0), bytes / kPiece);
}

Bytes CutWaveFile(uint32_t sampleBytes) {
  Bytes file = MakePcmWave(1, 22050, 16, Bytes(sampleBytes, 1));
  // Only the tail goes: with 1,000 sample bytes the last 500 are dropped, while the header still
  // declares them.
  file.resize(file.size() - sampleBytes / 2);
  return file;
}

Bytes OversizedTexturePack() {
  Bytes pack;
  PutU32(pack, 1);
  PutString32(pack, "a");
  // Count, name length, "a" with its NUL, and this offset itself: 14 bytes.
  PutU32(pack, 4 + 4 + 2 + 4);  // the entry follows the directory
  PutU32(pack, 1);
  // The product is 2^32 pixels, which wraps to 0 in 32 bits.
  PutU32(pack, 0x10000);
  PutU32(pack, 0x10000);
  return pack;
}

}  // namespace vorn_tools
