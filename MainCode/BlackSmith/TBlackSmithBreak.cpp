// Breaking, the selection: the socket panel moves left, the pointer walks
// the lower sockets of the item and up to three of their parts are chosen
// into the box はずした物; down asks the price, cancel goes back to the view.
#include "BlackSmith/TBlackSmithMenu.h"
#include "Event/TMessageWindow.h"
#include "Event/TWaitCommands.h"
#include "Interface/TInterfaceManager.h"

namespace {

constexpr const char* Chosen = "breakselect";
// ChooseBreakPart holds to this by counting the rows of the chosen list.
constexpr size_t MostParts = 3;
// The panel's shift while the selection is open.
constexpr float PanelShift = 307.0f;
constexpr float ChosenX = 421.0f;
constexpr float ChosenTop = 185.0f;
// Upper sockets are numbered from 0 to SocketCount - 1 and the lower row follows on, so breaking
// works on SocketCount to 2 * SocketCount - 1.
constexpr uint16_t FirstLowerSocket = TItem::SocketCount;
constexpr uint16_t LastSocket = 2 * TItem::SocketCount - 1;
// How far the socket view moved the item list left.
constexpr float ViewShift = 192.0f;

}  // namespace

// Serial 0 means an empty socket; the panel is cleared first, so such a socket leaves it blank
// instead of showing the part before it.
void TBlackSmithMenu::ShowSocketPart(uint16_t socket, uint16_t delay) {
  interfaceManager->GetTextList("exp")->clear();
  const uint32_t part = SocketSerial(Item(itemSerial), socket);
  if (part != 0) MakeItemDetail("exp", part, 0, 0, true, delay, 0, true);
}

// The marker is set straight onto the socket without a slide, so a cursor step shows in the same
// frame.
void TBlackSmithMenu::PointAtSocket() {
  TArrowMarker& pointer = interfaceManager->arrowMarkers[TInterfaceManager::PointArrow];
  pointer.x = SocketPointX(socketCursor);
  pointer.y = SocketPointY(socketCursor);
  PointAt(pointer.x, pointer.y);
}

// The button is "moved" to where it already stands, so just its alpha changes. Without a button,
// which SlideSocketViewAside makes, nothing happens.
void TBlackSmithMenu::FadeOkButton(float alpha, uint16_t steps) {
  TWindowList& okWindows = *interfaceManager->GetWindowList("ok");
  TTextList& okTexts = *interfaceManager->GetTextList("ok");
  if (okWindows.empty() || okTexts.empty()) return;
  MoveEntry(okWindows.front(), okTexts.front(), okWindows.front().x, okWindows.front().y, alpha, steps, 0);
}

// Queues the slides that clear the item list away and bring the socket panel left, for breaking
// and composing alike. The calling state has to run them with StepMoves; BringSocketViewBack is
// the way back and must use the same distances.
void TBlackSmithMenu::SlideSocketViewAside(float pointerY) {
  TWindowList& okWindows = *interfaceManager->GetWindowList("ok");
  TTextList& okTexts = *interfaceManager->GetTextList("ok");
  if (okWindows.empty()) okWindows.emplace_back("決定", "128x32", 136.0f, 272.0f, 0.0f, 0, SpriteMode);
  if (okTexts.empty()) okTexts.emplace_back("決　定", 136.0f, 272.0f, 0.0f, 128.0f, 32.0f, 0);
  TWindowList& frames = *interfaceManager->GetWindowList("select");
  // The front frame heads the list and the back one holds its rows; with fewer than two, front and
  // back would be the same window or none.
  if (frames.size() >= 2) {
    slides.windowMoves.push_back(WindowMove().Set(&frames.front(), 32, 96, 1.0f, 0, 96, 0, 10, 0, 1));
    slides.windowMoves.push_back(WindowMove().Set(&frames.back(), 32, 128, 1.0f, 0, 128, 0, 10, 5, 1));
  }
  // The view already stands 192 to the left; 32 more takes the tabs from -192 to -224 while they
  // fade.
  MoveTabRow(-ViewShift, true, -ViewShift - 32.0f, false, 0);
  for (size_t arrow : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&interfaceManager->arrowMarkers[arrow], 0, 0, 0, 10, 0, 0));
  }
  for (size_t arrow : {TInterfaceManager::UpArrow, TInterfaceManager::DownArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&interfaceManager->arrowMarkers[arrow], -32, 0, 0, 10, 5, 1));
  }
  TWindowList& rows = *interfaceManager->GetWindowList("refineselect");
  TTextList& rowTexts = *interfaceManager->GetTextList("refineselect");
  auto rowText = rowTexts.begin();
  // Windows and texts are parallel lists, one of each per row, so they are walked together and the
  // shorter one ends the loop.
  for (auto row = rows.begin(); row != rows.end() && rowText != rowTexts.end(); ++row, ++rowText) {
    MoveWindow(*row, row->x - 32.0f, row->y, 0.0f, 10, 5);
    MoveText(*rowText, rowText->x - 32.0f, rowText->y, 0.0f, 10, 5);
  }
  for (TMenuWindow& window : *interfaceManager->GetWindowList("hole")) {
    slides.windowMoves.push_back(
        WindowMove().Set(&window, window.x, window.y, 1.0f, window.x - PanelShift, window.y, 1.0f, 10, 10, 1));
  }
  // The pointer travels with the panel: 395 - 307 = 88.
  MoveMarker(TInterfaceManager::PointArrow, 395, pointerY, 0, 88, pointerY, 0.3f, 10, 10, 1);
  // Alpha 0.5 shows the button as not yet usable; FadeOkButton lights it when there is something
  // to decide.
  MoveRow(okWindows.front(), okTexts.front(), 136, 272, 0, 104, 272, 0.5f, 10, 15, 1);
  PointAt(88, pointerY);
}

