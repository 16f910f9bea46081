/*
 * Keeps what outlasts a single map: the field tables, the companions and the object managers of
 * maps to be kept. SetCurrentMap and CreateObjectManager bring a map in, Update and UpdateModels
 * run on it, and LeaveMap clears what belonged to it. heroSide holds plain pointers to the hero's
 * side, allies owns the monsters among them, and enemies points into the current object manager
 * and is null between maps. Save and Load carry only the treasure boxes and the companions.
 */
#include "Field/TFieldManager.h"

#include "Char/TCharacter.h"
#include "Common/TCheckedReader.h"
#include "Common/TTableReader.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornNotFound.h"
#include "Field/TFieldModel.h"
#include "Global/EventServices.h"
#include "Global/FieldClock.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Interface/TInterfaceManager.h"
#include "Status/TAllyStatus.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;
using namespace vornSDK::Common;

namespace {

// Made by the first GetFieldManager call. Reset and ReleaseFieldManager let the object go, so a
// pointer from GetFieldManager must not be kept across them.
VTL::smart_ptr<TFieldManager> fieldManager;

// Opens the table through the file systems and hands every row read to
// `file`, in file order. A damaged row ends the table: the rows before it
// stay, and the log says so.
template <class TRecord, class FileRow>
void ReadTable(Utility::CFileSystemManager& fileSystems, const char* name, FileRow file) {
  VTL::smart_ptr<IByteStream> stream = fileSystems.OpenByName(name);
  // A missing table raises; only damage inside a table is tolerated.
  if (!stream) RaiseNotFound(name, Common::MountedArchives, __FILE__, __LINE__);
  TTableReader<TRecord> reader;
  if (!reader.Parse(*stream)) {
    WriteLogLine(MakeString("%s: damaged after %lu rows; those rows are kept", name,
                            static_cast<unsigned long>(reader.GetRows().size())),
                 "TFieldManager");
  }
  for (const TRecord& row : reader.GetRows()) file(row);
}

// A map of the extra dungeon: its pop points refuse the night and the end of
// the run (they raise), so a kept one sits both out.
bool HasExtraPopPoints(const TFieldObjectManager& objects) {
  for (const auto& [id, point] : objects.GetPopPoints()) {
    if (dynamic_cast<const TExtraPopPoint*>(point.get()) != nullptr) return true;
  }
  return false;
}

}  // namespace

// ResourceFileSystems must be set before the first GetFieldManager or Reset, because the tables
// are read right here.
TFieldManager::TFieldManager() : TFieldManager(*ResourceFileSystems) {}

TFieldManager::TFieldManager(Utility::CFileSystemManager& fileSystems) { ReadTables(fileSystems); }

TFieldManager::~TFieldManager() = default;

void TFieldManager::ReadTables(Utility::CFileSystemManager& fileSystems) {
  LoadPopPointTable(fileSystems);
  // A later row of a key replaces the earlier one; the treasure list keeps all.
  ReadTable<TFieldRecord>(fileSystems, "Field.tbl", [this](const TFieldRecord& r) { fieldRecords[r.mapFile] = r; });
  ReadTable<TTreasureRecord>(fileSystems, "Treasure.tbl", [this](const TTreasureRecord& r) { treasures.push_back(r); });
  ReadTable<TTreasureBoxRecord>(fileSystems, "TreasureBox.tbl",
                                [this](const TTreasureBoxRecord& r) { treasureBoxes[r.boxId] = r; });
  ReadTable<TExtraFieldRecord>(fileSystems, "ExtraField.tbl",
                               [this](const TExtraFieldRecord& r) { extraFields[r.floor] = r; });
  ReadTable<TExtraBossRecord>(fileSystems, "ExtraBoss.tbl",
                              [this](const TExtraBossRecord& r) { extraBosses[r.key] = r; });
}

void TFieldManager::Reset() {
  // The new manager is complete before it replaces the old one, so a table that raises leaves the
  // old one in place. Companions, box flags and kept maps do not carry over.
  VTL::smart_ptr<TFieldManager> fresh(new TFieldManager);
  fieldManager = fresh;
}

