// The item files: the twelve item tables (data tables of scrambled values,
// each row in its table's layout), the rank lists "SkillRankId.txt" /
// "MagicRankId.txt" (groups of ids closed by "eof") and the recipe table
// "CreateWeponTable.tbl" (rows of eight u32). One row structure serves every
// table; each table writes the fields its layout holds, in its order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formats/byte_buffer.h"
#include "formats/tbl_writer.h"

namespace vorn_tools {

enum class ItemTable { Plain, Important, Buildup, Wepon, Ring, Guard, Skill, Magic, Hole, FixWepon, FixRing, FixGuard };

// The table's file name ("WeponItem.tbl").
const char* ItemTableFileName(ItemTable table);

using U16Pair = std::array<uint16_t, 2>;

struct ItemTableRow {
  uint32_t id = 0;
  std::string name;  // texts as the program holds them (Shift_JIS)
  std::string weaponKindName;  // weapons: "剣" ... "槌"
  uint32_t extraValue = 0;
  uint32_t requiredLevel = 0;
  std::array<uint16_t, 4> recovery{};  // hit points, weapon, ring, status reset
  U16Pair base{};                      // Fix tables write base[0] only
  uint16_t baseLimit = 0;
  uint32_t powerLevel = 0;
  uint32_t secondPower = 0;
  U16Pair upperCount{}, prefillCount{}, lowerCount{};
  int16_t prefillGroup = 0;
  std::array<uint32_t, 2> durability{};  // Fix tables write durability[0] only
  std::array<float, 2> weaponValues{};
  std::array<U16Pair, 18> params{};  // Fix tables write params[i][0] only
  uint32_t price = 0, sellPrice = 0, smithPrice = 0;
  std::string model, texture, extraText;
  std::array<std::string, 4> description;
  uint16_t armourPart = 0;
  uint16_t kindBits = 0;
  std::string armourMesh, altArmourMesh, armourTexture;
  uint8_t gloveFlag = 0;
  std::array<uint8_t, 20> classFlags{};
  std::array<uint32_t, 5> fixedUpper{}, fixedLower{};  // FixGuard writes fixedLower[0] only
  uint16_t socketLevel = 0;
  std::array<uint32_t, 5> skillValues{};  // skill rows: four motions, then the cost
  // magic rows: u32, u16, u16, u8, u8, u8, u32, u32
  uint32_t magic1 = 0;
  uint16_t magic2 = 0, magic3 = 0;
  uint8_t magic4 = 0, magic5 = 0, magic6 = 0;
  uint32_t magic7 = 0, magic8 = 0;
  std::array<uint8_t, 9> weaponKindFlags{};  // skill rows
  std::array<uint16_t, 20> learnLevels{};    // skill and magic rows
};

// The writer with the table's columns (for tests that damage a table), one
// row appended in the table's layout, and the whole file.
TblWriter MakeItemTableWriter(ItemTable table);
void AppendItemRow(TblWriter& writer, ItemTable table, const ItemTableRow& row);
Bytes MakeItemTable(ItemTable table, const std::vector<ItemTableRow>& rows);
// The fields a row of the table has.
std::size_t ItemRowFieldCount(ItemTable table);

// Groups in order: the number, its ids, "eof"; one group a line.
std::string RankListText(const std::vector<std::pair<uint32_t, std::vector<uint32_t>>>& groups);

struct RecipeRow {
  uint32_t baseId = 0, resultId = 0, price = 0;
  std::array<uint32_t, 5> materials{};
};
Bytes MakeRecipeTable(const std::vector<RecipeRow>& rows);

// ---- save blocks ---------------------------------------------------------------------
// One item's block: id, maximum and current durability, base value, the
// socket open bytes, the socket serials (any non-zero value for a filled
// socket), the filled sockets' own blocks (upper, then lower), the 18 parameters.
struct SavedItem {
  uint32_t id = 0;
  uint32_t maxDurability = 0, durability = 0;
  int16_t baseValue = 0;
  std::array<uint8_t, 5> upperOpen{}, lowerOpen{};
  std::array<std::vector<SavedItem>, 5> upper, lower;  // empty, or the one item in the socket
  std::array<int16_t, 18> params{};
};
Bytes ItemBlock(const SavedItem& item);
// The item manager's block: five slots (u8 present, then the item), then
// the bag (unworn items), storage and learned lists, each a u32 count and
// its items.
struct SavedInventory {
  std::array<std::vector<SavedItem>, 5> worn;  // weapon, ring, body, hands, legs
  std::vector<SavedItem> bag, storage, learned;
};
Bytes ItemManagerBlock(const SavedInventory& inventory);

}  // namespace vorn_tools
