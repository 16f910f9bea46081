// The alchemist's research: the event command the alchemist's script queues.
// It lists the reinforcement materials of the bag or storage (the strip
// turns between the two), lets the player pick one and asks whether to hand
// it over; a handed material adds the shops' shared experience, the
// alchemist reacts by its worth, a level rise brings his reward, every
// shop's stock is drawn anew and the material is gone.
#pragma once

#include <cstdint>
#include <string>

#include "Item/TItemManager.h"
#include "Shop/TShopRecord.h"
#include "Shop/TShopScreen.h"

class TBuildUpMenu : public TShopScreen {
 public:
  using State = void (TBuildUpMenu::*)();

  // The reward of a level rise.
  static constexpr uint32_t RewardItemId = 8006;

  explicit TBuildUpMenu(uint32_t shopId);

  // A material's row: its icon and "  %- 16s  %5dLv" with the level needed
  // to equip it.
  void AddItemLine(const std::string& windowList, const std::string& textList, const TItem& item);
  // The material's detail panel, fading in place.
  void ShowItemDetail(const std::string& textList, uint32_t serial, bool appear, uint16_t delay, bool animate);

  // ---- the states ----
  void ItemListOpen();
  void ItemListInput();
  void ItemListClose();
  void ItemPickOpen();
  void ItemPickInput();
  void ItemPickClose();
  void HandOverQuestion();
  void HandOverYesInput();
  void HandOverNoInput();
  void HandOverCancel();
  void HandOver();

  State GetState() const { return state; }

  // The hand-over's progress (0 none under way, 1 waiting for the slides and
  // the reaction, 2 finishing) and whether it raised the shop level; kept
  // for the process, each new command starts them at 0.
  static uint32_t handOverPhase;
  static uint8_t rewardPending;

  TShopRecord* shop = nullptr;
  uint16_t pickRow = 0;
  uint8_t source = 0;
  uint32_t bagFirstIndex = 0;
  uint32_t storageFirstIndex = 0;
  uint32_t selectedSerial = 0;
  State state = &TBuildUpMenu::ItemListOpen;

 private:
  void RunState() override { (this->*state)(); }
  uint32_t& FirstIndex() { return source == 0 ? bagFirstIndex : storageFirstIndex; }
  // The current source's listing of materials from its first index.
  void List(TItemManager::ItemList& out, uint32_t first, uint16_t count) const;
  uint32_t Count(uint32_t first) const;
  void BuildRows(const TItemManager::ItemList& listing, size_t rows);
  void DropIn(uint16_t delay);
  void TidyRows(bool strip);
  // The alchemist's reaction to the hand-over's outcome.
  void React(bool levelChanged, uint32_t points) const;
};