TFieldManager* GetFieldManager() {
  if (!fieldManager) fieldManager = VTL::smart_ptr<TFieldManager>(new TFieldManager);
  return fieldManager.operator->();
}

void ReleaseFieldManager() { fieldManager.reset(); }

// ---- save block ------------------------------------------------------------

void TFieldManager::Save(IByteStream& stream) const {
  auto putU32 = [&stream](uint32_t value) {
    // Lowest byte first whatever the machine: 0x01020304 is written as 04 03 02 01.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    if (!stream.Write(bytes, 4)) VORN_THROW(CRuntimeException, "TFieldManager::Save");
  };
  putU32(static_cast<uint32_t>(treasureBoxes.size()));
  for (const auto& [id, box] : treasureBoxes) box.Save(stream);
  putU32(static_cast<uint32_t>(companions.size()));
  for (const auto& companion : companions) companion->Save(stream);
}

// Reads what Save wrote, in the same order. Boxes overwrite the rows of their ids, but companions
// are appended, so the companion list should be empty beforehand, as Reset leaves it.
void TFieldManager::Load(IByteStream& stream) {
  TCheckedReader in(stream, "save file field block");
  const uint32_t boxCount = in.Count("treasure box count", 5);
  for (uint32_t i = 0; i < boxCount; ++i) {
    const uint32_t id = in.U32("treasure box id");
    // An id no row carries gets a row of its own, so the flag survives the
    // next save.
    TTreasureBoxRecord& box = treasureBoxes[id];
    box.boxId = id;
    box.Load(stream);
  }
  const uint32_t companionCount = in.Count("companion count", CompanionRecordSize);
  for (uint32_t i = 0; i < companionCount; ++i) {
    // The ten reads take 29 bytes and must keep the order in which the companion's Save writes
    // them. The unused tenth still has to be read, or the next companion would start four bytes
    // early.
    const uint32_t monsterId = in.U32("companion monster id");
    const uint32_t level = in.U32("companion level");
    const uint32_t hitPoints = in.U32("companion hit points");
    const uint8_t hireByte = in.U8("companion hire byte");
    const uint16_t contractCount = in.U16("companion contract count");
    const uint8_t levelFollowsHero = in.U8("companion level-follows-hero flag");
    const int32_t levelOffset = in.I32("companion level offset");
    const uint32_t hireFlagId = in.U32("companion hire flag id");
    const uint8_t area = in.U8("companion area byte");
    in.U32("companion tenth value");  // read, not applied
    VTL::smart_ptr<TAllyStatus> companion(new TAllyStatus(0, monsterId, level, 0));
    // Set after construction, so the saved hit points replace whatever the constructor chose.
    companion->Hp = static_cast<int32_t>(hitPoints);
    companion->SetHireInfo(0, hireByte, contractCount, levelFollowsHero, levelOffset, hireFlagId, area);
    AddCompanion(companion);
  }
}

// Moves the stream past an imported block without changing the manager, so that whatever follows
// can be read.
void TFieldManager::SkipImportBlock(IByteStream& stream) {
  TCheckedReader in(stream, "imported save file field block");
  const uint32_t boxCount = in.Count("treasure box count", 5);
  // One buffer serves both loops, so ImportCompanionRecordSize must not be less than the 5 bytes
  // of a box.
  uint8_t skipped[ImportCompanionRecordSize];
  for (uint32_t i = 0; i < boxCount; ++i) in.Bytes(skipped, 5, "treasure box");
  const uint32_t companionCount = in.Count("companion count", ImportCompanionRecordSize);
  for (uint32_t i = 0; i < companionCount; ++i) in.Bytes(skipped, ImportCompanionRecordSize, "companion");
}

// ---- per frame ---------------------------------------------------------------

