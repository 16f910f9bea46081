/*
 * Assembles a save game from separately built blocks. SaveGamePayload joins the finished blocks in
 * a fixed order between a header and closing fields, and SaveFileBytes compresses and then wraps
 * the result. Two small helpers return shortened or altered copies of a byte sequence.
 */
#include "formats/save_file_writer.h"

#include <algorithm>
#include <stdexcept>

#include "formats/save_block_writer.h"

namespace vorn_tools {

// The count comes first, then 9 bytes per record: 4 + 2 + 3.
Bytes EnemyBookPayload(const std::vector<EnemyBookRecord>& records) {
  Bytes out;
  PutU32(out, static_cast<uint32_t>(records.size()));
  for (const EnemyBookRecord& r : records) {
    PutU32(out, r.bookNumber);
    PutU16(out, r.defeats);
    PutU8(out, r.drop1);
    PutU8(out, r.drop2);
    PutU8(out, r.drop3);
  }
  return out;
}

// Five zero slot bytes and three zero list counts, 17 bytes in all.
Bytes EmptyItemBlock() {
  Bytes out;
  for (int slot = 0; slot < 5; ++slot) PutU8(out, 0);
  for (int list = 0; list < 3; ++list) PutU32(out, 0);
  return out;
}

std::vector<HeroClassRecord> NewGameClassRecords() {
  std::vector<HeroClassRecord> classes(20);
  classes[0].first = 1;
  return classes;
}

Bytes HeroStatusBlock(uint32_t money, uint32_t hitPoints, uint32_t classBit,
                      const std::vector<HeroClassRecord>& classes) {
  Bytes out;
  PutU32(out, money);
  PutU32(out, hitPoints);
  PutU32(out, classBit);
  // No count is stored, so the number of classes shows only in the block's length: 20 records give
  // 12 + 20 x 9 = 192 bytes.
  for (const HeroClassRecord& c : classes) {
    PutU8(out, c.first);
    PutU32(out, c.level);
    PutU32(out, c.third);
  }
  return out;
}

Bytes FieldBlock(const std::vector<TreasureBoxState>& boxes, const std::vector<Bytes>& companions) {
  Bytes out;
  PutU32(out, static_cast<uint32_t>(boxes.size()));
  for (const TreasureBoxState& box : boxes) {
    PutU32(out, box.id);
    PutU8(out, box.placed);
  }
  PutU32(out, static_cast<uint32_t>(companions.size()));
  for (const Bytes& companion : companions) {
    // Companions are stored without a length of their own, so one of another size would shift
    // everything after it.
    if (companion.size() != 29) throw std::invalid_argument("FieldBlock: a companion record is 29 bytes");
    PutBytes(out, companion);
  }
  return out;
}

Bytes ShopBlock(uint32_t experience, uint8_t level) {
  Bytes out;
  PutU32(out, experience);
  PutU8(out, level);
  return out;
}

Bytes EventFlagBlock(const std::vector<std::pair<uint32_t, uint32_t>>& flags) {
  Bytes out;
  PutU32(out, static_cast<uint32_t>(flags.size()));
  for (const auto& [id, value] : flags) {
    PutU32(out, id);
    PutU32(out, value);
  }
  return out;
}

Bytes QuestBlock(uint32_t acceptedId, uint16_t refreshCountdown, const std::vector<uint32_t>& boardIds,
                 uint32_t pendingMoney, const std::vector<SavedItem>& pendingItems) {
  Bytes out;
  PutU32(out, acceptedId);
  PutU16(out, refreshCountdown);
  PutU32(out, static_cast<uint32_t>(boardIds.size()));
  for (uint32_t id : boardIds) PutU32(out, id);
  PutU32(out, pendingMoney);
  PutU32(out, static_cast<uint32_t>(pendingItems.size()));
  for (const SavedItem& item : pendingItems) PutBytes(out, ItemBlock(item));
  return out;
}

Bytes MapWindowBlock(const std::vector<MapVisits>& maps) {
  Bytes out;
  PutU32(out, static_cast<uint32_t>(maps.size()));
  for (const MapVisits& map : maps) {
    // The one-byte length counts the NUL, which leaves 254 bytes for the name.
    if (map.mapName.size() + 1 > 255) throw std::invalid_argument("MapWindowBlock: a map name is at most 254 bytes");
    PutU8(out, static_cast<uint8_t>(map.mapName.size() + 1));
    PutText(out, map.mapName);
    PutU8(out, 0);
    PutU32(out, static_cast<uint32_t>(map.cells.size()));
    PutBytes(out, map.cells);
  }
  return out;
}

// Each mark appends the current size to blockEnds without clearing it first. One call adds nine
// offsets: after the 24-byte header, after each of the seven blocks, and after the day counter
// group. The two end words lie beyond the last mark.
Bytes SaveGamePayload(const SaveGameContents& c, std::vector<size_t>* blockEnds) {
  Bytes out;
  auto mark = [&] {
    if (blockEnds != nullptr) blockEnds->push_back(out.size());
  };
  PutU16(out, c.version);
  PutU16(out, c.secondWord);
  for (int i = 0; i < 20; ++i) PutU8(out, 0);
  mark();
  for (const Bytes* block : {&c.itemBlock, &c.heroStatusBlock, &c.fieldBlock, &c.shopBlock, &c.eventBlock,
                             &c.questBlock, &c.mapWindowBlock}) {
    PutBytes(out, *block);
    mark();
  }
  PutU32(out, c.dayCounter);
  PutU8(out, c.minimapMode);
  PutU8(out, c.helpFlag);
  PutU32(out, c.playTime);
  mark();
  PutU16(out, c.endWord1);
  PutU16(out, c.endWord2);
  return out;
}

// Compression comes first, so the block's checksum covers the scrambled form of the compressed
// bytes.
Bytes SaveFileBytes(const Bytes& payload, uint8_t key) { return WrapSaveBlock(ZlibCompress(payload), key); }

Bytes CutBytes(const Bytes& bytes, size_t length) {
  // A length past the end yields a full copy.
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(length, bytes.size())));
}

Bytes FlipByte(const Bytes& bytes, size_t index) {
  Bytes out = bytes;
  // Inverting all eight bits always changes the byte; an index past the end leaves the copy equal
  // to the input.
  if (index < out.size()) out[index] ^= 0xFF;
  return out;
}

}  // namespace vorn_tools