// Like the other sliding states, this runs every frame: with no moves pending it queues them, and
// on later frames it steps them until they end and then changes state.
void TBlackSmithMenu::OpenBreakSelection() {
  if (MovesPending()) {
    if (StepMoves()) {
      socketCursor = FirstLowerSocket;
      state = &TBlackSmithMenu::ChooseBreakParts;
    }
    return;
  }
  TWindowList& boxWindows = *interfaceManager->GetWindowList("break");
  TTextList& boxTexts = *interfaceManager->GetTextList("break");
  // Made 32 to the right of their place at alpha 0. The loop below brings them in, 448 to 416 and
  // 416 to 384, and SlideBreakSelectionOut moves them out by the same 32, so kept boxes start the
  // next opening from here too.
  if (boxWindows.empty()) {
    boxWindows.emplace_back("break1", "128x32", 448.0f, 144.0f, 0.0f, 0, SpriteMode);
    boxWindows.emplace_back("break2", "192x96", 416.0f, 176.0f, 0.0f, 0, SpriteMode);
  }
  if (boxTexts.empty()) boxTexts.emplace_back("はずした物", 448.0f, 144.0f, 0.0f, 128.0f, 32.0f, 0);
  SlideSocketViewAside(224);
  auto boxText = boxTexts.begin();
  for (TMenuWindow& window : boxWindows) MoveWindow(window, window.x - 32.0f, window.y, 1.0f, 10, 15);
  if (boxText != boxTexts.end()) MoveText(*boxText, boxText->x - 32.0f, boxText->y, 1.0f, 10, 15);
  PointAt(88, 224);
  // The socket is named outright because socketCursor is not set until the slides end.
  ShowSocketPart(FirstLowerSocket, 25);
}

// The extra field of a chosen row's window holds the part's serial; PayBreak reads the same field
// to fetch the parts.
bool TBlackSmithMenu::IsChosenPart(uint32_t serial) const {
  for (const TMenuWindow& window : *interfaceManager->GetWindowList(Chosen)) {
    if (window.extra == serial) return true;
  }
  return false;
}

// Adds a part to the chosen rows and hides its picture. A fourth part is ignored without a
// message, and a part whose kind has no storage room is refused, since the chosen parts are filed
// into storage in the end.
void TBlackSmithMenu::ChooseBreakPart(TMenuWindow* picture, const TItem& part) {
  TWindowList& windows = *interfaceManager->GetWindowList(Chosen);
  if (windows.size() >= MostParts) return;
  if (!itemManager->HasStorageRoom(part.kind)) {
    // The part's detail makes way for the message and is built again with a delay of 32.
    interfaceManager->GetTextList("exp")->clear();
    Say("倉庫がいっぱいのようだねぇ。");
    GetMessageWindow()->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(new TWaitCommand(4u, uint16_t{16})));
    ClearMessage();
    MakeItemDetail("exp", part.serial, 0, 0, true, 32, 0, true);
    return;
  }
  // Alpha 0 is also the mark of a chosen part: ChooseBreakParts reads it to tell choosing from
  // taking back.
  if (picture != nullptr) MoveWindow(*picture, picture->x, picture->y, 0.0f, 6, 0);
  MakeItemLine(Chosen, Chosen, &part, true, NameOnly);
  // The size already counts the row just made, so the first part lands at 185 + 16 = 201 and the
  // third at 185 + 48 = 233.
  const float y = ChosenTop + 16.0f * static_cast<float>(windows.size());
  MoveRow(windows.back(), interfaceManager->GetTextList(Chosen)->back(), ChosenX + 24.0f, y, 0, ChosenX, y, 0.5f, 15, 0,
          1);
}

