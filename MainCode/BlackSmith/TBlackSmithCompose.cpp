// Composing, the compose view: the socket panel moves left, a socket cursor
// walks the ten sockets, and the list beside it holds the materials that fit
// the socket under it (skills of a weapon's upper sockets, magic of a ring's
// or armour's, reinforcement items of the lower ones, soul items of closed
// ones, from the bag or storage).
#include "BlackSmith/ComposeLayout.h"
#include "BlackSmith/TBlackSmithMenu.h"
#include "Interface/TInterfaceManager.h"

using namespace compose_layout;

// Fills out with at most count materials for the socket under the cursor, starting at index first;
// a first beyond the end gives an empty page. The kind comes from socketCursor, so that must be
// set before the call.
void TBlackSmithMenu::ListMaterials(ItemPage& out, uint16_t place, uint32_t first, uint16_t count) {
  const uint32_t kind = GetSocketKindMask(socketCursor);
  out.clear();
  // The kinds of the upper sockets are read from storage whatever place is asked for; the place
  // counts just for the others.
  itemManager->SortItems(sorted, kind, IsUpperKind(kind) ? TItemManager::ListStorage : static_cast<uint8_t>(place));
  for (size_t k = first; k < sorted.size() && out.size() < count; ++k) out.push_back(*sorted[k].second);
}

// Each table must hold at least nine glyphs, as the callers read nine. For upper kinds the header
// names the kind of material, otherwise the place it comes from.
const char* const* TBlackSmithMenu::MaterialHeader() const {
  if (IsUpperKind(GetSocketKindMask(socketCursor))) return kindMask == TItem::KindWeapon ? SkillGlyphs : MagicGlyphs;
  return materialSource == TItemManager::ListBag ? BagGlyphs : StorageGlyphs;
}

void TBlackSmithMenu::OpenComposeView() {
  // Armour starts on the first lower socket and, as ChooseComposeSocket bars its cursor from
  // moving, stays there.
  const uint16_t first = kindMask == TItem::KindArmour ? TItem::SocketCount : 0;
  if (MovesPending()) {
    if (StepMoves()) {
      materialSource = TItemManager::ListBag;
      bagMaterialRow = storageMaterialRow = 0;
      bagMaterialFirst = storageMaterialFirst = 0;
      socketCursor = first;
      expPage = 0;
      state = &TBlackSmithMenu::ChooseComposeSocket;
    }
    return;
  }
  // The list and the header follow the first socket from the start.
  socketCursor = first;
  // ListMaterials and MaterialHeader below read both the cursor and the source, so these are set
  // before either is called.
  materialSource = TItemManager::ListBag;
  TWindowList& boxes = *interfaceManager->GetWindowList(Boxes);
  if (boxes.empty()) {
    boxes.emplace_back("select1", "256x32", 0.0f, 0.0f, 0.0f, 0, SpriteMode);
    boxes.emplace_back("select2", "256x192", 0.0f, 0.0f, 0.0f, 0, SpriteMode);
  }
  TTextList& header = *interfaceManager->GetTextList(Boxes);
  // The header is made anew at each opening, because CloseComposeView clears it; that way its
  // glyphs suit the first socket and not the last one visited.
  if (header.empty()) {
    const char* const* glyphs = MaterialHeader();
    for (int k = 0; k < 9; ++k) header.emplace_back(glyphs[k], 0.0f, 0.0f, 0.0f, 0.0f, 32.0f, 0);
  }
  SlideSocketViewAside(SocketPointY(first));
  slides.windowMoves.push_back(WindowMove().Set(&boxes.front(), 384, 96, 0, 352, 96, 1.0f, 10, 15, 1));
  slides.windowMoves.push_back(WindowMove().Set(&boxes.back(), 384, 128, 0, 352, 128, 1.0f, 10, 20, 1));
  int k = 0;
  for (TMenuText& glyph : header) {
    if (k >= 9) break;
    // Each glyph comes in from 32 right of its place, at the same pace as the box behind it.
    slides.textMoves.push_back(
        TextMove().Set(&glyph, HeaderX[k] + 32.0f, HeaderY, 0, HeaderX[k], HeaderY, HeaderAlpha[k], 10, 15, 1));
    ++k;
  }
  ListMaterials(page, materialSource, 0, 8);
  SlideRowsIn(Materials, page, SynthesisPrice, 30, MaterialX);
  ShowSocketPart(first, 30);
}

// Swaps the list for the one of the current socket. The old rows are sent out before new ones are
// added behind them; in the other order the first loop would also send out the new rows. Old and
// new share the lists until the caller's RemoveFadedRows.
void TBlackSmithMenu::RebuildMaterialRows() {
  TWindowList& windows = *interfaceManager->GetWindowList(Materials);
  TTextList& texts = *interfaceManager->GetTextList(Materials);
  auto text = texts.begin();
  size_t row = 0;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text, ++row) {
    MoveRow(*window, *text, MaterialX, MaterialY(row), 0.5f, MaterialX - 32.0f, MaterialY(row), 0, 3, 0, 1);
  }
  ListMaterials(page, materialSource, 0, 8);
  for (row = 0; row < page.size(); ++row) {
    MakeItemLine(Materials, Materials, &*page[row], true, SynthesisPrice);
    // The line just made is the last of both lists, so back() picks it and not a leaving row.
    MoveRow(windows.back(), texts.back(), MaterialX + 32.0f, MaterialY(row), 0, MaterialX, MaterialY(row), 0.5f, 3, 0,
            1);
  }
  // The new page was listed from index 0, so the remembered row and first index of both places
  // return to the top with it.
  bagMaterialRow = storageMaterialRow = 0;
  bagMaterialFirst = storageMaterialFirst = 0;
  const char* const* glyphs = MaterialHeader();
  int k = 0;
  for (TMenuText& glyph : *interfaceManager->GetTextList(Boxes)) {
    if (k >= 9) break;
    glyph.text = glyphs[k++];
  }
}

