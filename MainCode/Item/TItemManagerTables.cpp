// The item manager's data: the twelve item tables, the two rank lists and the
// recipe table, read once when the manager is made; and the starting items.
#include <cstdlib>
#include <sstream>

#include "Common/TTableReader.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornNotFound.h"
#include "Common/vornString.h"
#include "Global/SharedServices.h"
#include "Item/TItemManager.h"
#include "Utility/vornFileSystemManager.h"

using namespace vornSDK;

namespace {

[[noreturn]] void RaiseMissing(const char* name, const char* file, long line) {
  Common::RaiseNotFound(name, Common::MountedArchives, file, static_cast<int>(line));
}

// The stream returned is never null: with no resource file systems set, or no file of that name in
// them, the call raises instead.
VTL::smart_ptr<Common::IByteStream> OpenItemFile(const char* name, const char* file, long line) {
  VTL::smart_ptr<Common::IByteStream> stream;
  if (ResourceFileSystems) stream = ResourceFileSystems->OpenByName(name);
  if (!stream) RaiseMissing(name, file, line);
  return stream;
}

// A table is parsed whole before any of its rows is filed.
template <class TRecord>
struct TParsedTable {
  const char* name;
  TTableReader<TRecord> reader;

  void Parse() {
    VTL::smart_ptr<Common::IByteStream> stream = OpenItemFile(name, __FILE__, __LINE__);
    // A damaged table does not stop the loading. The row number logged is the count of rows kept,
    // so three kept rows give "row 3", counted from 0.
    if (!reader.Parse(*stream)) {
      Common::WriteLogLine(Common::MakeString("%s: damaged at row %lu; the rows before it are kept", name,
                                              static_cast<unsigned long>(reader.GetRows().size())),
                           "TItemManager::LoadTables");
    }
  }
  void File(TItemManager& manager) {
    for (const TRecord& row : reader.GetRows()) manager.FileRecord(row);
  }
};

std::string ReadWholeText(const char* name, long line) {
  // The missing-list failures keep their own lines, which reports quote.
  VTL::smart_ptr<Common::IByteStream> stream;
  if (ResourceFileSystems) stream = ResourceFileSystems->OpenByName(name);
  if (!stream) RaiseMissing(name, "Item\\TItemManager", line);
  // Only a missing file raises. An empty file or a failed read gives an empty text, from which
  // ReadRankList makes no groups.
  std::string text(stream->GetSize(), '\0');
  if (!text.empty() && !stream->Read(text.data(), static_cast<uint32_t>(text.size()))) text.clear();
  return text;
}

constexpr long SkillRankListLine = 1556;
constexpr long MagicRankListLine = 1584;

}  // namespace

// Copies just the TItemRecord part of a row; nothing is lost, since the row classes add only
// ReadRow. An id filed before gets the new record in place of the old one.
void TItemManager::FileRecord(const TItemRecord& record) {
  records[record.itemId] = VTL::smart_ptr<TItemRecord>(new TItemRecord(record));
}

// Logs and returns null for an unknown id; RecordOf is the form for callers that cannot go on
// without a record, and throws.
const TItemRecord* TItemManager::GetItemRecord(uint32_t itemId) const {
  const auto found = records.find(itemId);
  if (found == records.end()) {
    Common::WriteLogLine(Common::MakeString("TItemManager::GetItemRecord: no item record of id %lu",
                                            static_cast<unsigned long>(itemId)),
                         "item record missing");
    return nullptr;
  }
  // The pointer is borrowed: records keeps owning the object, and filing the same id again
  // replaces it.
  return found->second.operator->();
}

const TItemRecord& TItemManager::RecordOf(uint32_t itemId) const {
  const TItemRecord* record = GetItemRecord(itemId);
  if (record == nullptr) {
    VORN_THROW(Common::CException,
               Common::MakeString("TItemManager: item %lu has no item record", static_cast<unsigned long>(itemId)));
  }
  return *record;
}

// ReadLearnLevels calls this while the skill and magic tables are parsed. Entries stay in the
// order they come, not sorted by level.
void TItemManager::AddLearnEntry(uint32_t classBit, uint16_t level, uint32_t itemId) {
  learnList[classBit].emplace_back(level, itemId);
}

