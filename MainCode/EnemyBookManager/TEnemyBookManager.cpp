/*
 * Keeps the defeat counts and received drops in two maps: entries for the book numbers the program
 * lists, foreignRecords for the other numbers found in the file. The constructor creates the
 * entries and then loads, and Apply sorts each record into one map or the other. Save backs the
 * old file up before WriteFile puts both maps into one new payload. The manager in use hangs on a
 * single pointer, which is built on demand and can be held and put back by a caller.
 */
#include "EnemyBookManager/TEnemyBookManager.h"

#include <windows.h>

#include <vector>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornMemoryStream.h"
#include "Common/vornModule.h"
#include "Common/TCheckedReader.h"
#include "EnemyBookManager/EnemyBookMonsters.h"
#include "Global/GameNotices.h"
#include "Global/SaveFileIo.h"
#include "Global/SaveStream.h"
#include "Thread/vornMessageBox.h"

using namespace vornSDK;
using Common::CException;
using Common::CMemoryStream;
using Common::ErrorInquiryMessage;

namespace {

VTL::smart_ptr<TEnemyBookManager> enemyBook;

constexpr const char* SaveFailedNotice = "モンスター辞典のｾｰﾌﾞに失敗";
constexpr const char* LoadFailedText = "ﾓﾝｽﾀｰ辞典のﾛｰﾄﾞに失敗しました";

// The ranges meet without a gap or overlap: 99 falls in 0, 100 and 205 in 1, 206 in 2.
bool InRange(uint32_t bookNumber, uint8_t range) {
  switch (range) {
    case 0: return bookNumber < 100;
    case 1: return bookNumber >= 100 && bookNumber <= 205;
    case 2: return bookNumber >= 206;
    default: return false;
  }
}

}  // namespace

uint16_t TEnemyBookEntry::AddDefeat() {
  // Testing before the increment makes 9998 become 9999, while a further defeat answers 9999
  // again.
  if (defeatCount < MaxDefeats) ++defeatCount;
  return defeatCount;
}

TEnemyBookManager::TEnemyBookManager() {
  for (const TBookMonster& kind : ListEnemyBookMonsters()) {
    entries.emplace(kind.bookNumber, VTL::smart_ptr<TEnemyBookEntry>(new TEnemyBookEntry(kind.monster)));
  }
  // Must follow the loop: Apply looks the numbers up in entries, and with an empty map it would
  // file every record as foreign.
  Load();
}

void TEnemyBookManager::Reset() {
  // Drops this reference before the new book is built; the old manager lives on only where a
  // pointer from Hold still keeps it.
  enemyBook.reset();
  enemyBook = VTL::smart_ptr<TEnemyBookManager>(new TEnemyBookManager);
}

// Answers null when no book exists at the moment, since it builds none itself.
VTL::smart_ptr<TEnemyBookManager> TEnemyBookManager::Hold() { return enemyBook; }

void TEnemyBookManager::Reinstate(const VTL::smart_ptr<TEnemyBookManager>& book) { enemyBook = book; }

TEnemyBookEntry* TEnemyBookManager::GetEntry(uint32_t bookNumber) const {
  const auto found = entries.find(bookNumber);
  return found == entries.end() ? nullptr : found->second.get();
}

uint32_t TEnemyBookManager::GetEntries(EntryView& out, uint8_t range, uint32_t skip, uint16_t count) const {
  out.clear();
  uint32_t put = 0;
  for (const auto& [bookNumber, entry] : entries) {
    if (!InRange(bookNumber, range)) continue;
    // The skip counts entries of the range, not of the whole book: with 100 to 110 all present,
    // range 1, skip 2 and count 3 put 102, 103 and 104.
    if (skip > 0) {
      --skip;
      continue;
    }
    if (count != 0 && put == count) break;
    out.emplace(bookNumber, entry.get());
    ++put;
  }
  return put;
}

void TEnemyBookManager::Apply(const Record& record) {
  if (TEnemyBookEntry* entry = GetEntry(record.bookNumber)) {
    entry->SetDefeatCount(record.defeatCount);
    entry->drop1 = record.drops[0];
    entry->drop2 = record.drops[1];
    entry->drop3 = record.drops[2];
    return;
  }
  VTL::smart_ptr<TEnemyBookForeignRecord> foreign(new TEnemyBookForeignRecord);
  foreign->bookNumber = record.bookNumber;
  foreign->defeatCount = record.defeatCount;
  foreign->drop1 = record.drops[0];
  foreign->drop2 = record.drops[1];
  foreign->drop3 = record.drops[2];
  // emplace keeps the first foreign record of a repeated number, whereas a known entry above takes
  // the values of the last one.
  foreignRecords.emplace(record.bookNumber, foreign);
}

