// The status window: the top screen's rows slide aside, the class header and
// a page of the hero's status come in with the two page arrows, left and
// right turn the pages (wrapping), cancel gives the top screen back.
#include "Interface/TInterfaceManager.h"
#include "Input/MenuInput.h"
#include "Menu/TPauseMenu.h"
#include "Menu/TPauseMenuPage.h"

namespace {

constexpr uint32_t LeftDirection = 4;
constexpr uint32_t RightDirection = 8;
constexpr float PageSlide = 32.0f;
constexpr float LeftArrowX = 153.0f;
constexpr float RightArrowX = 472.0f;
constexpr float ArrowY = 232.0f;

// A page arrow between its place beside the page frame and 32 pixels further
// right, where it is hidden.
void MoveArrow(TPauseMenu& menu, TArrowMarker& arrow, float shownX, bool show, uint16_t delay) {
  const float hiddenX = shownX + PageSlide;
  const float fromX = show ? hiddenX : shownX, toX = show ? shownX : hiddenX;
  const float fromAlpha = show ? 0.0f : 1.0f;
  menu.slides.markerMoves.push_back(
      TPauseMenu::MarkerMove().Set(&arrow, fromX, ArrowY, fromAlpha, toX, ArrowY, 1.0f - fromAlpha, 10, delay, 1));
}

void MoveArrows(TPauseMenu& menu, bool show, uint16_t delay) {
  TInterfaceManager& ui = *GetInterfaceManager();
  MoveArrow(menu, ui.arrowMarkers[TInterfaceManager::LeftArrow], LeftArrowX, show, delay);
  MoveArrow(menu, ui.arrowMarkers[TInterfaceManager::RightArrow], RightArrowX, show, delay);
}

// Pages 0 to 3 by their builders, the later ones as passive pages from 1.
void BuildPage(TPauseMenu& menu, uint16_t page) {
  switch (page) {
    case 0:
      menu.MakeStatusBasicPage();
      break;
    case 1:
      menu.MakeStatusWeaponPage();
      break;
    case 2:
      menu.MakeStatusRingPage();
      break;
    case 3:
      menu.MakeStatusArmorPage();
      break;
    default:
      menu.MakeStatusPassivePage(static_cast<uint16_t>(page - (TPauseMenu::FirstPassivePage - 1)));
  }
}

}  // namespace

void TPauseMenu::StatusOpen() {
  if (MovesRunning()) {
    if (StepMoves()) {
      cursor = 0;
      state = &TPauseMenu::StatusLoop;
    }
    return;
  }
  constexpr float Hidden[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  MoveCommandRows(-96.0f, Hidden, StaggeredDelays);
  FadePlayTimeBox(0.0f, 0);
  pause_page::MakeHeader();
  TMenuWindow& header = ui->GetWindowList("status")->front();
  TMenuText& title = ui->GetTextList("status")->front();
  slides.windowMoves.push_back(WindowMove().Set(&header, 272.0f, 80.0f, 0.0f, 240.0f, 80.0f, 1.0f, 10, 11, 1));
  slides.textMoves.push_back(TextMove().Set(&title, 272.0f, 80.0f, 0.0f, 240.0f, 80.0f, 1.0f, 10, 11, 1));
  MakeStatusBasicPage();
  pause_page::SlidePageIn(*this, 0, PageSlide, 10, 11);
  MoveArrows(*this, true, 11);
  ui->menuCursor.MoveTo(192, 112);
}

void TPauseMenu::StatusLoop() {
  if (MovesRunning()) {
    StepMoves();
    return;
  }
  const uint16_t lastPage = static_cast<uint16_t>(FirstPassivePage - 1 + passivePageCount);
  const uint16_t page = cursor;
  float dx = 0.0f;
  if (DirectionPressed(tracker, LeftDirection)) {
    cursor = page == 0 ? lastPage : static_cast<uint16_t>(page - 1);
    dx = -PageSlide;
  } else if (DirectionPressed(tracker, RightDirection)) {
    cursor = page == lastPage ? 0 : static_cast<uint16_t>(page + 1);
    dx = PageSlide;
  } else {
    if (CancelPressed(tracker)) state = &TPauseMenu::StatusClose;
    return;
  }
  BuildPage(*this, cursor);
  pause_page::SlidePageIn(*this, cursor, dx, 10, 10);
  pause_page::SlidePageOut(*this, page, -dx, 10, 0);
}

void TPauseMenu::StatusClose() {
  if (MovesRunning()) {
    if (StepMoves()) {
      ui->GetWindowList("status")->clear();
      ui->GetTextList("status")->clear();
      for (uint32_t page = 0; page < static_cast<uint32_t>(FirstPassivePage + passivePageCount); ++page) {
        ui->GetWindowList(pause_page::PageListName(page))->clear();
        ui->GetTextList(pause_page::PageListName(page))->clear();
      }
      cursor = 0;
      state = &TPauseMenu::TopLoop;
    }
    return;
  }
  // Back with the first row lit, as the top screen shows it.
  constexpr float Shown[4] = {1.0f, 0.5f, 0.5f, 0.5f};
  MoveCommandRows(96.0f, Shown, StaggeredDelays);
  FadePlayTimeBox(1.0f, 0);
  slides.windowMoves.push_back(WindowMove().SetOffset(&ui->GetWindowList("status")->front(), PageSlide, 0.0f, 0.0f, 10, 0, 1));
  slides.textMoves.push_back(TextMove().SetOffset(&ui->GetTextList("status")->front(), PageSlide, 0.0f, 0.0f, 10, 0, 1));
  pause_page::SlidePageOut(*this, cursor, PageSlide, 10, 0);
  MoveArrows(*this, false, 0);
  ui->menuCursor.MoveTo(0, 352);
}
