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

}  // namespace

// The first call queues the whole change of layout, and later calls step it until BrowseSocketView
// can take over. Within the set-up, itemSerial has to be taken from the first row before the
// explanation and the socket panel are built from it.
void TBlackSmithMenu::OpenSocketView() {
  if (MovesPending()) {
    if (StepMoves()) {
      cursor = 0;
      expPage = 0;
      state = &TBlackSmithMenu::BrowseSocketView;
    }
    return;
  }
  // The categories leave to the left, starting at 0, 5 and 10, ahead of the frames that start at
  // 15 and 20.
  MoveCategoryEntries(-32.0f, false, 0, 5);
  TWindowList& frames = *interfaceManager->GetWindowList(Frames);
  if (frames.size() >= 2) {
    slides.windowMoves.push_back(WindowMove().Set(&frames.front(), 224, 96, 1.0f, 32, 96, 1.0f, 10, 15, 1));
    slides.windowMoves.push_back(WindowMove().Set(&frames.back(), 224, 128, 1.0f, 32, 128, 1.0f, 10, 20, 1));
  }
  MoveTabRow(0, true, -Narrowing, true, 15);
  // The tab arrows slide away and fade; the right one comes back as the
  // page arrow of the explanation.
  MoveMarker(TInterfaceManager::LeftArrow, 64, 392, 0, 64, 392, 0, 1, 25, 0);
  MoveMarker(TInterfaceManager::RightArrow, 560, 392, 0, 560, 392, 0, 1, 25, 0);
  // The delays chain three moves per arrow: the slide starts at 15 and takes 10 steps, the jump to
  // the page position comes at 25, and the fade there starts at 26. Changing one of them without
  // the others would let the moves overlap.
  MoveMarker(TInterfaceManager::LeftArrow, 64, 392, 0, 64, 392, 0, 3, 26, 0);
  MoveMarker(TInterfaceManager::RightArrow, 560, 392, 0, 560, 392, 1.0f, 3, 26, 0);
  MoveMarker(TInterfaceManager::LeftArrow, 318, 104, 1.0f, 126, 104, 0, 10, 15, 1);
  MoveMarker(TInterfaceManager::RightArrow, 370, 104, 1.0f, 178, 104, 0, 10, 15, 1);
  for (size_t arrow : {TInterfaceManager::UpArrow, TInterfaceManager::DownArrow}) {
    TArrowMarker& marker = interfaceManager->arrowMarkers[arrow];
    // The current opacity is passed as the end value, so an arrow that was lit stays lit and a
    // dark one stays dark.
    slides.markerMoves.push_back(MarkerMove().SetOffset(&marker, -Narrowing, 0, marker.opacity, 10, 20, 1));
  }
  TWindowList& windows = *interfaceManager->GetWindowList(Rows);
  TTextList& texts = *interfaceManager->GetTextList(Rows);
  auto text = texts.begin();
  bool first = true;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text) {
    if (first) {
      // The pointer goes straight to where the first row will end, not to where it is now.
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
      // Rows and socket pictures that faded out are dropped only after the last step, since the
      // moves work on those windows. The pictures are the ones RefreshSocketPanel replaced.
      RemoveFadedRows(Rows);
      DropFadedWindows();
    }
    return;
  }
  // A bag pocket holds at most 8 of a kind: only storage scrolls.
  const bool scrolled = StepRowCursor(Rows, &TBlackSmithMenu::ListSmithItems, SynthesisPrice, StorageTop(), ViewRowX);
  if (scrolled) return;
  ReadPageButtons(LastViewPage, true);
  // The panel is refreshed only when HighlightRows reports true, not on each frame. If the refresh
  // queues moves, the check below holds back decide and cancel until the panel shows the new item.
  if (HighlightRows(Rows)) RefreshSocketPanel(0);
  if (MovesPending() || DirectionHeld()) return;
  if (ConfirmAlone()) {
    PlaySe(2);
    // Each mode other than breaking goes on to composing.
    if (mode != ModeBreak) {
      state = &TBlackSmithMenu::OpenComposeView;
      return;
    }
    // An item being worn is refused with a message, and the view stays open on it.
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

// The reverse of OpenSocketView: each shift has the same size and the opposite sign, so the list
// returns to the place that BrowseItemList expects.
void TBlackSmithMenu::CloseSocketView() {
  PointAt(334, 106);
  if (MovesPending()) {
    if (StepMoves()) state = &TBlackSmithMenu::BrowseItemList;
    return;
  }
  // Shown again with delays of 15, 18 and 21, the entry of the current kindMask fully lit and the
  // others at half.
  MoveCategoryEntries(32.0f, true, 15, 3);
  TWindowList& frames = *interfaceManager->GetWindowList(Frames);
  if (frames.size() >= 2) {
    slides.windowMoves.push_back(WindowMove().Set(&frames.front(), 32, 96, 1.0f, 224, 96, 1.0f, 10, 5, 1));
    slides.windowMoves.push_back(WindowMove().Set(&frames.back(), 32, 128, 1.0f, 224, 128, 1.0f, 10, 10, 1));
  }
  MoveTabRow(-Narrowing, true, 0, true, 5);
  // The page arrows vanish at once; the tab arrows slide back in.
  MoveMarker(TInterfaceManager::LeftArrow, 0, 0, 0, 126, 104, 0, 1, 4, 1);
  // Again a chain of delays: the fade queued below takes 3 steps from 0, the invisible jump to the
  // narrowed tab position comes at 4, and the slide back by 192 starts at 5.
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
  // The panel's windows only fade here and remain in their list; BuildSocketPanel clears it when
  // the view is next opened.
  for (TMenuWindow& window : *interfaceManager->GetWindowList("hole")) {
    slides.windowMoves.push_back(
        WindowMove().Set(&window, window.x, window.y, 1.0f, window.x + 32.0f, window.y, 0.0f, 10, 0, 1));
  }
  interfaceManager->GetTextList("exp")->clear();
  ClearMessage();
}
