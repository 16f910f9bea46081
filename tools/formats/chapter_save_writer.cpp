/*
 * Lays out a chapter save payload block by block in one buffer and, if asked, records where each
 * block ends.
 */
#include "formats/chapter_save_writer.h"

namespace vorn_tools {

Bytes ChapterSavePayload(const ChapterSaveContents& contents, std::vector<size_t>* blockEnds) {
  Bytes out;
  // Appends to the caller's list without clearing it. Six ends are added; the first is 2 + 2 + 20
  // = 24 and the last is the payload's size.
  auto mark = [&] {
    if (blockEnds) blockEnds->push_back(out.size());
  };
  PutU16(out, contents.version);
  PutU16(out, contents.secondWord);
  out.insert(out.end(), 20, 0);
  mark();
  PutBytes(out, contents.itemBlock);
  mark();
  PutU32(out, contents.money);
  PutU32(out, contents.hitPoints);
  PutU32(out, contents.classBit);
  for (int k = 0; k < ChapterClassCount; ++k) {
    PutU8(out, 1);
    // Classes beyond the given levels get level 1; levels beyond ChapterClassCount are ignored.
    PutU32(out, k < static_cast<int>(contents.classLevels.size()) ? contents.classLevels[k] : 1);
    PutU32(out, 0);
  }
  mark();
  PutU32(out, static_cast<uint32_t>(contents.boxes.size()));
  for (const TreasureBoxState& box : contents.boxes) {
    PutU32(out, box.id);
    PutU8(out, box.placed);
  }
  PutU32(out, contents.companions);
  for (uint32_t c = 0; c < contents.companions; ++c) {
    // Each companion is a record of 24 zero bytes.
    PutU32(out, 0), PutU32(out, 0), PutU32(out, 0), PutU8(out, 0);
    PutU16(out, 0), PutU8(out, 0), PutU32(out, 0), PutU32(out, 0);
  }
  mark();
  PutU32(out, contents.shopExperience);
  PutU8(out, contents.shopLevel);
  mark();
  PutU32(out, static_cast<uint32_t>(contents.flags.size()));
  for (const auto& [id, value] : contents.flags) {
    PutU32(out, id);
    PutU32(out, value);
  }
  mark();
  return out;
}

}  // namespace vorn_tools
