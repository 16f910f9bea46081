#include "GameData/SaveFile.h"

#include <windows.h>

#include <string>

#include "Common/TCheckedReader.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornMemoryStream.h"
#include "EnemyBookManager/TEnemyBookManager.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "GameData/ChapterCarryOver.h"
#include "GameData/NewGameReset.h"
#include "Global/GameState.h"
#include "Global/PlayClock.h"
#include "Global/SaveFileIo.h"
#include "Global/SaveStream.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "MapManager/TMapWindow.h"
#include "Quest/TQuestManager.h"
#include "Shop/TShopManager.h"
#include "Status/TStatusManager.h"
#include "Thread/vornMessageBox.h"

using namespace vornSDK;
using Common::ByteBuffer;
using Common::CException;
using Common::CMemoryStream;
using Common::IByteStream;

namespace {

constexpr const char* BackupFailedNotice = "ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙの生成に失敗";
constexpr const char* SaveFailedNotice = "セーブ出来ませんでした";
constexpr uint16_t SaveVersion = 1;
constexpr uint32_t ReservedBytes = 20;

void LogFault(const std::string& fault) { Common::WriteLogLine(std::string(SaveFileName) + ": " + fault); }

// The payload of the running state.
void WritePayload(IByteStream& out, uint32_t playTime) {
  WRITE_SAVE_VALUE(uint16_t, out, SaveVersion);
  WRITE_SAVE_VALUE(uint16_t, out, 1);
  const uint8_t reserved[ReservedBytes] = {};
  WriteSaveBytes(out, reserved, ReservedBytes, __FILE__, __LINE__);
  GetItemManager()->Save(out);
  GetStatusManager()->GetHeroStatus()->Save(out);
  GetFieldManager()->Save(out);
  GetShopManager()->Save(out);
  GetEventManager()->Save(out);
  GetQuestManager()->Save(out);
  GetMapWindow()->Save(out);
  WRITE_SAVE_VALUE(uint32_t, out, DayCounter);
  WRITE_SAVE_VALUE(uint8_t, out, MinimapMode);
  WRITE_SAVE_VALUE(uint8_t, out, HelpFlag);
  WRITE_SAVE_VALUE(uint32_t, out, playTime);
  WRITE_SAVE_VALUE(uint16_t, out, 1);
  WRITE_SAVE_VALUE(uint16_t, out, 1);
}

// Reads a payload into freshly reset managers; raises, naming the field, where
// the payload ends early or its first end word is not 1.
void ReadPayload(const ByteBuffer& payload) {
  CMemoryStream stream(payload, GENERIC_READ, CMemoryStream::GrowFixed);
  TCheckedReader in(stream, SaveFileName);
  in.U16("version");
  in.U16("second word");
  uint8_t reserved[ReservedBytes];
  in.Bytes(reserved, ReservedBytes, "reserved bytes");
  GetItemManager()->Load(stream);
  GetStatusManager()->GetHeroStatus()->Load(stream);
  GetFieldManager()->Load(stream);
  GetShopManager()->Load(stream);
  GetShopManager()->RebuildAllStock();
  GetEventManager()->Load(stream);
  GetQuestManager()->Load(stream);
  GetMapWindow()->Load(stream);
  DayCounter = in.U32("day counter");
  MinimapMode = in.U8("minimap mode");
  HelpFlag = in.U8("help flag");
  PlayTime = in.U32("play time");
  if (in.U16("end word 1") != 1) in.Fail("end word 1", "is not 1");
  in.U16("end word 2");
}

// The shell's values a load sets or resets, kept to put back when it fails.
struct ShellValues {
  static ShellValues Capture() {
    return {MinimapMode,     HelpFlag,   MenuRequestFlag, FieldStopFlag, HeldButtonLatch, FieldControlFlag,
            GameOverFlag,    ReturnItemFlag, ReturnPointMapName, DayCounter, PlayTime, PlayTimeStart};
  }
  void Restore() const {
    MinimapMode = minimapMode;
    HelpFlag = helpFlag;
    MenuRequestFlag = menuRequest;
    FieldStopFlag = fieldStop;
    HeldButtonLatch = heldButtonLatch;
    FieldControlFlag = fieldControl;
    GameOverFlag = gameOver;
    ReturnItemFlag = returnItem;
    ReturnPointMapName = returnPoint;
    DayCounter = dayCounter;
    PlayTime = playTime;
    PlayTimeStart = playTimeStart;
  }
  uint8_t minimapMode, helpFlag, menuRequest, fieldStop, heldButtonLatch, fieldControl, gameOver, returnItem;
  std::string returnPoint;
  uint32_t dayCounter, playTime, playTimeStart;
};

ByteBuffer Contents(const CMemoryStream& stream) {
  const uint32_t size = const_cast<CMemoryStream&>(stream).GetSize();
  ByteBuffer bytes = Common::NewByteBuffer(size, size);
  if (size > 0) std::copy(stream.GetBuffer().get(), stream.GetBuffer().get() + size, bytes.get());
  return bytes;
}

void Notice(const char* text) { GetInterfaceManager()->ShowNotice(text, true); }

}  // namespace