bool TEnemyBookManager::ReadBookFile(const std::string& path, std::vector<Record>& records, std::string& fault) {
  records.clear();
  Common::ByteBuffer bytes, payload;
  // Read-only is enough: a read-only book still shows its counts.
  if (!ReadSaveFile(path, false, bytes, fault) || !DecodeSavePayload(bytes, payload, fault)) return false;
  CMemoryStream stream(payload, GENERIC_READ, CMemoryStream::GrowFixed);
  try {
    TCheckedReader in(stream, path);
    // The count is not used to reserve memory. If it says 5 and the data holds three whole
    // records, those three are kept and the fourth read ends in the handler.
    const uint32_t count = in.U32("record count");
    for (uint32_t i = 0; i < count; ++i) {
      Record record{};
      record.bookNumber = in.U32("book number");
      record.defeatCount = in.U16("defeat count");
      for (uint8_t& drop : record.drops) drop = in.U8("drop received");
      // Added after its last field was read, so a record cut off in the middle is left out.
      records.push_back(record);
    }
  } catch (const CException&) {
    fault = "the file ends inside its records";
    return false;
  }
  return true;
}

void TEnemyBookManager::Load() {
  // Without a file the entries keep their zero counts, and the backup is not consulted.
  if (!Common::FileExists(FileName)) return;
  std::vector<Record> records;
  std::string fault;
  if (ReadBookFile(FileName, records, fault)) {
    // Records are applied after the whole file was read, so a damaged file's values do not mix
    // with those of its backup.
    for (const Record& record : records) Apply(record);
    return;
  }
  const std::string backup = BackupFileName(FileName);
  // A list of its own, because the records saved from the damaged main file are still needed if
  // the backup fails too.
  std::vector<Record> backupRecords;
  std::string backupFault;
  if (ReadBookFile(backup, backupRecords, backupFault)) {
    Common::WriteLogLine(std::string(FileName) + ": " + fault + "; the book was read from " + backup);
    for (const Record& record : backupRecords) Apply(record);
    return;
  }
  // The records read before the damage stay.
  for (const Record& record : records) Apply(record);
  try {
    Common::WriteLogLine(std::string(FileName) + ": " + fault + "; " + backup + ": " + backupFault);
    // Raised to reach the handler right below, which reports it; Load then goes on to the message
    // box and returns normally.
    throw CException(ErrorInquiryMessage, __FILE__, __LINE__);
  }
  VORN_CATCH_REPORT(Thread::ShowMessageAndLog)
  Thread::ShowMessageBox(nullptr, LoadFailedText, "Tolvek", MB_ICONERROR | MB_SYSTEMMODAL | MB_TOPMOST);
}

void TEnemyBookManager::WriteFile() const {
  CMemoryStream stream(0, GENERIC_READ | GENERIC_WRITE, CMemoryStream::GrowDouble);
  // The count must cover both maps, as the reader takes exactly that many records: two entries and
  // one foreign record give 3, and a payload of 4 + 3 * 9 = 31 bytes.
  WRITE_SAVE_VALUE(uint32_t, stream, entries.size() + foreignRecords.size());
  for (const auto& [bookNumber, entry] : entries) {
    // The field order and widths here and in the second loop must match ReadBookFile.
    WRITE_SAVE_VALUE(uint32_t, stream, bookNumber);
    WRITE_SAVE_VALUE(uint16_t, stream, entry->GetDefeatCount());
    WRITE_SAVE_VALUE(uint8_t, stream, entry->drop1);
    WRITE_SAVE_VALUE(uint8_t, stream, entry->drop2);
    WRITE_SAVE_VALUE(uint8_t, stream, entry->drop3);
  }
  for (const auto& [bookNumber, record] : foreignRecords) {
    WRITE_SAVE_VALUE(uint32_t, stream, bookNumber);
    WRITE_SAVE_VALUE(uint16_t, stream, record->defeatCount);
    WRITE_SAVE_VALUE(uint8_t, stream, record->drop1);
    WRITE_SAVE_VALUE(uint8_t, stream, record->drop2);
    WRITE_SAVE_VALUE(uint8_t, stream, record->drop3);
  }
  Common::ByteBuffer fileBytes;
  std::string fault;
  // The file is replaced only once the encoding succeeded; fault comes from whichever step failed.
  if (!EncodeSavePayload(stream.GetBuffer().get(), stream.GetSize(), fileBytes, fault) ||
      !ReplaceSaveFile(FileName, fileBytes, fault)) {
    Common::WriteLogLine(std::string(FileName) + ": " + fault);
    throw CException(ErrorInquiryMessage, __FILE__, __LINE__);
  }
}

void TEnemyBookManager::Save() const {
  bool backedUp = false;
  std::string fault;
  if (!BackUpSaveFile(FileName, backedUp, fault)) {
    Common::WriteLogLine(std::string(FileName) + ": the backup failed: " + fault);
    ShowGameNotice(SaveFailedNotice, true);
    // Leaves before anything is written, so the existing book file stays as it was.
    return;
  }
  // Cleared only when WriteFile returns; the handler below ends the exception, so this flag is
  // what still tells of the failure.
  bool failed = true;
  try {
    WriteFile();
    failed = false;
  }
  VORN_CATCH_REPORT(Thread::ShowMessageAndLog)
  if (failed) ShowGameNotice(SaveFailedNotice, true);
}

void ReleaseEnemyBookManager() { enemyBook.reset(); }

// The pointer is not owned by the caller and must be fetched again after Reset, Reinstate or the
// release.
TEnemyBookManager* GetEnemyBookManager() {
  if (!enemyBook) enemyBook = VTL::smart_ptr<TEnemyBookManager>(new TEnemyBookManager);
  return enemyBook.get();
}
