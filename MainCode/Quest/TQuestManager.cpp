#include "Quest/TQuestManager.h"

#include "Common/vornException.h"
#include "Common/TCheckedReader.h"
#include "Global/PartialNotice.h"
#include "Global/SaveStream.h"
#include "VTL/smart_ptr.h"

namespace {
vornSDK::VTL::smart_ptr<TQuestManager> questManager;
}

TQuestManager::TQuestManager() { LogPartialOnce("TQuestManager", "no request table and no reward items yet"); }

void TQuestManager::Save(vornSDK::Common::IByteStream& stream) const {
  WRITE_SAVE_VALUE(uint32_t, stream, acceptedId);
  WRITE_SAVE_VALUE(uint16_t, stream, refreshCountdown);
  WRITE_SAVE_VALUE(uint32_t, stream, boardIds.size());
  for (uint32_t id : boardIds) WRITE_SAVE_VALUE(uint32_t, stream, id);
  WRITE_SAVE_VALUE(uint32_t, stream, pendingMoney);
  WRITE_SAVE_VALUE(uint32_t, stream, 0);
}

void TQuestManager::Load(vornSDK::Common::IByteStream& stream) {
  TCheckedReader in(stream, "save file request block");
  acceptedId = in.U32("accepted request");
  refreshCountdown = in.U16("refresh countdown");
  const uint32_t boardCount = in.Count("board count", 4);
  boardIds.clear();
  for (uint32_t i = 0; i < boardCount; ++i) boardIds.push_back(in.U32("board request"));
  pendingMoney = in.U32("pending money");
  if (in.U32("pending item count") != 0) {
    VORN_THROW(vornSDK::Common::CException, "TQuestManager::Load: the save holds reward items, which cannot be read yet");
  }
}

TQuestManager* TQuestManager::Reset() {
  questManager = vornSDK::VTL::smart_ptr<TQuestManager>(new TQuestManager);
  return questManager.operator->();
}

void ReleaseQuestManager() { questManager.reset(); }

TQuestManager* GetQuestManager() {
  if (!questManager) return TQuestManager::Reset();
  return questManager.operator->();
}
