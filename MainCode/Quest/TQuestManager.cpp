/*
 * Reads the request table into a map and keeps the board, the accepted request and its pending
 * reward beside it. GetQuestManager builds the singleton on demand, so the first access already
 * reads the table and draws a board. A save is written and read back field by field in the same
 * order; loading fills the members first and then drops ids missing from the map.
 */
#include "Quest/TQuestManager.h"

#include "Common/ReadGameTable.h"
#include "Common/TCheckedReader.h"
#include "Common/vornLog.h"
#include "Common/vornNotFound.h"
#include "Common/vornString.h"
#include "Global/SaveStream.h"
#include "Global/SharedServices.h"
#include "VTL/smart_ptr.h"

namespace {
vornSDK::VTL::smart_ptr<TQuestManager> questManager;

void LogDropped(const char* what, uint32_t id) {
  vornSDK::Common::WriteLogLine(
      vornSDK::Common::MakeString("TQuestManager::Load: the save names request %lu (%s), which %s lacks; dropped",
                                  static_cast<unsigned long>(id), what, TQuestManager::TableName));
}
}  // namespace

TQuestManager::TQuestManager() {
  if (!ResourceFileSystems) {
    vornSDK::Common::RaiseNotFound(TableName, vornSDK::Common::MountedArchives, __FILE__, __LINE__);
  }
  ReadGameTable<TQuestRecord>(*ResourceFileSystems, TableName, "TQuestManager",
                              [this](const TQuestRecord& row) { quests.insert_or_assign(row.id, row); });
  // The draw needs the filled map, so it comes after the read. It must work on this object:
  // GetQuestManager would still find no singleton here and start building another.
  RefreshBoard();
}

void TQuestManager::Save(vornSDK::Common::IByteStream& stream) const {
  WRITE_SAVE_VALUE(uint32_t, stream, acceptedId);
  WRITE_SAVE_VALUE(uint16_t, stream, refreshCountdown);
  WRITE_SAVE_VALUE(uint32_t, stream, board.size());
  for (uint32_t id : board) WRITE_SAVE_VALUE(uint32_t, stream, id);
  WRITE_SAVE_VALUE(uint32_t, stream, pendingMoney);
  WRITE_SAVE_VALUE(uint32_t, stream, pendingItems.size());
  for (const TItemManager::ItemPtr& item : pendingItems) item->Save(stream);
}

void TQuestManager::Load(vornSDK::Common::IByteStream& stream) {
  TCheckedReader in(stream, "save file request block");
  board.clear();
  acceptedId = in.U32("accepted request");
  refreshCountdown = in.U16("refresh countdown");
  // Each id takes 4 bytes, the size the count is checked with.
  const uint32_t boardCount = in.Count("board count", 4);
  for (uint32_t i = 0; i < boardCount; ++i) board.insert(in.U32("board request"));
  pendingMoney = in.U32("pending money");
  // An item takes more than a byte, so the count is checked against what is left.
  const uint32_t itemCount = in.Count("pending item count", 1);
  TItemManager* items = GetItemManager();
  for (uint32_t i = 0; i < itemCount; ++i) pendingItems.push_back(items->LoadItem(stream));
  // Runs last, since cancelling an unknown accepted request has to find its pending items already
  // loaded.
  DropUnknownIds();
}

void TQuestManager::DropUnknownIds() {
  for (auto it = board.begin(); it != board.end();) {
    if (quests.count(*it) != 0) {
      ++it;
      continue;
    }
    LogDropped("on the board", *it);
    it = board.erase(it);
  }
  if (acceptedId != 0 && quests.count(acceptedId) == 0) {
    LogDropped("accepted", acceptedId);
    CancelQuest();
  }
}

void TQuestManager::DropPendingItems() {
  TItemManager* items = GetItemManager();
  for (const TItemManager::ItemPtr& item : pendingItems) items->DeleteItem(item);
  pendingItems.clear();
}

const TQuestRecord* TQuestManager::GetQuestRecord(uint32_t id) const {
  const auto found = quests.find(id);
  return found == quests.end() ? nullptr : &found->second;
}

void TQuestManager::GetBoardQuests(std::vector<uint32_t>& out, uint32_t skip, uint16_t count) const {
  out.clear();
  // Without this, the size test below would never match 0 after a push and the whole rest of the
  // board would be returned.
  if (count == 0) return;
  uint32_t passed = 0;
  for (uint32_t id : board) {
    // With ids 3, 5, 9, 12 and 20 on the board, a skip of 2 and a count of 2 give 9 and 12.
    if (passed++ < skip) continue;
    out.push_back(id);
    if (out.size() == count) return;
  }
}

TQuestManager* TQuestManager::Reset() {
  // The old manager has to go first, or GetQuestManager would answer it instead of building a new
  // one.
  questManager.reset();
  return GetQuestManager();
}

void ReleaseQuestManager() { questManager.reset(); }

TQuestManager* PeekQuestManager() { return questManager ? questManager.operator->() : nullptr; }

TQuestManager* GetQuestManager() {
  if (!questManager) questManager = vornSDK::VTL::smart_ptr<TQuestManager>(new TQuestManager);
  return questManager.operator->();
}
