// Breaking, the outcome: the fee question, the payment, the item destroyed
// with everything set in it but the chosen parts, which go to storage under
// their own serials, and the socket view back on the next item.
#include "BlackSmith/TBlackSmithMenu.h"
#include "Common/vornString.h"
#include "Event/TMessageWindow.h"
#include "Event/TWaitCommands.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

using vornSDK::Common::MakeString;

namespace {

constexpr const char* Chosen = "breakselect";
constexpr const char* Rows = "refineselect";

}  // namespace

void TBlackSmithMenu::AskBreakPrice() {
  if (MovesPending()) {
    if (StepMoves()) state = &TBlackSmithMenu::ChooseBreakYes;
    return;
  }
  const TItem& item = Item(itemSerial);
  if (Money() < item.smithPrice) {
    SayShortOfMoney();
    state = &TBlackSmithMenu::ChooseBreakParts;
    return;
  }
  interfaceManager->GetTextList("exp")->clear();
  RestartMessage();
  Say(MakeString("%sを分解すると%dベルだけどいいかい？", item.name.c_str(), static_cast<int>(item.smithPrice)));
  Say("    はい");
  Say("    いいえ");
  FadeOkButton(1.0f, 10);
  PointAt(120, 384);
}

// The break's answers are read plainly, in a fixed order, whatever else is
// pressed or held: the first that went down this frame wins.
void TBlackSmithMenu::ChooseBreakYes() {
  if (!MessagePending()) {
    if (NewlyPressed(ButtonDown)) {
      PlaySe(4);
      state = &TBlackSmithMenu::ChooseBreakNo;
    } else if (CancelPressed()) {
      PlaySe(3);
      state = &TBlackSmithMenu::CancelBreakPrice;
    } else if (ConfirmPressed()) {
      PlaySe(2);
      state = &TBlackSmithMenu::PayBreak;
    }
  }
  PointAt(120, 384);
}

void TBlackSmithMenu::ChooseBreakNo() {
  if (NewlyPressed(ButtonUp)) {
    PlaySe(4);
    state = &TBlackSmithMenu::ChooseBreakYes;
  } else if (ConfirmPressed() || CancelPressed()) {
    PlaySe(ConfirmPressed() ? 2 : 3);
    state = &TBlackSmithMenu::CancelBreakPrice;
  }
  PointAt(120, 400);
}

void TBlackSmithMenu::CancelBreakPrice() {
  if (MovesPending()) {
    if (StepMoves()) state = &TBlackSmithMenu::ChooseBreakParts;
    return;
  }
  ClearMessage();
  FadeOkButton(0.5f, 10);
  PointAtSocket();
  ShowSocketPart(socketCursor, 0);
}

void TBlackSmithMenu::PayBreak() {
  if (MovesPending()) {
    if (!StepMoves()) return;
    DropFadedWindows();
    takenOutItems.clear();
    for (const TMenuWindow& window : *interfaceManager->GetWindowList(Chosen)) {
      takenOutItems.push_back(itemManager->GetItem(window.extra));
    }
    EmptyRows(Chosen);
    state = &TBlackSmithMenu::FinishBreak;
    return;
  }
  // Priced as asked: nothing changed the money or the item since.
  GetStatusManager()->GetHeroStatus()->PayMoney(Item(itemSerial).smithPrice);
  UpdateMoneyLine();
  ClearMessage();
  Say("取り出したアイテムは倉庫に送っときます。");
  SlideBreakSelectionOut(1.0f, false);
}

void TBlackSmithMenu::FinishBreak() {
  if (MovesPending()) {
    if (!StepMoves()) return;
    RemoveFadedRows(Rows);
    // The stale pictures go now, or a break decided at once on the next item
    // would bring them back with the panel.
    DropFadedWindows();
    state = itemSerial != 0 ? &TBlackSmithMenu::BrowseSocketView : &TBlackSmithMenu::CloseSocketView;
    return;
  }
  const uint32_t broken = itemSerial;
  SlideOutServicedRow(Rows, &TBlackSmithMenu::ListSmithItems, StorageTop(), SynthesisPrice, ViewRowX);
  const size_t listed = page.size();
  uint32_t next = 0;
  if (listed > 1) {
    if (listed <= 8 && cursor == listed - 1) --cursor;
    uint16_t counted = 0;
    for (const TItemManager::ItemPtr& item : page) {
      if (item->serial == broken) continue;
      if (counted++ == cursor) {
        next = item->serial;
        break;
      }
    }
  }
  itemManager->DeleteItemBySerial(broken);
  itemSerial = next;
  for (const TItemManager::ItemPtr& part : takenOutItems) itemManager->FileIntoStorage(part);
  takenOutItems.clear();
  if (itemSerial == 0) return;
  RefreshSocketPanel(18);
  interfaceManager->GetTextList("exp")->clear();
  expPage = 0;
  MakeItemDetail("exp", itemSerial, 0, 0, true, 18, 0, true);
  GetMessageWindow()->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(new TWaitCommand(4u, uint16_t{16})));
  ClearMessage();
}