void TBlackSmithMenu::ChooseComposeSocket() {
  if (MovesPending()) {
    if (StepMoves()) RemoveFadedRows(Materials);
    return;
  }
  const uint16_t old = socketCursor;
  const bool fixed = kindMask == TItem::KindArmour;
  // Upper and lower sockets share a column: with ten sockets, socket 7 is column 2 of the lower
  // row, and up takes it to socket 2.
  const uint16_t column = old % TItem::SocketCount;
  if (NewlyPressed(1) && old >= TItem::SocketCount && !fixed) {
    PlaySe(4);
    socketCursor = static_cast<uint16_t>(old - TItem::SocketCount);
  } else if (NewlyPressed(2) && old < TItem::SocketCount && !fixed) {
    PlaySe(4);
    socketCursor = static_cast<uint16_t>(old + TItem::SocketCount);
  } else if (PressedAlone(4) && NoPress() && column != 0 && !fixed) {
    PlaySe(4);
    --socketCursor;
  } else if (PressedAlone(8) && NoPress() && column != TItem::SocketCount - 1 && !fixed) {
    PlaySe(4);
    ++socketCursor;
  } else if (ConfirmAlone()) {
    PlaySe(2);
    // Serial 0 is an empty socket, which goes on to the material list. A filled one is answered by
    // its kind below.
    if (SocketSerial(Item(itemSerial), old) == 0) {
      ClearMessage();
      state = &TBlackSmithMenu::OpenMaterialList;
    } else {
      interfaceManager->GetTextList("exp")->clear();
      RestartMessage();
      // Only a skill or magic comes out again; a filled closed socket
      // offers nothing.
      const uint32_t kind = GetSocketKindMask(old);
      if (kind == TItem::KindSkill || kind == TItem::KindMagic) {
        state = &TBlackSmithMenu::AskTakeOut;
      } else if (kind == TItem::KindBuildup) {
        Say("そこにはもう強化アイテムが嵌っているようだな。");
      }
    }
  } else if (CancelAlone()) {
    PlaySe(3);
    ClearMessage();
    state = &TBlackSmithMenu::CloseComposeView;
  }
  if (socketCursor == old) return;
  PointAtSocket();
  // Any message spoke of the socket just left.
  ClearMessage();
  ShowSocketPart(socketCursor, 0);
  // Between sockets of one kind the same materials fit, so the rows stay and the list is rebuilt
  // on a change of kind alone.
  if (GetSocketKindMask(socketCursor) != GetSocketKindMask(old)) RebuildMaterialRows();
}

void TBlackSmithMenu::CloseComposeView() {
  if (MovesPending()) {
    if (!StepMoves()) return;
    // The glyphs are dropped but the two boxes are kept faded; OpenComposeView makes boxes just
    // when there are none.
    interfaceManager->GetTextList(Boxes)->clear();
    EmptyRows(Materials);
    expPage = 0;
    state = &TBlackSmithMenu::BrowseSocketView;
    return;
  }
  TWindowList& boxes = *interfaceManager->GetWindowList(Boxes);
  if (boxes.size() >= 2) {
    slides.windowMoves.push_back(WindowMove().Set(&boxes.front(), 352, 96, 1.0f, 384, 96, 0, 10, 0, 1));
    slides.windowMoves.push_back(WindowMove().Set(&boxes.back(), 352, 128, 1.0f, 384, 128, 0, 10, 5, 1));
  }
  int k = 0;
  for (TMenuText& glyph : *interfaceManager->GetTextList(Boxes)) {
    if (k >= 9) break;
    slides.textMoves.push_back(
        TextMove().Set(&glyph, HeaderX[k], HeaderY, HeaderAlpha[k], HeaderX[k] + 32.0f, HeaderY, 0, 10, 0, 1));
    ++k;
  }
  TWindowList& windows = *interfaceManager->GetWindowList(Materials);
  TTextList& texts = *interfaceManager->GetTextList(Materials);
  auto text = texts.begin();
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text) {
    // Rows leave from wherever they stand now, with the lower box's delay of 5.
    MoveEntry(*window, *text, window->x + 32.0f, window->y, 0.0f, 10, 5);
  }
  // The button is still dim in this state, so its fade starts at 0.5; all socket pictures return
  // to full.
  BringSocketViewBack(0.5f, true);
  interfaceManager->GetTextList("exp")->clear();
  MakeItemDetail("exp", itemSerial, 0, 0, true, 25, 0, true);
}
