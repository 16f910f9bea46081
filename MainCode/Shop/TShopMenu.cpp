/*
 * Ties a shop visit to its record and supplies the steps its screens share. RunState dispatches to
 * the current state, SayLine replaces the clerk's words and Highlight fades the menu rows around
 * the cursor.
 */
#include "Shop/TShopMenu.h"

#include <algorithm>
#include <iterator>

#include "Common/vornString.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Shop/TShopManager.h"
#include "Sound/TSoundManager.h"

TShopMenu::TShopMenu(uint32_t shopId) : shop(GetShopManager()->GetShop(shopId)) {}

void TShopMenu::RunState() {
  if (shop == nullptr) {
    // A shop the table lacks (logged by the manager) closes at once.
    LeaveCounter();
  } else {
    (this->*state)();
  }
}

void TShopMenu::SayLine(const char* line) const {
  TMessageWindow& window = *GetMessageWindow();
  window.AddCommand(TEventCommandPtr(new TClearMessageCommand()));
  if (line != nullptr) window.AddCommand(TEventCommandPtr(new TMessageCommand(line, 1)));
}

// Alphas move by 0.05 per call, so a row needs about ten frames between 0.5 and 1.0. cursorRow
// counts from `first`, not from the list's start; if it matches no visited row, the answer is null
// and the cursor is not moved.
TMenuWindow* TShopMenu::Highlight(TWindowList& windows, TTextList& texts, size_t first, size_t count) {
  constexpr float dimmed = 0.5f;
  TMenuWindow* lit = nullptr;
  // Both lists must hold at least `first` entries, since the end is tested only after this jump.
  auto window = std::next(windows.begin(), static_cast<std::ptrdiff_t>(first));
  auto text = std::next(texts.begin(), static_cast<std::ptrdiff_t>(first));
  for (size_t row = 0; row < count && window != windows.end() && text != texts.end(); ++row, ++window, ++text) {
    if (row == cursorRow) {
      if (window->alpha < 1.0f) window->alpha = std::min(1.0f, window->alpha + 0.05f);
      ui->menuCursor.MoveTo(static_cast<int32_t>(window->x), static_cast<int32_t>(window->y));
      lit = &*window;
    } else if (window->alpha > dimmed) {
      window->alpha = std::max(dimmed, window->alpha - 0.05f);
    }
    text->alpha = window->alpha;
  }
  return lit;
}
