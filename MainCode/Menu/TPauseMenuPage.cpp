/*
 * Fills one page of the status window and queues the moves that show or hide it. Each page's
 * elements live in two interface lists found by page number: TPageLists empties them, a builder
 * appends at alpha 0, and the slide functions add one move per element to the menu's slides, to be
 * stepped later. A page has to be built before it is slid in, as the moves point at its elements.
 */
#include "Menu/TPauseMenuPage.h"

#include <list>

#include "Common/vornString.h"
#include "Menu/TPauseMenu.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace pause_page {

std::string PageListName(uint32_t page) { return vornSDK::Common::MakeString("status_%u", page); }

TPageLists::TPageLists(uint32_t page)
    : windows(*GetInterfaceManager()->GetWindowList(PageListName(page))),
      texts(*GetInterfaceManager()->GetTextList(PageListName(page))) {
  // Clearing destroys the old elements, so a page may be taken only when no pending move still
  // points at them.
  windows.clear();
  texts.clear();
}

void TPageLists::AddFrame() {
  windows.emplace_back("status", "256x256", 192.0f, 112.0f, 0.0f, 0, TPauseMenu::SpriteMode);
}

// Box width 0: drawn from the point, not centred.
void TPageLists::AddText(const std::string& text, float x, float y) {
  texts.emplace_back(text, x, y, 0.0f, 0.0f, 32.0f, 0);
}

namespace {

// Every element of the page from (x + fromDx, fromAlpha) to (x + toDx, toAlpha).
template <class Move, class List>
void MoveAll(std::list<Move>& moves, List& list, float fromDx, float fromAlpha, float toDx, float toAlpha,
             uint16_t steps, uint16_t delay) {
  for (auto& element : list) {
    const float x = element.x, y = element.y;
    // With fromDx 32 and toDx 0, an element at 220 goes from 252 to 220.
    moves.push_back(Move().Set(&element, x + fromDx, y, fromAlpha, x + toDx, y, toAlpha, steps, delay, 1));
  }
}

void MovePage(TPauseMenu& menu, uint32_t page, float fromDx, float fromAlpha, float toDx, float toAlpha,
              uint16_t steps, uint16_t delay) {
  TInterfaceManager& ui = *GetInterfaceManager();
  MoveAll(menu.slides.windowMoves, *ui.GetWindowList(PageListName(page)), fromDx, fromAlpha, toDx, toAlpha, steps, delay);
  MoveAll(menu.slides.textMoves, *ui.GetTextList(PageListName(page)), fromDx, fromAlpha, toDx, toAlpha, steps, delay);
}

}  // namespace

void SlidePageIn(TPauseMenu& menu, uint32_t page, float dx, uint16_t steps, uint16_t delay) {
  MovePage(menu, page, dx, 0.0f, 0.0f, 1.0f, steps, delay);
}

void SlidePageOut(TPauseMenu& menu, uint32_t page, float dx, uint16_t steps, uint16_t delay) {
  // The elements come to rest displaced by dx, so a page is rebuilt before it is shown again.
  MovePage(menu, page, 0.0f, 1.0f, dx, 0.0f, steps, delay);
}

void MakeHeader() {
  TInterfaceManager& ui = *GetInterfaceManager();
  TWindowList& windows = *ui.GetWindowList("status");
  TTextList& texts = *ui.GetTextList("status");
  windows.clear();
  texts.clear();
  windows.emplace_back("status", "160x32", 272.0f, 80.0f, 0.0f, 0, TPauseMenu::SpriteMode);
  texts.emplace_back(GetStatusManager()->GetHeroStatus()->GetClassName(), 272.0f, 80.0f, 0.0f, 160.0f, 32.0f, 0);
}

}  // namespace pause_page
