// The first screen: the shop's name and the money in the header, and the rows
// 買う and 売る.
#include <iterator>

#include "Common/vornString.h"
#include "Input/FacilityKeys.h"
#include "Shop/TShopMenu.h"
#include "Status/TStatusManager.h"

namespace {

constexpr const char* TopList = "loot";
// The header boxes and the two rows, where they are built (they rest 32
// pixels to the left) and their frames.
struct TopElement {
  const char* frame;
  float x, y, width;
  float alpha;
  uint16_t frames, delay;
};
// Other code relies on this order: TopMenuOpen pairs it with its labels, RefreshMoneyBox takes the
// second text, and the selling screens reach 買う and 売る at positions 2 and 3.
constexpr TopElement TopElements[] = {{"160x32", 32, 0, 160, 1.0f, 13, 0},
                                      {"160x32", 512, 0, 160, 1.0f, 13, 0},
                                      {"128x32", 64, 96, 128, 1.0f, 10, 0},
                                      {"128x32", 64, 128, 128, 0.5f, 10, 3}};
constexpr size_t FirstRow = 2;

std::string MoneyLine() {
  // The format pads sums of fewer than six digits, so 250 gets three extra spaces in front and the
  // line keeps its width.
  return vornSDK::Common::MakeString("所持金 %6dベル", static_cast<int>(GetStatusManager()->GetHeroStatus()->GetMoney()));
}

}  // namespace

void TShopMenu::RefreshMoneyBox() {
  TTextList& texts = *Ui().GetTextList(TopList);
  // Before the header is built there is no second text, and the call does nothing.
  if (texts.size() > 1) std::next(texts.begin())->text = MoneyLine();
}

// Called until the slides end. New elements are made invisible and 32 pixels right of their place;
// a list that is already filled is taken as it is.
void TShopMenu::TopMenuOpen() {
  Ui().menuActive = true;
  TWindowList& windows = *Ui().GetWindowList(TopList);
  if (windows.empty()) {
    for (const TopElement& e : TopElements) windows.emplace_back("", e.frame, e.x, e.y, 0.0f, 0, Layer);
  }
  TTextList& texts = *Ui().GetTextList(TopList);
  if (texts.empty()) {
    const std::string labels[] = {shop->GetName(), MoneyLine(), "買う", "売る"};
    for (size_t k = 0; k < std::size(TopElements); ++k) {
      const TopElement& e = TopElements[k];
      texts.emplace_back(labels[k], e.x, e.y, 0.0f, e.width, 32.0f, 0);
    }
  }
  // The call that queues the slides returns from here; the following ones pass by and reach
  // StepSlides.
  if (!slides.Running()) {
    Ui().menuCursor.MoveTo(32, 96);
    auto window = windows.begin();
    auto text = texts.begin();
    for (const TopElement& e : TopElements) {
      slides.windowMoves.push_back(WindowMove().SetOffset(&*window++, -32.0f, 0.0f, e.alpha, e.frames, e.delay, 1));
      slides.textMoves.push_back(TextMove().SetOffset(&*text++, -32.0f, 0.0f, e.alpha, e.frames, e.delay, 1));
    }
    return;
  }
  if (StepSlides()) {
    cursorRow = 0;
    state = &TShopMenu::TopMenuInput;
  }
}

void TShopMenu::TopMenuInput() {
  if (cursorRow == 0 && FacilityMoves(Keys(), ButtonDown)) {
    PlaySe(4);
    cursorRow = 1;
  } else if (cursorRow == 1 && FacilityMoves(Keys(), ButtonUp)) {
    PlaySe(4);
    cursorRow = 0;
  }
  // Cancel is asked first, so it wins if both keys count in the same call.
  if (FacilityCancels(Keys())) {
    PlaySe(3);
    state = &TShopMenu::TopMenuClose;
  } else if (FacilityConfirms(Keys())) {
    PlaySe(2);
    state = cursorRow == 0 ? &TShopMenu::BuyMenuOpen : &TShopMenu::SellMenuOpen;
  }
  // Starting at FirstRow keeps the header boxes out of the highlight.
  Highlight(*Ui().GetWindowList(TopList), *Ui().GetTextList(TopList), FirstRow, 2);
}

void TShopMenu::TopMenuClose() {
  if (slides.Running()) {
    if (StepSlides()) LeaveCounter();
    return;
  }
  // The iterators follow the table with no end check, so both lists must still hold an entry for
  // each of the four elements.
  auto window = Ui().GetWindowList(TopList)->begin();
  auto text = Ui().GetTextList(TopList)->begin();
  for (const TopElement& e : TopElements) {
    slides.windowMoves.push_back(WindowMove().SetOffset(&*window++, 32.0f, 0.0f, 0.0f, e.frames, e.delay, 1));
    slides.textMoves.push_back(TextMove().SetOffset(&*text++, 32.0f, 0.0f, 0.0f, e.frames, e.delay, 1));
  }
}
