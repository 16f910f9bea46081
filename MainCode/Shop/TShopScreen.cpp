/*
 * Runs one frame of a counter's menu: the key tracker is reset, the cursor and arrow markers step,
 * then the derived screen's RunState acts. FieldControlFlag stays 0 while the visit lasts and
 * returns to 1 once done is set. Execute does not step the slides queued here, so a state has to
 * call StepSlides for them to move.
 */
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
  // A call after the end runs no state and only sets the flag again.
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
  // RunState may have called LeaveCounter in this very frame, so the flag is given back now and
  // not one call later.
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

// Needs at least two windows in ShopStripList, the header first. With x = 100 both slide from 100
// to 132 while fading from 1 to 0.
void TShopScreen::SlideStripListOut(float x) {
  TWindowList& frames = *ui->GetWindowList(ShopStripList);
  slides.windowMoves.push_back(WindowMove().Set(&frames.front(), x, 96.0f, 1.0f, x + 32.0f, 96.0f, 0.0f, 10, 0, 1));
  slides.windowMoves.push_back(
      WindowMove().Set(&*std::next(frames.begin()), x, 128.0f, 1.0f, x + 32.0f, 128.0f, 0.0f, 10, 5, 1));
  for (TMenuText& glyph : *ui->GetTextList(ShopStripList)) {
    slides.textMoves.push_back(TextMove().SetOffset(&glyph, 32.0f, 0.0f, 0.0f, 10, 0, 1));
  }
  for (size_t arrow : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(arrow), 32.0f, 0.0f, 0.0f, 10, 0, 1));
  }
  for (size_t arrow : {TInterfaceManager::UpArrow, TInterfaceManager::DownArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(arrow), 32.0f, 0.0f, 0.0f, 10, 5, 1));
  }
  SlideRowsBy(*ui, slides, 32.0f, 0.0f, 10, 5);
}