// The words are split by any white space, so line breaks mean nothing. A group is its number, then
// item ids up to "eof", which closes the group and not the text: "2 7001 7101 eof 3 7201" puts
// 7001 and 7101 in group 2 and 7201 in group 3.
void TItemManager::ReadRankList(const std::string& text, RankList& list) const {
  std::istringstream words(text);
  std::string word;
  std::map<uint8_t, std::vector<uint32_t>>* group = nullptr;
  while (words >> word) {
    if (word == "eof") {
      group = nullptr;
      continue;
    }
    const uint32_t number = static_cast<uint32_t>(std::strtol(word.c_str(), nullptr, 10));
    if (group == nullptr) {
      group = &list[number];
      // A group number that comes twice starts over, so its last list stands.
      group->clear();
      continue;
    }
    // The text gives no level; it comes from the item's record, so the item tables must be filed
    // before the rank lists are read. An id without a record throws.
    const TItemRecord& record = RecordOf(number);
    (*group)[static_cast<uint8_t>(record.socketLevel)].push_back(number);
  }
}

void TItemManager::LoadTables() {
  TParsedTable<TPlainItemRecord> plain{"Item.tbl", {}};
  TParsedTable<TInportantItemRecord> important{"InportantItem.tbl", {}};
  TParsedTable<TBuildupItemRecord> buildup{"BuildupItem.tbl", {}};
  TParsedTable<TWeponItemRecord> weapons{"WeponItem.tbl", {}};
  TParsedTable<TRingItemRecord> rings{"RingItem.tbl", {}};
  TParsedTable<TGuardItemRecord> guards{"GuardItem.tbl", {}};
  TParsedTable<TSkillItemRecord> skills{"SkillItem.tbl", {}};
  TParsedTable<TMagicItemRecord> magic{"MagicItem.tbl", {}};
  TParsedTable<THoleItemRecord> holes{"HoleItem.tbl", {}};
  TParsedTable<TFixWeponItemRecord> fixWeapons{"FixWeponItem.tbl", {}};
  TParsedTable<TFixRingItemRecord> fixRings{"FixRingItem.tbl", {}};
  TParsedTable<TFixGuardItemRecord> fixGuards{"FixGuardItem.tbl", {}};
  plain.Parse();
  important.Parse();
  buildup.Parse();
  weapons.Parse();
  rings.Parse();
  guards.Parse();
  // Parsing these two does more than collect rows: each row also registers its skill or magic data
  // and adds learn entries through GetItemManager(), which must therefore already return this
  // manager. Skills come first, so LearnForLevel meets them before magic.
  skills.Parse();
  magic.Parse();
  holes.Parse();
  fixWeapons.Parse();
  fixRings.Parse();
  fixGuards.Parse();
  // A later table wins an id both hold.
  plain.File(*this);
  important.File(*this);
  buildup.File(*this);
  weapons.File(*this);
  rings.File(*this);
  guards.File(*this);
  skills.File(*this);
  magic.File(*this);
  holes.File(*this);
  fixWeapons.File(*this);
  fixRings.File(*this);
  fixGuards.File(*this);

  ReadRankList(ReadWholeText("SkillRankId.txt", SkillRankListLine), skillRanks);
  ReadRankList(ReadWholeText("MagicRankId.txt", MagicRankListLine), magicRanks);

  TTableReader<TCreateWeponRecord> recipeRows;
  VTL::smart_ptr<Common::IByteStream> stream = OpenItemFile("CreateWeponTable.tbl", __FILE__, __LINE__);
  if (!recipeRows.Parse(*stream)) {
    Common::WriteLogLine("CreateWeponTable.tbl: damaged; the rows before it are kept", "TItemManager::LoadTables");
  }
  for (const TCreateWeponRecord& row : recipeRows.GetRows()) AddRecipe(row);
}

void TItemManager::GiveStartingItems() {
  for (uint32_t id : {7001u, 7101u, 7201u, 7301u, 7401u, 7501u}) {
    const ItemPtr item = CreateItem(id);
    AddLearned(item);
  }
  // One item is both worn in armour slot 0 and carried in the bag, so it is created once and
  // handed to both.
  const ItemPtr body = CreateItem(15050);
  armour[0] = body;
  AddToBag(body);
  // An item the bag has no room for stays filed only.
  for (uint32_t id : {3250u, 3050u, 3550u, 3750u, 4100u, 4101u, 4102u, 4103u, 4104u, 4105u}) AddToBag(CreateItem(id));
}
