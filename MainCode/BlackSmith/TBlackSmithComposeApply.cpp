// Composing, the work itself: the fee paid, then by the socket's kind a new
// skill or magic item made for the socket (the learned one stays), the
// reinforcement item moved out of the bag or storage into the socket (it
// keeps its serial and goes with the item), or the soul item used up to
// open the closed socket. The composed item keeps its serial and place.
#include "BlackSmith/ComposeLayout.h"
#include "BlackSmith/TBlackSmithMenu.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

using namespace compose_layout;

void TBlackSmithMenu::ApplyCompose() {
  if (MovesPending()) {
    if (!StepMoves()) return;
    DropFadedWindows();
    RemoveFadedRows(Materials);
    state = &TBlackSmithMenu::FinishCompose;
    return;
  }
  FadeOkButton(0.5f, 5);
  TItem& item = Item(itemSerial);
  // Held here: a used-up soul item is deleted on the way.
  const TItemManager::ItemPtr material = itemManager->GetItem(materialSerial);
  // Asked only when the money sufficed, and nothing spent it since.
  GetStatusManager()->GetHeroStatus()->PayMoney(ComposeFee(item, *material));
  UpdateMoneyLine();
  ClearMessage();
  if (IsUpperKind(GetSocketKindMask(socketCursor))) {
    SocketSlot(item, socketCursor) = itemManager->CreateItem(material->itemId)->serial;
  } else {
    // The used row slides out while the list closes up, before the material
    // leaves the listing.
    uint16_t& row = MaterialRow();
    SlideOutServicedRow(Materials, &TBlackSmithMenu::ListMaterials, materialSource, row, &MaterialFirst(),
                        SynthesisPrice, MaterialX);
    const size_t listed = interfaceManager->GetTextList(Materials)->size();
    if (listed > 1 && listed <= 8 && row + 1u == listed) --row;
    if (material->kind == TItem::KindBuildup) {
      SocketSlot(item, socketCursor) = material->serial;
      itemManager->RemoveFromInventory(material);
    } else {
      SocketOpenByte(item, socketCursor) = 1;
      itemManager->DeleteItemBySerial(material->serial);
    }
  }
  RefreshSocketPanel(0, 6, ComposeBaseX);
}

void TBlackSmithMenu::FinishCompose() {
  if (MovesPending()) {
    if (!StepMoves()) return;
    RemoveFadedRows(Materials);
    state = &TBlackSmithMenu::CloseMaterialList;
    return;
  }
  if (SocketSerial(Item(itemSerial), socketCursor) != 0) {
    state = &TBlackSmithMenu::CloseMaterialList;
    return;
  }
  // A soul item opened the socket: the list and its header turn to what the
  // opened socket takes.
  RebuildMaterialRows();
  if (slides.textMoves.empty()) state = &TBlackSmithMenu::CloseMaterialList;
}
