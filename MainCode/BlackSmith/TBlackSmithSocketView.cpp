// The socket view of composing and breaking: the item list narrowed to the
// left edge, the socket panel of the item under the cursor and its three
// explanation pages; decide takes the item on to its service.
#include "BlackSmith/TBlackSmithMenu.h"
#include "Interface/TInterfaceManager.h"

namespace {

constexpr const char* Frames = "select";
constexpr const char* Rows = "refineselect";
constexpr uint16_t LastViewPage = 2;
// The list moves this far left while the view is open.
constexpr float Narrowing = 192.0f;

// The tab row's nine glyphs at rest in the item list.
constexpr float GlyphX[9] = {268, 280, 292, 334, 346, 358, 400, 412, 424};
constexpr float GlyphAlpha[9] = {0.3f, 0.4f, 0.5f, 1.0f, 1.0f, 1.0f, 0.5f, 0.4f, 0.3f};
constexpr float GlyphY = 106.0f;

}  // namespace

void TBlackSmithMenu::OpenSocketView() {
  if (MovesPending()) {
    if (StepMoves()) {
      cursor = 0;
      expPage = 0;
      state = &TBlackSmithMenu::BrowseSocketView;
    }
    return;
  }
  TWindowList& menuWindows = *interfaceManager->GetWindowList("menu");
  TTextList& menuTexts = *interfaceManager->GetTextList("menu");
  auto menuText = menuTexts.begin();
  uint16_t i = 0;
  for (auto window = menuWindows.begin(); window != menuWindows.end() && menuText != menuTexts.end();
       ++window, ++menuText, ++i) {
    MoveEntry(*window, *menuText, window->x - 32.0f, window->y, 0.0f, 10, static_cast<uint16_t>(5 * i));
  }
  TWindowList& frames = *interfaceManager->GetWindowList(Frames);
  if (frames.size() >= 2) {
    slides.windowMoves.push_back(WindowMove().Set(&frames.front(), 224, 96, 1.0f, 32, 96, 1.0f, 10, 15, 1));
    slides.windowMoves.push_back(WindowMove().Set(&frames.back(), 224, 128, 1.0f, 32, 128, 1.0f, 10, 20, 1));
  }
  size_t k = 0;
  for (TMenuText& glyph : *interfaceManager->GetTextList(Frames)) {
    if (k >= 9) break;
    slides.textMoves.push_back(TextMove().Set(&glyph, GlyphX[k], GlyphY, GlyphAlpha[k], GlyphX[k] - Narrowing, GlyphY,
                                              GlyphAlpha[k], 10, 15, 1));
    ++k;
  }
  // The tab arrows slide away and fade; the right one comes back as the
  // page arrow of the explanation.
  MoveMarker(TInterfaceManager::LeftArrow, 64, 392, 0, 64, 392, 0, 1, 25, 0);
  MoveMarker(TInterfaceManager::RightArrow, 560, 392, 0, 560, 392, 0, 1, 25, 0);
  MoveMarker(TInterfaceManager::LeftArrow, 64, 392, 0, 64, 392, 0, 3, 26, 0);
  MoveMarker(TInterfaceManager::RightArrow, 560, 392, 0, 560, 392, 1.0f, 3, 26, 0);
  MoveMarker(TInterfaceManager::LeftArrow, 318, 104, 1.0f, 126, 104, 0, 10, 15, 1);
  MoveMarker(TInterfaceManager::RightArrow, 370, 104, 1.0f, 178, 104, 0, 10, 15, 1);
  for (size_t arrow : {TInterfaceManager::UpArrow, TInterfaceManager::DownArrow}) {
    TArrowMarker& marker = interfaceManager->arrowMarkers[arrow];
    slides.markerMoves.push_back(MarkerMove().SetOffset(&marker, -Narrowing, 0, marker.opacity, 10, 20, 1));
  }
  TWindowList& windows = *interfaceManager->GetWindowList(Rows);
  TTextList& texts = *interfaceManager->GetTextList(Rows);
  auto text = texts.begin();
  bool first = true;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text) {
    if (first) {
      PointAt(window->x - Narrowing, window->y);
      itemSerial = window->extra;
    }
    MoveWindow(*window, window->x - Narrowing, window->y, first ? 1.0f : 0.3f, 10, 20);
    MoveText(*text, text->x - Narrowing, text->y, first ? 1.0f : 0.3f, 10, 20);
    first = false;
  }
  RestartMessage();
  interfaceManager->GetTextList("exp")->clear();
  MakeItemDetail("exp", itemSerial, 0, 0, true, 30, 0, true);
  BuildSocketPanel();
}