void SaveGame() {
  bool backedUp = false;
  std::string fault;
  if (!BackUpSaveFile(SaveFileName, backedUp, fault)) {
    LogFault("the backup failed: " + fault);
    Notice(BackupFailedNotice);
    Notice(SaveFailedNotice);
    return;
  }
  bool failed = true;
  try {
    const uint32_t now = GetPlayClock();
    PlayTime += now - PlayTimeStart;
    PlayTimeStart = now;
    CMemoryStream payload(0, GENERIC_READ | GENERIC_WRITE, CMemoryStream::GrowDouble);
    WritePayload(payload, PlayTime);
    ByteBuffer fileBytes;
    if (!EncodeSavePayload(payload.GetBuffer().get(), payload.GetSize(), fileBytes, fault) ||
        !ReplaceSaveFile(SaveFileName, fileBytes, fault)) {
      LogFault(fault);
      throw CException(Common::ErrorInquiryMessage, __FILE__, __LINE__);
    }
    failed = false;
  }
  VORN_CATCH_REPORT(Thread::ShowMessageAndLog)
  if (failed) Notice(SaveFailedNotice);
  // Also when the save file failed: the book is a file of its own.
  GetEnemyBookManager()->Save();
}

bool LoadGame() {
  try {
    ByteBuffer fileBytes, payload;
    std::string fault;
    if (!ReadSaveFile(SaveFileName, true, fileBytes, fault) || !DecodeSavePayload(fileBytes, payload, fault)) {
      LogFault(fault);
      return false;
    }
    // The whole file is known to be intact here, but only reading its blocks
    // tells whether each is complete: the running state is kept to put back.
    CMemoryStream snapshot(0, GENERIC_READ | GENERIC_WRITE, CMemoryStream::GrowDouble);
    WritePayload(snapshot, PlayTime);
    const ShellValues shellValues = ShellValues::Capture();
    // The flag block leaves out the flags a load works out again, and the
    // map's own flags are in no block: all of them are kept as they stand.
    const TEventManager& events = *GetEventManager();
    const TEventManager::FlagMap globalFlags = events.GetGlobalFlags();
    const TEventManager::FlagMap dungeonFlags = events.GetDungeonFlags();
    const TEventManager::FlagMap localFlags = events.GetLocalFlags();
    const VTL::smart_ptr<TEnemyBookManager> book = TEnemyBookManager::Hold();
    try {
      ResetGameData();
      ReadPayload(payload);
    } catch (...) {
      Common::ReportCurrentException(Common::WriteLogLine, __FILE__, __LINE__);
      LogFault("not loaded; the game goes on as it was");
      ResetGameData();
      ReadPayload(Contents(snapshot));
      // The snapshot holds the same global flags, the derived ones at 0.
      TEventManager& restored = *GetEventManager();
      for (const auto& [id, value] : globalFlags) restored.SetGlobalFlag(id, value);
      for (const auto& [id, value] : dungeonFlags) restored.SetDungeonFlag(id, value);
      for (const auto& [id, value] : localFlags) restored.SetLocalFlag(id, value);
      shellValues.Restore();
      if (book) TEnemyBookManager::Reinstate(book);
      return false;
    }
    ApplyChapterCarryOver();
    return true;
  }
  VORN_CATCH_REPORT(Common::WriteLogLine)
  return false;
}

bool ProbeSaveFile() {
  // The loader opens the file for writing too: a read-only mark is cleared.
  SetFileAttributesA(SaveFileName, FILE_ATTRIBUTE_NORMAL);
  ByteBuffer fileBytes, payload;
  std::string fault;
  if (!ReadSaveFile(SaveFileName, true, fileBytes, fault) || !DecodeSavePayload(fileBytes, payload, fault)) {
    return false;
  }
  if (Common::ByteCount(payload) < 4 + ReservedBytes) return false;
  return (payload[0] | (payload[1] << 8)) == SaveVersion;
}
