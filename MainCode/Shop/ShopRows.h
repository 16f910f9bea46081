// What the counters' lists share: the names of the lists, the item row and
// its detail panel, the page's count, and the walk that gives every row (its
// icon window and its text together) one slide.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>

#include "Interface/TInterfaceManager.h"
#include "Interface/TMenuSlides.h"
#include "Item/TItemManager.h"

inline constexpr const char* ShopRowList = "item";
inline constexpr const char* ShopDetailList = "exp";
inline constexpr const char* ShopSocketList = "hole";
inline constexpr const char* ShopStripList = "select";

// Removes every window, with the text at the same place, whose alpha has
// gone to 0 or below.
void RemoveFadedWindows(TWindowList& windows, TTextList* texts);

// One row's item line: the kind's icon ("equ" while worn) into the window
// list and "  %- 16s" with the tail into the text list, both at (0, 0),
// alpha 0, the item's serial as payload.
void AddShopItemLine(TInterfaceManager& ui, const std::string& windowList, const std::string& textList,
                     const TItem& item, const std::string& tail);
// The item's detail panel of the view drawn into the text list at (80, 336),
// shown at once, or faded in or out over 3 frames after the delay, arriving
// from or leaving towards 6 pixels left (side 1) or right (other sides but 0).
void ShowShopItemDetail(TInterfaceManager& ui, TMenuSlides& slides, const std::string& textList, uint32_t serial,
                        uint16_t viewMode, uint8_t side, bool appear, uint16_t delay, bool animate);

// How many entries the listing from `first` holds, at most `count`, without
// copying any (an idle frame asks this).
uint32_t CountListed(uint32_t mask, uint8_t where, uint32_t first, uint16_t count);

// A row's slide: explicit start and end (the element put at its start).
struct TRowMove {
  float fromX, fromY, fromAlpha;
  float toX, toY, toAlpha;
  uint16_t frames, delay, mode;
};

// Row i of the "item" lists (window and text alike) gets move(i, window).
template <class Move>
void SlideRows(TInterfaceManager& ui, TMenuSlides& slides, Move move) {
  TTextList& texts = *ui.GetTextList(ShopRowList);
  auto text = texts.begin();
  size_t i = 0;
  for (TMenuWindow& window : *ui.GetWindowList(ShopRowList)) {
    const TRowMove m = move(i++, window);
    slides.windowMoves.push_back(TMenuSlides::WindowMove().Set(&window, m.fromX, m.fromY, m.fromAlpha, m.toX, m.toY,
                                                               m.toAlpha, m.frames, m.delay, m.mode));
    if (text != texts.end()) {
      slides.textMoves.push_back(TMenuSlides::TextMove().Set(&*text++, m.fromX, m.fromY, m.fromAlpha, m.toX, m.toY,
                                                             m.toAlpha, m.frames, m.delay, m.mode));
    }
  }
}

// Every row by the same offset to the alpha, from where it stands.
void SlideRowsBy(TInterfaceManager& ui, TMenuSlides& slides, float dx, float alpha, uint16_t frames, uint16_t delay);

// The lines of the listing's first 8 entries appended after the rows there
// are (add builds one) and dropped in one after another at x from the place
// above their own to alpha 0.5, line r after delay + r frames.
template <class AddLine>
void DropInRows(TInterfaceManager& ui, TMenuSlides& slides, const TItemManager::ItemList& listing, float x,
                uint16_t delay, AddLine add) {
  TWindowList& windows = *ui.GetWindowList(ShopRowList);
  TTextList& texts = *ui.GetTextList(ShopRowList);
  const size_t oldWindows = windows.size(), oldTexts = texts.size();
  size_t built = 0;
  for (const auto& entry : listing) {
    if (built++ == 8) break;
    add(*entry.second);
  }
  auto window = std::next(windows.begin(), static_cast<std::ptrdiff_t>(oldWindows));
  auto text = std::next(texts.begin(), static_cast<std::ptrdiff_t>(oldTexts));
  for (uint16_t r = 0; text != texts.end(); ++r, ++text) {
    const float y = 162.0f + 16.0f * r, fromY = r == 0 ? 162.0f : y - 16.0f;
    const auto d = static_cast<uint16_t>(delay + r);
    if (window != windows.end()) {
      slides.windowMoves.push_back(TMenuSlides::WindowMove().Set(&*window++, x, fromY, 0.0f, x, y, 0.5f, 3, d, 1));
    }
    slides.textMoves.push_back(TMenuSlides::TextMove().Set(&*text, x, fromY, 0.0f, x, y, 0.5f, 3, d, 1));
  }
}

// A browsed page (every row at 0.5) rebuilt one entry up or down slides 16
// pixels over 3 even frames: the entry coming in fades in, the one leaving out.
void SlideBrowseScroll(TInterfaceManager& ui, TMenuSlides& slides, float x, bool up);
// The same on a page with a picked row: the entry that comes in takes the
// cursor at 1.0, the former cursor row dims to 0.3.
void SlidePickScroll(TInterfaceManager& ui, TMenuSlides& slides, float x, bool up);
// The page rebuilt round a row that goes (sold or handed over; one row
// further when the page scrolled back): it drifts 24 pixels left and fades
// out in 15 frames, then the rows close the gap in 2 frames, from below, or
// from above when the page scrolled back.
void SlideClosingGap(TInterfaceManager& ui, TMenuSlides& slides, float x, size_t gone, bool scrolledBack);
// The rows roll up from the bottom and fade out over 2 frames (row k after
// n - 1 - k frames), row 0 staying in place (its icon too, unless
// `topIconRises`).
void RollOutRows(TInterfaceManager& ui, TMenuSlides& slides, bool topIconRises);

// The alphas of every row set at once: `lit` for row `row`, `dim` for the
// others; answers row `row`'s window (null past the end).
TMenuWindow* LightRow(TInterfaceManager& ui, size_t row, float lit, float dim);
