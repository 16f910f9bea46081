// The game's save files, written from their layouts: the save file
// "./save/save00.dat" (header, the managers' blocks in their order, the
// shell's own fields, the end words) and the enemy book "./save/saveeb.dat",
// each a zlib stream wrapped as a save block; and damaged forms of them for
// tests. Little-endian throughout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"
#include "formats/item_table_writer.h"

namespace vorn_tools {

// ---- enemy book ---------------------------------------------------------------------
struct EnemyBookRecord {
  uint32_t bookNumber = 0;
  uint16_t defeats = 0;
  uint8_t drop1 = 0, drop2 = 0, drop3 = 0;
};
// u32 count, then 9 bytes a record: u32 book number, u16 defeats, 3 x u8 drops.
Bytes EnemyBookPayload(const std::vector<EnemyBookRecord>& records);

// ---- the managers' blocks, in their owners' layouts -------------------------------
// The item block of an inventory without items: five u8 0 (no equipment) and
// three u32 0 (bag, storage, learned): 17 bytes.
Bytes EmptyItemBlock();
struct HeroClassRecord {
  uint8_t first = 0;
  uint32_t level = 1;
  uint32_t third = 0;
};
// The twenty classes of a new game: class 0x1 available, every level 1.
std::vector<HeroClassRecord> NewGameClassRecords();
// u32 money, u32 hit points, u32 current class bit, then (u8 available, u32
// level, u32 experience) for each class record of the class table in
// ascending bit order.
Bytes HeroStatusBlock(uint32_t money, uint32_t hitPoints, uint32_t classBit,
                      const std::vector<HeroClassRecord>& classes = NewGameClassRecords());
struct TreasureBoxState {
  uint32_t id = 0;
  uint8_t placed = 0;
};
// u32 box count, (u32 id, u8 placed) per box, u32 companion count, 29 bytes a
// companion (given whole).
Bytes FieldBlock(const std::vector<TreasureBoxState>& boxes, const std::vector<Bytes>& companions = {});
// u32 shop experience, u8 shop level.
Bytes ShopBlock(uint32_t experience, uint8_t level);
// u32 count, then (u32 id, u32 value) per global flag.
Bytes EventFlagBlock(const std::vector<std::pair<uint32_t, uint32_t>>& flags);
// u32 accepted id, u16 refresh countdown, u32 board count with the ids, u32
// pending money, u32 pending item count with the items in the item save
// format.
Bytes QuestBlock(uint32_t acceptedId, uint16_t refreshCountdown, const std::vector<uint32_t>& boardIds,
                 uint32_t pendingMoney, const std::vector<SavedItem>& pendingItems = {});
struct MapVisits {
  std::string mapName;
  Bytes cells;  // 0 or 1 each
};
// u32 map count, then per map u8 length (name + NUL), the name and the NUL,
// u32 cell count, the cells.
Bytes MapWindowBlock(const std::vector<MapVisits>& maps);

// ---- the save file --------------------------------------------------------------------
struct SaveGameContents {
  uint16_t version = 1;
  uint16_t secondWord = 1;
  Bytes itemBlock = EmptyItemBlock();
  Bytes heroStatusBlock = HeroStatusBlock(200, 28, 0x1);
  Bytes fieldBlock = FieldBlock({});
  Bytes shopBlock = ShopBlock(0, 1);
  Bytes eventBlock = EventFlagBlock({});
  Bytes questBlock = QuestBlock(0, 0, {}, 0);
  Bytes mapWindowBlock = MapWindowBlock({});
  uint32_t dayCounter = 0;
  uint8_t minimapMode = 0;
  uint8_t helpFlag = 1;
  uint32_t playTime = 0;
  uint16_t endWord1 = 1;
  uint16_t endWord2 = 1;
};
// u16 version, u16 second word, 20 reserved zero bytes, the seven blocks (items,
// hero status, field, shops, event flags, requests, map window), u32 day
// counter, u8 minimap mode, u8 help flag, u32 play time, u16 end word 1, u16
// end word 2. `blockEnds` (when given) receives the offset where the header
// and each block end, for cutting the payload at each of them.
Bytes SaveGamePayload(const SaveGameContents& contents, std::vector<size_t>* blockEnds = nullptr);

// ---- files ----------------------------------------------------------------------------
// A payload as the game writes it: deflated at zlib's default level and
// wrapped as a save block with the key.
Bytes SaveFileBytes(const Bytes& payload, uint8_t key = 0x5A);
// Damaged forms: the first `length` bytes; one byte's bits flipped (the
// checksum no longer matches, or the key and the rest are damaged).
Bytes CutBytes(const Bytes& bytes, size_t length);
Bytes FlipByte(const Bytes& bytes, size_t index);

}  // namespace vorn_tools