void TBlackSmithMenu::BrowseSocketView() {
  if (MovesPending()) {
    if (StepMoves()) {
      RemoveFadedRows(Rows);
      DropFadedWindows();
    }
    return;
  }
  ListSmithItems(probe, listSource, ScrollTop(), 9);
  const size_t rows = interfaceManager->GetTextList(Rows)->size();
  bool scrolled = false;
  if (NoPress()) {
    if (Steps(2) && cursor + 1u < rows) {
      PlaySe(4);
      ++cursor;
    } else if (Steps(1) && cursor > 0) {
      PlaySe(4);
      --cursor;
    } else if (Steps(1) && cursor == 0 && ScrollTop() > 0) {
      PlaySe(4);
      --listTop;
      ListSmithItems(page, listSource, listTop, 9);
      ScrollRows(Rows, page, SynthesisPrice, true, true, 0, ViewRowX);
      SetMarkerAlpha(TInterfaceManager::DownArrow, 1.0f);
      SetMarkerAlpha(TInterfaceManager::UpArrow, listTop > 0 ? 1.0f : 0.0f);
      scrolled = true;
    } else if (Steps(2) && cursor == 7 && probe.size() > 8 && listSource == TItemManager::ListStorage) {
      // A bag pocket holds at most 8 of a kind: only storage scrolls.
      PlaySe(4);
      ++listTop;
      ScrollRows(Rows, probe, SynthesisPrice, false, true, 0, ViewRowX);
      SetMarkerAlpha(TInterfaceManager::UpArrow, 1.0f);
      ListSmithItems(page, listSource, listTop, 9);
      SetMarkerAlpha(TInterfaceManager::DownArrow, page.size() > 8 ? 1.0f : 0.0f);
      scrolled = true;
    }
  }
  if (scrolled) return;
  ReadPageButtons(LastViewPage, true);
  if (HighlightRows(Rows)) RefreshSocketPanel(0);
  if (MovesPending() || DirectionHeld()) return;
  if (ConfirmAlone()) {
    PlaySe(2);
    if (mode != ModeBreak) return;  // composing comes later: the view stays
    if (itemManager->IsEquipped(Item(itemSerial))) {
      interfaceManager->GetTextList("exp")->clear();
      ClearMessage();
      Say("装備品は分解できないよ。");
      return;
    }
    state = &TBlackSmithMenu::OpenBreakSelection;
  } else if (CancelAlone()) {
    PlaySe(3);
    state = &TBlackSmithMenu::CloseSocketView;
  }
}

void TBlackSmithMenu::CloseSocketView() {
  PointAt(334, 106);
  if (MovesPending()) {
    if (StepMoves()) state = &TBlackSmithMenu::BrowseItemList;
    return;
  }
  TWindowList& menuWindows = *interfaceManager->GetWindowList("menu");
  TTextList& menuTexts = *interfaceManager->GetTextList("menu");
  auto menuText = menuTexts.begin();
  uint16_t i = 0;
  for (auto window = menuWindows.begin(); window != menuWindows.end() && menuText != menuTexts.end();
       ++window, ++menuText, ++i) {
    const float alpha = menuText->tag == kindMask ? 1.0f : 0.5f;
    MoveEntry(*window, *menuText, window->x + 32.0f, window->y, alpha, 10, static_cast<uint16_t>(15 + 3 * i));
  }
  TWindowList& frames = *interfaceManager->GetWindowList(Frames);
  if (frames.size() >= 2) {
    slides.windowMoves.push_back(WindowMove().Set(&frames.front(), 32, 96, 1.0f, 224, 96, 1.0f, 10, 5, 1));
    slides.windowMoves.push_back(WindowMove().Set(&frames.back(), 32, 128, 1.0f, 224, 128, 1.0f, 10, 10, 1));
  }
  size_t k = 0;
  for (TMenuText& glyph : *interfaceManager->GetTextList(Frames)) {
    if (k >= 9) break;
    slides.textMoves.push_back(TextMove().Set(&glyph, GlyphX[k] - Narrowing, GlyphY, GlyphAlpha[k], GlyphX[k], GlyphY,
                                              GlyphAlpha[k], 10, 5, 1));
    ++k;
  }
  // The page arrows vanish at once; the tab arrows slide back in.
  MoveMarker(TInterfaceManager::LeftArrow, 0, 0, 0, 126, 104, 0, 1, 4, 1);
  MoveMarker(TInterfaceManager::RightArrow, 0, 0, 0, 178, 104, 0, 1, 4, 1);
  MoveMarker(TInterfaceManager::LeftArrow, 126, 104, 0, 318, 104, 1.0f, 10, 5, 1);
  MoveMarker(TInterfaceManager::RightArrow, 178, 104, 0, 370, 104, 1.0f, 10, 5, 1);
  for (size_t arrow : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&interfaceManager->arrowMarkers[arrow], 0, 0, 0, 3, 0, 0));
  }
  for (size_t arrow : {TInterfaceManager::UpArrow, TInterfaceManager::DownArrow}) {
    TArrowMarker& marker = interfaceManager->arrowMarkers[arrow];
    slides.markerMoves.push_back(MarkerMove().SetOffset(&marker, Narrowing, 0, marker.opacity, 10, 10, 1));
  }
  TWindowList& windows = *interfaceManager->GetWindowList(Rows);
  TTextList& texts = *interfaceManager->GetTextList(Rows);
  auto text = texts.begin();
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text) {
    MoveEntry(*window, *text, window->x + Narrowing, window->y, 0.5f, 10, 10);
  }
  for (TMenuWindow& window : *interfaceManager->GetWindowList("hole")) {
    slides.windowMoves.push_back(
        WindowMove().Set(&window, window.x, window.y, 1.0f, window.x + 32.0f, window.y, 0.0f, 10, 0, 1));
  }
  interfaceManager->GetTextList("exp")->clear();
  ClearMessage();
}