void TFieldManager::Update() {
  // Terminating takes a character out of the very maps walked here, so the
  // finished ones are collected first and ended after the walk.
  std::list<VTL::smart_ptr<TCharacter>> finished;
  for (const auto& [id, ally] : allies) {
    if (ally->Update()) finished.push_back(ally);
  }
  for (const auto& ally : finished) ally->Terminate();

  for (auto model = fieldModels.begin(); model != fieldModels.end();) {
    // A model whose Update returns true is finished and dropped; erase hands back the next one, so
    // none is skipped.
    model = (*model)->Update() ? fieldModels.erase(model) : std::next(model);
  }

  // Not tested for null: Update may run only while a map is current.
  GetObjectManager()->Update();
  UpdateExtraClock();
}

void TFieldManager::UpdateExtraClock() {
  if (GameOverFlag != 0 || !GetStatusManager()->GetHeroStatus()->IsExtraClass()) return;
  // The decrement comes before the tests: a count from 12000 first tells 4
  // minutes at 9600.
  if (timeLeft > 0) --timeLeft;
  // 0 is shut out because it divides evenly too and would announce zero minutes.
  if (timeLeft != 0 && timeLeft % FramesPerMinute == 0) {
    GetInterfaceManager()->ShowNotice(MakeString("残り%lu分", static_cast<unsigned long>(timeLeft / FramesPerMinute)),
                                      true);
  }
  if (timeLeft == LastTenSeconds) GetInterfaceManager()->ShowNotice("残り10秒", true);
  // The count stays at 0, so the event is asked for each frame until the test at the top stops it.
  if (timeLeft == 0) StartGameEvent("ExtraTimeOver", "");
}

void TFieldManager::UpdateModels() {
  if (enemies != nullptr) {
    for (const auto& [id, enemy] : *enemies) enemy->UpdateModel();
  }
  for (const auto& [id, ally] : allies) ally->UpdateModel();
}

void TFieldManager::AddFieldModel(const VTL::smart_ptr<TFieldModel>& model) { fieldModels.push_back(model); }

// ---- object managers ---------------------------------------------------------

TFieldObjectManager* TFieldManager::CreateObjectManager(const std::string& mapFileName) {
  // A map that was kept comes back with the same object manager, and so with the state it was left
  // in; any other name gets a new one.
  VTL::smart_ptr<TFieldObjectManager>& kept = keptObjectManagers[mapFileName];
  if (!kept) kept = VTL::smart_ptr<TFieldObjectManager>(new TFieldObjectManager(mapFileName, this));
  currentObjectManager = kept;
  // Points into the manager's own map of characters, so it is good only while that manager lives;
  // LeaveMap sets it to null.
  enemies = &currentObjectManager->GetCharacters();
  return GetObjectManager();
}

TFieldObjectManager* TFieldManager::GetObjectManager() { return currentObjectManager.operator->(); }

void TFieldManager::LeaveMap() {
  // Terminating takes each ally out of the real maps; a copy is walked.
  const CharacterMap leaving = allies;
  for (const auto& [id, ally] : leaving) ally->Terminate();

  // Companions at 0 hit points or dismissed leave the list only here, so one that falls stays
  // listed until the map is left. One with an EndFlag sets that global flag to 100 on its way out.
  for (auto companion = companions.begin(); companion != companions.end();) {
    const TAllyStatus& status = **companion;
    if (status.Hp != 0 && status.Dismissed == 0) {
      ++companion;
      continue;
    }
    if (status.EndFlag != 0) SetEventGlobalFlag(status.EndFlag, 100);
    companion = companions.erase(companion);
  }

  // Empties the whole hero's side, so whoever was added through AddCharacter must be added again
  // on the next map.
  heroSide.clear();
  chasers.clear();
  fieldModels.clear();
  if (currentObjectManager) {
    currentObjectManager->LeaveMap();
    // Needs the field record and the current manager, so it comes before both are let go.
    // currentObjectManager still holds the manager during the erase, which keeps the name used as
    // the key alive. Without a record the map is kept.
    if (currentFieldRecord != nullptr && currentFieldRecord->keepState == 0) {
      keptObjectManagers.erase(currentObjectManager->GetMapFileName());
    }
  }
  currentObjectManager.reset();
  enemies = nullptr;
  currentFieldRecord = nullptr;
}

void TFieldManager::EndExtraRun() {
  for (const auto& [name, manager] : keptObjectManagers) {
    if (!HasExtraPopPoints(*manager)) manager->DropDungeon();
  }
  ResetFieldClock();
}

