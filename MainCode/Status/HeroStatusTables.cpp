/*
 * Holds the class, experience, extra experience and passive tables in one static set and hands out
 * references to it. A load reads all four files into a fresh set and only then moves them into the
 * held one, so an exception while reading leaves the held tables as they were.
 */
#include "Status/HeroStatusTables.h"

#include "Common/ReadGameTable.h"
#include "Common/TScrambledRow.h"
#include "Global/SharedServices.h"
#include "Utility/vornFileSystemManager.h"

using namespace vornSDK;
using namespace vornSDK::Common;

namespace {

struct THeroStatusTables {
  bool loaded = false;
  ClassTable classes;
  ExpTable experience;
  ExpTable extraExperience;
  PassiveTable passives;
};

THeroStatusTables& Tables() {
  static THeroStatusTables tables;
  return tables;
}

// Turns steps into totals in row order: steps 0, 100, 150 are filed as 0, 100, 250. If a level
// appears twice, the later total stands.
void FileExperience(ExpTable& table, const std::vector<TExpRecord>& rows) {
  uint32_t sum = 0;
  for (const TExpRecord& row : rows) {
    sum += row.experienceStep;
    table[row.level] = sum;
  }
}

}  // namespace

bool TPassiveRecord::ReadRow(IByteStream& s) {
  TScrambledRow in(s);
  uint16_t required[ClassCount] = {};
  in.U32(id).Text(name).F32(value);
  for (uint16_t& level : required) in.U16(level);
  // On a short row id, name and value may already be changed, but the class requirements are still
  // the old ones.
  if (!in.ok) return false;
  classRequirements.clear();
  for (int i = 0; i < ClassCount; ++i) {
    // Only classes with a level other than 0 get an entry: a 5 in the second place is filed under
    // 1u << 1 = 2.
    if (required[i] != 0) classRequirements[1u << i] = required[i];
  }
  return true;
}

void LoadHeroStatusTables() {
  // Reads only the first time; the overload with a file system manager reads again on every call.
  if (!Tables().loaded) LoadHeroStatusTables(*ResourceFileSystems);
}

void LoadHeroStatusTables(Utility::CFileSystemManager& fileSystems) {
  THeroStatusTables fresh;
  ReadGameTable<TClassRecord>(fileSystems, "TitleTable.tbl", "LoadHeroStatusTables",
                          [&fresh](const TClassRecord& row) { fresh.classes[row.classBit] = row; });
  const std::pair<ExpTable*, const char*> experienceFiles[] = {{&fresh.experience, "Exp.tbl"},
                                                                 {&fresh.extraExperience, "ExtraExp.tbl"}};
  for (const auto& [table, name] : experienceFiles) {
    std::vector<TExpRecord> rows;
    ReadGameTable<TExpRecord>(fileSystems, name, "LoadHeroStatusTables", [&rows](const TExpRecord& row) { rows.push_back(row); });
    FileExperience(*table, rows);
  }
  ReadGameTable<TPassiveRecord>(fileSystems, "PassiveTable.tbl", "LoadHeroStatusTables",
                            [&fresh](const TPassiveRecord& row) { fresh.passives[row.id] = row; });
  // The hero status points at its current class record: a reload refills the
  // records in place, so that pointer stays on a live record.
  THeroStatusTables& held = Tables();
  // Only classes missing from the new file are erased. The others are assigned in their existing
  // map nodes, which keeps their addresses; swapping the whole map would not.
  std::erase_if(held.classes, [&fresh](const auto& entry) { return fresh.classes.count(entry.first) == 0; });
  for (auto& [bit, record] : fresh.classes) held.classes[bit] = std::move(record);
  held.experience = std::move(fresh.experience);
  held.extraExperience = std::move(fresh.extraExperience);
  held.passives = std::move(fresh.passives);
  held.loaded = true;
}

bool HeroStatusTablesLoaded() { return Tables().loaded; }

// The getters do not load anything: before the first load they answer empty tables.
ClassTable& GetClassTable() { return Tables().classes; }
ExpTable& GetExpTable() { return Tables().experience; }
ExpTable& GetExtraExpTable() { return Tables().extraExperience; }
PassiveTable& GetPassiveTable() { return Tables().passives; }

uint32_t GetExpToLeave(const ExpTable& table, uint32_t level) {
  const auto found = table.find(level);
  // A level without a row answers 0, the same as a row whose total is 0.
  return found == table.end() ? 0 : found->second;
}
