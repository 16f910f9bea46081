// Another chapter's save file ("./save/save01.dat" for chapter "01"), written
// up to the part the carry-over reads: u16 version (11001 for chapter "01"),
// u16 second word, 20 reserved bytes, the item block, the hero status block
// (u32 money, u32 hit points, u32 class bit, then u8, u32 level, u32 for each
// of the twenty classes in ascending key), the field block (u32 n, n x (u32,
// u8); u32 m, m x (u32, u32, u32, u8, u16, u8, u32, u32)), the shop block
// (u32, u8) and the event flag block (u32 count, count x (u32 id, u32
// value)). Wrapped and compressed as this chapter's save (SaveFileBytes);
// damaged forms come from CutBytes and FlipByte.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "formats/save_file_writer.h"

namespace vorn_tools {

inline constexpr uint16_t ChapterOneVersion = 11001;
inline constexpr int ChapterClassCount = 20;

struct ChapterSaveContents {
  uint16_t version = ChapterOneVersion;
  uint16_t secondWord = 1;
  Bytes itemBlock = EmptyItemBlock();
  uint32_t money = 500, hitPoints = 80, classBit = 0x1;
  // Levels of the twenty classes in ascending key (missing ones are level 1).
  std::vector<uint32_t> classLevels;
  std::vector<TreasureBoxState> boxes;
  uint32_t companions = 0;  // each written as its eight fields, zero
  uint32_t shopExperience = 0;
  uint8_t shopLevel = 1;
  std::vector<std::pair<uint32_t, uint32_t>> flags;
};

// `blockEnds` (when given) receives the offset where the header and each
// block end.
Bytes ChapterSavePayload(const ChapterSaveContents& contents, std::vector<size_t>* blockEnds = nullptr);

}  // namespace vorn_tools
