// The request board's owner: every request of "Quest.tbl", the requests on
// the board, the one the player has accepted and the reward fixed when it was
// accepted (money and items made for it, held here until they are given or
// deleted). Made on first use; a new game replaces it (Reset), which reads
// the table again and draws a new board from the shared generator.
//
// Conditions, the board's draw and the class check are TQuestConditions.cpp;
// accepting, rewarding and cancelling TQuestRewards.cpp.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "Common/vornByteStream.h"
#include "Item/TItemManager.h"
#include "Quest/TQuestRecord.h"

class TQuestManager {
 public:
  static constexpr const char* TableName = "Quest.tbl";
  // The board holds at most this many requests.
  static constexpr size_t BoardLimit = 8;
  // The notice of the money a reward pays, and the sound after it.
  static constexpr const char* MoneyNotice = "%dベル手にいてた";
  static constexpr uint32_t MoneySe = 31;

  // Reads the table through the game's file systems (a missing table raises,
  // naming it and where it was looked for; a damaged row ends the table, the
  // rows before it kept, a later row of an id replacing an earlier one) and
  // draws the first board.
  TQuestManager();
  virtual ~TQuestManager() = default;

  // The request block: u32 accepted id, u16 refresh countdown, u32 board
  // count with the board ids ascending, u32 pending money, u32 pending item
  // count with the items in the item save format.
  void Save(vornSDK::Common::IByteStream& stream) const;
  // Reads the block into a fresh manager (the reader's reset made it):
  // raises, naming the field, on a block cut short. The stored board replaces
  // the fresh one as it is, with no draw: a board stored (or left) empty
  // stays empty until the next refresh. Ids this table lacks (a save of
  // another table) are dropped with a log line, an accepted one with its
  // pending items.
  void Load(vornSDK::Common::IByteStream& stream);
  // New game: the manager is replaced by a new one, which is answered.
  static TQuestManager* Reset();

  // The request of the id, or null for an id the table lacks.
  const TQuestRecord* GetQuestRecord(uint32_t id) const;
  // One page of the board: up to `count` ids ascending after the first `skip`.
  void GetBoardQuests(std::vector<uint32_t>& out, uint32_t skip, uint16_t count) const;
  uint32_t GetAcceptedQuest() const { return acceptedId; }

  // ---- conditions and the board (TQuestConditions.cpp) ----
  // Draws the board anew when the countdown runs out or the board is empty:
  // requests near the hero's level whose board condition holds, one to three
  // easy ones (at most the hero's level) and one to three hard ones, the
  // board cut to 8 first (never the accepted request).
  void RefreshBoard();
  // False when the request's class condition names a class other than the
  // hero's current one (and for an id the table lacks).
  bool CheckClass(uint32_t id) const;
  // The accepted request's clear condition holds (false with none accepted
  // and for an empty condition).
  bool IsCleared() const;

  // ---- rewards (TQuestRewards.cpp) ----
  // The request becomes the accepted one and its reward is fixed: the sure
  // parts and one weighted draw among the others.
  void AcceptQuest(uint32_t id);
  // Takes the items the clear condition names from the bag, sets the
  // reward's flags, pays the money (its notice and sound queued behind the
  // caller's commands), gives the items, takes the request off the board and
  // draws the board.
  void GiveReward();
  // Nothing accepted any more; the items made for the reward are deleted.
  void CancelQuest();

  std::map<uint32_t, TQuestRecord> quests;
  std::set<uint32_t> board;
  uint32_t acceptedId = 0;
  uint16_t refreshCountdown = 1;
  uint32_t pendingMoney = 0;
  std::list<TItemManager::ItemPtr> pendingItems;

 private:
  // The board condition of a request holds, with the ids of the items held
  // (bag and storage) sorted.
  bool BoardConditionHolds(const TQuestRecord& quest, const std::vector<uint32_t>& held) const;
  void DropPendingItems();
  // Drops what a loaded block names that the table lacks.
  void DropUnknownIds();
};

// The singleton, made on first use.
TQuestManager* GetQuestManager();
// The singleton when it was made, else null (a reader that must not draw the
// first board itself).
TQuestManager* PeekQuestManager();
// The release at the end of the process.
void ReleaseQuestManager();
