// The enemy book: for every monster kind with a book number, how often the
// hero has defeated it (at most 9999) and which of its three drop items the
// hero has received. It has its own save file, "./save/saveeb.dat" with the
// backup "./save/saveeb.dat.bak", read whenever the book is built, so its
// counts survive a new game and a load; SaveGame writes it after the save file.
// Records of the file whose book number no monster of this program carries are
// kept and written back after the program's own.
//
// The file (wrapped and deflated like the save file): u32 count, then per
// record u32 book number, u16 defeats, u8 drop 1, u8 drop 2, u8 drop 3.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "VTL/smart_ptr.h"

class TMonsterData;

class TEnemyBookEntry {
 public:
  static constexpr uint16_t MaxDefeats = 9999;

  explicit TEnemyBookEntry(const TMonsterData* monster) : monster(monster) {}
  virtual ~TEnemyBookEntry() = default;

  // One more defeat, never above 9999; answers the new count.
  uint16_t AddDefeat();
  uint16_t GetDefeatCount() const { return defeatCount; }
  void SetDefeatCount(uint16_t count) { defeatCount = count; }
  const TMonsterData* GetMonster() const { return monster; }

  const TMonsterData* monster;  // not owned
  // Set by the drop roll when the monster's drop item 1, 2 or 3 drops.
  uint8_t drop1 = 0;
  uint8_t drop2 = 0;
  uint8_t drop3 = 0;

 private:
  uint16_t defeatCount = 0;
};

// A record of the file that this program has no monster for.
class TEnemyBookForeignRecord {
 public:
  virtual ~TEnemyBookForeignRecord() = default;

  uint32_t bookNumber = 0;
  uint16_t defeatCount = 0;
  uint8_t drop1 = 0;
  uint8_t drop2 = 0;
  uint8_t drop3 = 0;
};

class TEnemyBookManager {
 public:
  using EntryMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<TEnemyBookEntry>>;
  using ForeignMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<TEnemyBookForeignRecord>>;
  // What GetEntries fills: book number to entry (not owned).
  using EntryView = std::map<uint32_t, TEnemyBookEntry*>;

  static constexpr const char* FileName = "./save/saveeb.dat";

  // One entry per monster data record with a book number (the earlier
  // monster id keeps a number met twice), then the book file.
  TEnemyBookManager();
  virtual ~TEnemyBookManager() = default;

  // Releases the singleton and builds it anew, reading the book file again;
  // entries of the old manager become invalid. Run by every new game and load.
  static void Reset();
  // The current singleton, and putting a held one back in its place: a load
  // that fails after the reset gives the running game its book back, with the
  // defeats not saved yet.
  static vornSDK::VTL::smart_ptr<TEnemyBookManager> Hold();
  static void Reinstate(const vornSDK::VTL::smart_ptr<TEnemyBookManager>& book);

  // The entry of a book number the book holds; null for another.
  TEnemyBookEntry* GetEntry(uint32_t bookNumber) const;
  // Empties `out`, then puts the entries of the range (0: below 100, 1: 100 to
  // 205, 2: 206 and above, other values: none) in ascending book number,
  // leaving out the first `skip` and putting at most `count` (0: no limit).
  // Answers the number put.
  uint32_t GetEntries(EntryView& out, uint8_t range, uint32_t skip, uint16_t count) const;

  // Writes the book file after backing the old one up. A failure is told to
  // the player as a notice; nothing is lost.
  void Save() const;
  // Reads the book file (by the constructor). A damaged file is read from its
  // backup when that one is whole; otherwise the records read before the
  // damage stay and the player is told.
  void Load();

  const EntryMap& GetAllEntries() const { return entries; }
  const ForeignMap& GetForeignRecords() const { return foreignRecords; }

 private:
  struct Record {
    uint32_t bookNumber;
    uint16_t defeatCount;
    uint8_t drops[3];
  };
  // Reads a book file into `records`; true when it was read whole, else the
  // records before the damage are kept and `fault` says what went wrong.
  static bool ReadBookFile(const std::string& path, std::vector<Record>& records, std::string& fault);
  void Apply(const Record& record);
  void WriteFile() const;

  EntryMap entries;
  ForeignMap foreignRecords;
};

// The singleton, built on first use.
TEnemyBookManager* GetEnemyBookManager();
// The release at the end of the process.
void ReleaseEnemyBookManager();
