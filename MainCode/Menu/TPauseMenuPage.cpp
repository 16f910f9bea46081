#include "Menu/TPauseMenuPage.h"

#include "Common/vornString.h"
#include "Menu/TPauseMenu.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace pause_page {

std::string PageListName(uint32_t page) { return vornSDK::Common::MakeString("status_%u", page); }

TPageLists::TPageLists(uint32_t page)
    : windows(*GetInterfaceManager()->GetWindowList(PageListName(page))),
      texts(*GetInterfaceManager()->GetTextList(PageListName(page))) {
  windows.clear();
  texts.clear();
}

void TPageLists::AddFrame() { windows.emplace_back("status", "256x256", 192.0f, 112.0f, 0.0f, 0, TPauseMenu::SpriteMode); }

// Box width 0: drawn from the point, not centred.
void TPageLists::AddText(const std::string& text, float x, float y) { texts.emplace_back(text, x, y, 0.0f, 0.0f, 32.0f, 0); }

}  // namespace pause_page

namespace pause_page {

void SlidePageIn(TPauseMenu& menu, uint32_t page, float dx, uint16_t steps, uint16_t delay) {
  TInterfaceManager& ui = *GetInterfaceManager();
  for (TMenuWindow& window : *ui.GetWindowList(PageListName(page))) {
    menu.windowMoves.push_back(
        TPauseMenu::WindowMove().Set(&window, window.x + dx, window.y, 0.0f, window.x, window.y, 1.0f, steps, delay, 1));
  }
  for (TMenuText& text : *ui.GetTextList(PageListName(page))) {
    menu.textMoves.push_back(
        TPauseMenu::TextMove().Set(&text, text.x + dx, text.y, 0.0f, text.x, text.y, 1.0f, steps, delay, 1));
  }
}

void SlidePageOut(TPauseMenu& menu, uint32_t page, float dx, uint16_t steps, uint16_t delay) {
  TInterfaceManager& ui = *GetInterfaceManager();
  for (TMenuWindow& window : *ui.GetWindowList(PageListName(page))) {
    menu.windowMoves.push_back(
        TPauseMenu::WindowMove().Set(&window, window.x, window.y, 1.0f, window.x + dx, window.y, 0.0f, steps, delay, 1));
  }
  for (TMenuText& text : *ui.GetTextList(PageListName(page))) {
    menu.textMoves.push_back(
        TPauseMenu::TextMove().Set(&text, text.x, text.y, 1.0f, text.x + dx, text.y, 0.0f, steps, delay, 1));
  }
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
