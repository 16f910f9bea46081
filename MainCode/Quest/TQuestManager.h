// The requests of the request board: for now the state its save block keeps
// (the accepted request, the board, the pending reward); the requests
// themselves come with "Quest.tbl".
#pragma once

#include <cstdint>
#include <vector>

#include "Common/vornByteStream.h"

class TQuestManager {
 public:
  TQuestManager();
  virtual ~TQuestManager() = default;

  // The request block: u32 accepted id, u16 refresh countdown, u32 board
  // count with the board ids, u32 pending money, u32 pending item count with
  // the items.
  void Save(vornSDK::Common::IByteStream& stream) const;
  // Raises on a block cut short and on pending items, which cannot be read
  // yet.
  void Load(vornSDK::Common::IByteStream& stream);
  // New game: the manager is replaced by a new one, which is answered.
  static TQuestManager* Reset();

  uint32_t acceptedId = 0;
  uint16_t refreshCountdown = 0;
  std::vector<uint32_t> boardIds;  // ascending
  uint32_t pendingMoney = 0;
};

// The singleton, made on first use.
TQuestManager* GetQuestManager();
// The release at the end of the process.
void ReleaseQuestManager();