// Takes a part back: its row slides out and the rows below close the gap. With three chosen and
// the first taken back, the row at 201 fades, then 217 goes to 201 and 233 to 217.
void TBlackSmithMenu::UnchooseBreakPart(TMenuWindow* picture, uint32_t part) {
  if (picture != nullptr) MoveWindow(*picture, picture->x, picture->y, 1.0f, 6, 0);
  TWindowList& windows = *interfaceManager->GetWindowList(Chosen);
  TTextList& texts = *interfaceManager->GetTextList(Chosen);
  auto text = texts.begin();
  bool after = false;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text) {
    if (after) {
      // The delay of 15 equals the steps of the leaving row, so the gap closes after that row is
      // gone.
      MoveWindow(*window, window->x, window->y - 16.0f, 0.5f, 2, 15);
      MoveText(*text, text->x, text->y - 16.0f, 0.5f, 2, 15);
    } else if (window->extra == part) {
      // The faded row stays in the list for now; ChooseBreakParts removes it when the slides end,
      // so the loop's iterators stay valid.
      MoveEntry(*window, *text, window->x + 24.0f, window->y, 0.0f, 15, 0);
      after = true;
    }
  }
}

void TBlackSmithMenu::ChooseBreakParts() {
  if (MovesPending()) {
    // No button is read while slides run, so the row count and the picture's alpha are settled
    // before the next choice relies on them.
    if (StepMoves()) RemoveFadedRows(Chosen);
    return;
  }
  const uint16_t old = socketCursor;
  // For armour the cursor stays on the first lower socket.
  const bool fixed = kindMask == TItem::KindArmour;
  if (NewlyPressed(4) && socketCursor > FirstLowerSocket && !fixed) {
    PlaySe(4);
    --socketCursor;
  } else if (NewlyPressed(8) && socketCursor < LastSocket && !fixed) {
    PlaySe(4);
    // Down leads to the price only with at least one part chosen.
    ++socketCursor;
  } else if (NewlyPressed(2) && socketCursor >= FirstLowerSocket &&
             !interfaceManager->GetWindowList(Chosen)->empty()) {
    PlaySe(2);
    state = &TBlackSmithMenu::AskBreakPrice;
  } else if (ConfirmPressed()) {
    PlaySe(2);
    const uint32_t part = SocketSerial(Item(itemSerial), socketCursor);
    // On an empty socket the decide sounds but changes nothing.
    if (part != 0) {
      TMenuWindow* picture = FindSocketContent(socketCursor);
      // Without a picture the choice itself tells whether the part is chosen.
      const bool chosen = picture != nullptr ? picture->alpha <= 0.0f : IsChosenPart(part);
      if (chosen) {
        UnchooseBreakPart(picture, part);
      } else {
        ChooseBreakPart(picture, Item(part));
      }
    }
  } else if (CancelPressed()) {
    PlaySe(3);
    state = &TBlackSmithMenu::CloseBreakSelection;
  }
  // Choosing a part leaves the cursor in place, so pointer and detail are redone just after a
  // step.
  if (socketCursor == old) return;
  PointAtSocket();
  ShowSocketPart(socketCursor, 0);
}

// Undoes the opening slides. The okAlpha is the alpha the button starts fading from: 0.5 on a
// cancel, 1.0 after the price question lit it. With restore the hidden pictures come back; without
// it each keeps its alpha, so parts taken out by a paid break stay hidden.
void TBlackSmithMenu::SlideBreakSelectionOut(float okAlpha, bool restore) {
  TWindowList& boxWindows = *interfaceManager->GetWindowList("break");
  TTextList& boxTexts = *interfaceManager->GetTextList("break");
  for (TMenuWindow& window : boxWindows) MoveWindow(window, window.x + 32.0f, window.y, 0.0f, 10, 0);
  for (TMenuText& text : boxTexts) MoveText(text, text.x + 32.0f, text.y, 0.0f, 10, 0);
  TWindowList& chosen = *interfaceManager->GetWindowList(Chosen);
  TTextList& chosenTexts = *interfaceManager->GetTextList(Chosen);
  auto chosenText = chosenTexts.begin();
  for (auto window = chosen.begin(); window != chosen.end() && chosenText != chosenTexts.end();
       ++window, ++chosenText) {
    // The rows are faded but not erased: PayBreak still reads the serials from them when the
    // slides end.
    MoveEntry(*window, *chosenText, window->x + 32.0f, window->y, 0.0f, 10, 0);
  }
  BringSocketViewBack(okAlpha, restore);
}