void TFieldManager::Rest() {
  for (const auto& [name, manager] : keptObjectManagers) {
    if (!HasExtraPopPoints(*manager)) manager->Elapse();
  }
  for (auto companion = companions.begin(); companion != companions.end();) {
    // PassDay answers true when the companion's time is over, and it leaves the list.
    companion = (*companion)->PassDay() ? companions.erase(companion) : std::next(companion);
  }
}

// ---- tables --------------------------------------------------------------------

TTreasureBoxRecord* TFieldManager::GetTreasureBox(uint32_t boxId) {
  const auto found = treasureBoxes.find(boxId);
  if (found != treasureBoxes.end()) return &found->second;
  WriteLogLine(MakeString("TFieldManager::GetTreasureBox: no TreasureBox.tbl row of box %lu",
                          static_cast<unsigned long>(boxId)));
  return nullptr;
}

void TFieldManager::OpenTreasureBox(uint32_t boxId) {
  const auto found = treasureBoxes.find(boxId);
  // placed = 1 is the mark of an opened box. Unlike GetTreasureBox, an unknown id is passed over
  // without a log line.
  if (found != treasureBoxes.end()) found->second.placed = 1;
}

TExtraFieldRecord* TFieldManager::GetExtraField() {
  const auto found = extraFields.find(floor);
  if (found != extraFields.end()) return &found->second;
  WriteLogLine(MakeString("TFieldManager::GetExtraField: no ExtraField.tbl row of floor %u", floor));
  return nullptr;
}

// A map without a row gets the fallback map's record, so the result's mapFile may differ from the
// name asked for. Null comes back only when both rows are missing.
TFieldRecord* TFieldManager::FindRecord(const std::string& mapFileName, const char* caller) {
  auto found = fieldRecords.find(mapFileName);
  if (found == fieldRecords.end()) found = fieldRecords.find(FallbackMapName);
  if (found != fieldRecords.end()) return &found->second;
  WriteLogLine(MakeString("%s: Field.tbl holds neither \"%s\" nor \"%s\"", caller, mapFileName.c_str(),
                          FallbackMapName));
  return nullptr;
}

TFieldRecord* TFieldManager::SetCurrentMap(const std::string& mapFileName) {
  // PlaceCompanions takes the area from this record and LeaveMap the keepState, so it has to be
  // set before either runs.
  currentFieldRecord = FindRecord(mapFileName, "TFieldManager::SetCurrentMap");
  return currentFieldRecord;
}

// Looks the music up without changing the current map; the string belongs to the record.
std::string* TFieldManager::GetFieldMusic(const std::string& mapFileName) {
  TFieldRecord* record = FindRecord(mapFileName, "TFieldManager::GetFieldMusic");
  return record != nullptr ? &record->music : nullptr;
}

// ---- characters ----------------------------------------------------------------

void TFieldManager::AddCharacter(TCharacter* character) { heroSide.emplace(character->GetId(), character); }

// The hero's side is tried first, and an id found there is not looked for among the enemies.
// Erasing may drop the last owner and end the character, so a loop over these maps must not call
// this for the entry it stands on.
void TFieldManager::RemoveCharacter(uint32_t id) {
  if (heroSide.erase(id) != 0) {
    allies.erase(id);
  } else if (enemies != nullptr) {
    enemies->erase(id);
  }
}

// Knows the hero's side only; enemies are found through FindEnemy.
TCharacter* TFieldManager::FindCharacter(uint32_t id) {
  const auto found = heroSide.find(id);
  return found != heroSide.end() ? found->second : nullptr;
}

TCharacter* TFieldManager::FindEnemy(uint32_t id) {
  if (enemies == nullptr) return nullptr;
  const auto found = enemies->find(id);
  return found != enemies->end() ? found->second.get() : nullptr;
}

// Only lists the companion: no body is made and duplicates are not checked. SpawnCompanion puts it
// on the field.
void TFieldManager::AddCompanion(const VTL::smart_ptr<TAllyStatus>& companion) { companions.push_back(companion); }

