// The first screen: the four categories at the lower left.
#include <algorithm>
#include <iterator>

#include "Common/vornString.h"
#include "Interface/TInterfaceManager.h"
#include "Menu/MenuColumn.h"
#include "Menu/TMainMenu.h"

namespace {

// The mask travels in the window's extra field: TopLoop reads categoryMask from it and
// ItemListPage finds the open label by it.
struct Category {
  const char* label;
  uint32_t mask;
};
constexpr Category Categories[] = {
    {"アイテム", TMainMenu::GeneralCategory}, {"武　器", 8}, {"指　輪", 0x10}, {"防　具", 0x20}};
constexpr float CategoryTop = 352.0f;

}  // namespace

// The column is made only when "loot" is empty, but the slide is set up in either case, from
// outside the left edge and one row later for each label. Once moves are running, later frames
// only step them.
void TMainMenu::TopOpen() {
  if (MovesRunning()) {
    if (StepMoves()) {
      cursor = 0;
      state = &TMainMenu::TopLoop;
    }
  } else {
    TWindowList& windows = *ui->GetWindowList("loot");
    TTextList& texts = *ui->GetTextList("loot");
    if (windows.empty()) {
      for (size_t k = 0; k < std::size(Categories); ++k) {
        const float y = CategoryTop + 32.0f * static_cast<float>(k);
        windows.emplace_back(vornSDK::Common::MakeString("loot%zu", k), "m96x32", -96.0f, y, 0.0f, Categories[k].mask,
                             SpriteMode);
        texts.emplace_back(Categories[k].label, -96.0f, y, 0.0f, 68.0f, 32.0f, 0);
      }
    }
    PlaySe(2);
    auto text = texts.begin();
    uint16_t k = 0;
    for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text, ++k) {
      const float y = CategoryTop + 32.0f * k;
      slides.windowMoves.push_back(WindowMove().Set(&*window, -96.0f, y, 0.0f, 0.0f, y, 0.5f, 5, k, 1));
      slides.textMoves.push_back(TextMove().Set(&*text, -96.0f, y, 0.0f, 0.0f, y, 0.5f, 5, k, 1));
    }
    ui->menuCursor.MoveTo(0, static_cast<int32_t>(CategoryTop));
  }
  LatchPresses();
}

// Input waits until the moves have arrived. The cursor stops at 3, the last of the four
// categories.
void TMainMenu::TopLoop() {
  if (MovesRunning()) {
    StepMoves();
    return;
  }
  if (cursor < 3 && Repeats(2, 10, 2)) {
    PlaySe(4);
    ++cursor;
  } else if (cursor > 0 && Repeats(1, 10, 2)) {
    PlaySe(4);
    --cursor;
  } else if (ConfirmPressed() || confirmLatch) {
    PlaySe(2);
    // Cleared here because ItemListLoop tests the same latch and would otherwise confirm the first
    // row as soon as the list is open.
    confirmLatch = 0;
    state = &TMainMenu::ItemListOpen;
  } else if (CancelPressed() || MenuPressed() || cancelLatch || closeAllLatch) {
    PlaySe(3);
    state = &TMainMenu::TopClose;
  }
  // This also runs on the frame that confirms, so categoryMask matches the cursor before
  // ItemListOpen lists the items on the next one.
  if (TMenuWindow* lit = HighlightColumn(*ui, *ui->GetWindowList("loot"), *ui->GetTextList("loot"), SIZE_MAX, cursor)) {
    categoryMask = lit->extra;
  }
}

void TMainMenu::TopClose() {
  if (MovesRunning()) {
    if (StepMoves()) Finish();
  } else {
    TWindowList& windows = *ui->GetWindowList("loot");
    TTextList& texts = *ui->GetTextList("loot");
    uint16_t k = 0;
    for (TMenuWindow& window : windows) slides.windowMoves.push_back(WindowMove().SetOffset(&window, -96.0f, 0.0f, 0.0f, 5, k++, 1));
    // Counting restarts so that each text leaves with the same delay as its window.
    k = 0;
    for (TMenuText& text : texts) slides.textMoves.push_back(TextMove().SetOffset(&text, -96.0f, 0.0f, 0.0f, 5, k++, 1));
  }
  LatchPresses();
}