// The reverse of SlideSocketViewAside, also used when the compose view closes. It works on the
// current positions plus the same shifts, so it must run once for each slide aside.
void TBlackSmithMenu::BringSocketViewBack(float okAlpha, bool restore) {
  TWindowList& okWindows = *interfaceManager->GetWindowList("ok");
  TTextList& okTexts = *interfaceManager->GetTextList("ok");
  if (!okWindows.empty() && !okTexts.empty()) {
    MoveRow(okWindows.front(), okTexts.front(), 104, 272, okAlpha, 136, 272, 0, 10, 0, 1);
  }
  for (TMenuWindow& window : *interfaceManager->GetWindowList("hole")) {
    MoveWindow(window, window.x + PanelShift, window.y, restore ? 1.0f : window.alpha, 10, 10);
  }
  TArrowMarker& pointer = interfaceManager->arrowMarkers[TInterfaceManager::PointArrow];
  // The pointer stands at whichever socket was last chosen, so it leaves from its present place
  // and fades on the way.
  MoveMarker(TInterfaceManager::PointArrow, pointer.x, pointer.y, pointer.opacity, pointer.x + PanelShift, pointer.y, 0,
             10, 10, 1);
  TWindowList& frames = *interfaceManager->GetWindowList("select");
  if (frames.size() >= 2) {
    MoveWindow(frames.front(), frames.front().x + 32.0f, frames.front().y, 1.0f, 10, 20);
    MoveWindow(frames.back(), frames.back().x + 32.0f, frames.back().y, 1.0f, 10, 25);
  }
  MoveTabRow(-ViewShift - 32.0f, false, -ViewShift, true, 20);
  TWindowList& rows = *interfaceManager->GetWindowList("refineselect");
  TTextList& rowTexts = *interfaceManager->GetTextList("refineselect");
  auto rowText = rowTexts.begin();
  uint16_t i = 0;
  for (auto row = rows.begin(); row != rows.end() && rowText != rowTexts.end(); ++row, ++rowText, ++i) {
    // The row has not moved yet, so the pointer is sent to where it will stand, 32 further right.
    if (i == cursor) PointAt(row->x + 32.0f, row->y);
    MoveWindow(*row, row->x + 32.0f, row->y, i == cursor ? 1.0f : 0.3f, 10, 25);
    MoveText(*rowText, rowText->x + 32.0f, rowText->y, i == cursor ? 1.0f : 0.3f, 10, 25);
  }
  // The detail starts again on its first page, so the left arrow stays dark and the right one
  // lights.
  MoveMarker(TInterfaceManager::LeftArrow, 64, 392, 0, 64, 392, 0, 3, 25, 0);
  MoveMarker(TInterfaceManager::RightArrow, 560, 392, 0, 560, 392, 1.0f, 3, 25, 0);
  MoveMarker(TInterfaceManager::UpArrow, 120, 146, 0, 152, 146,
             listSource == TItemManager::ListStorage && listTop > 0 ? 1.0f : 0.0f, 10, 25, 1);
  // Nine items are asked for although a page shows eight: a ninth proves that the list goes on
  // below. Eight found leaves the down arrow dark, nine lights it.
  ListSmithItems(probe, listSource, ScrollTop(), 9);
  MoveMarker(TInterfaceManager::DownArrow, 120, 290, 0, 152, 290, probe.size() > 8 ? 1.0f : 0.0f, 10, 25, 1);
}

void TBlackSmithMenu::CloseBreakSelection() {
  if (MovesPending()) {
    if (!StepMoves()) return;
    // The rows go when the slides are over, as the slides still move them until then.
    EmptyRows(Chosen);
    expPage = 0;
    state = &TBlackSmithMenu::BrowseSocketView;
    return;
  }
  SlideBreakSelectionOut(0.5f, true);
  interfaceManager->GetTextList("exp")->clear();
  // The panel turns from the part under the cursor back to the item itself.
  MakeItemDetail("exp", itemSerial, 0, 0, true, 25, 0, true);
}
