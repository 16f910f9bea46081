#include "Shop/TShopScreen.h"

#include <iterator>

#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Shop/ShopRows.h"
#include "Sound/TSoundManager.h"

TShopScreen::TShopScreen() : ui(GetInterfaceManager()), tracker(&*SharedButtonTracker) {}

bool TShopScreen::Execute() {
  tracker->Reset();
  if (done) {
    FieldControlFlag = 1;
    return true;
  }
  FieldControlFlag = 0;
  ui->menuCursor.Update();
  for (size_t arrow : {TInterfaceManager::UpArrow, TInterfaceManager::DownArrow, TInterfaceManager::LeftArrow,
                       TInterfaceManager::RightArrow, TInterfaceManager::PointArrow}) {
    ui->arrowMarkers[arrow].Update();
  }
  RunState();
  if (done) FieldControlFlag = 1;
  return done;
}

void TShopScreen::PlaySe(uint32_t id) const { GetSoundManager()->PlaySe(id, 0, false, true); }

void TShopScreen::LeaveCounter() {
  ui->ClearLists();
  ui->menuActive = false;
  done = true;
  TMessageWindow& window = *GetMessageWindow();
  window.AddCommand(TEventCommandPtr(new TClearMessageCommand()));
  window.AddCommand(TEventCommandPtr(new TMessageWindowFadeCommand(0, 0)));
}

void TShopScreen::RemoveFadedRows() {
  RemoveFadedWindows(*ui->GetWindowList(ShopRowList), ui->GetTextList(ShopRowList));
  RemoveFadedWindows(*ui->GetWindowList(ShopSocketList), nullptr);
}
