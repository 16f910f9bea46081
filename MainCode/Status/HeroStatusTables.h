// The process-wide tables behind the hero status: the class table ("TitleTable
// .tbl", by class bit in ascending order), the experience tables ("Exp.tbl",
// "ExtraExp.tbl": per level the cumulative experience needed to leave it) and
// the passive table ("PassiveTable.tbl", by passive id). Filled once, before
// the first hero status is used, and kept until the program ends; a new game
// or a load changes only the classes' progress.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Common/TTableReader.h"
#include "Status/TClassRecord.h"

namespace vornSDK::Utility {
class CFileSystemManager;
}

// A row of the experience tables: the step from the level to the next.
struct TExpRecord {
  uint32_t level = 0;
  uint32_t experienceStep = 0;
};

// A passive: its name, its value and, per class bit, the class level that
// grants it (only the classes that grant it).
class TPassiveRecord {
 public:
  static constexpr int ClassCount = 20;

  TPassiveRecord() = default;
  TPassiveRecord(const TPassiveRecord&) = default;
  TPassiveRecord& operator=(const TPassiveRecord&) = default;
  virtual ~TPassiveRecord() = default;

  // id, name, value bits, then the 20 required levels of bits 1 << 0 to
  // 1 << 19 (0: not granted by that class).
  bool ReadRow(vornSDK::Common::IByteStream& stream);

  uint32_t id = 0;
  std::string name;
  float value = 0.0f;
  std::map<uint32_t, uint16_t> classRequirements;
};

using TClassTableReader = TTableReader<TClassRecord>;
using TExpTableReader = TTableReader<TExpRecord>;
using TPassiveTableReader = TTableReader<TPassiveRecord>;

using ClassTable = std::map<uint32_t, TClassRecord>;
using ExpTable = std::map<uint32_t, uint32_t>;
using PassiveTable = std::map<uint32_t, TPassiveRecord>;

// Reads the four tables, in the order class, experience, extra experience,
// passive, through the game's resource file systems, unless they are read
// already. A missing table raises, naming it; a damaged row ends its table
// (logged), the rows before it kept.
void LoadHeroStatusTables();
// Reads them afresh through the file systems given, replacing what was read.
void LoadHeroStatusTables(vornSDK::Utility::CFileSystemManager& fileSystems);
bool HeroStatusTablesLoaded();

ClassTable& GetClassTable();
ExpTable& GetExpTable();
ExpTable& GetExtraExpTable();
PassiveTable& GetPassiveTable();
// The cumulative experience needed to leave the level; 0 for a level the
// table does not hold.
uint32_t GetExpToLeave(const ExpTable& table, uint32_t level);
