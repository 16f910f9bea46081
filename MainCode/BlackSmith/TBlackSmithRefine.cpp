// Refining: the list of the refinable weapons and rings of the bag and
// storage, the choice of one with its explanation pages, the price question,
// the exchange for the recipe's result and the by-product.
#include "BlackSmith/TBlackSmithMenu.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

using vornSDK::Common::MakeString;

namespace {

constexpr const char* Frames = "create";
constexpr const char* Rows = "createselect";
constexpr uint16_t LastRefinePage = 5;

// The refine result outlives the command that ran it: its phase (0 when none
// runs) and the state it installs at its end.
uint8_t finishPhase = 0;
TBlackSmithMenu::State finishNext = nullptr;

}  // namespace

// The phase and the follow-up state live at file scope, not in the menu object, so a new
// TBlackSmithMenu would carry on a half-run refine unless both are cleared here.
void ResetFinishRefineForTesting() {
  finishPhase = 0;
  finishNext = nullptr;
}

// The result is a reference, so callers scroll by changing it, but it is bound to the value of
// listSource at the moment of the call. Once the place has changed it has to be fetched again, as
// BrowseRefineList does before it sets the arrows.
uint32_t& TBlackSmithMenu::PageTop() { return listSource == TItemManager::ListStorage ? listTop : bagTop; }

// ---- the list ---------------------------------------------------------------------

void TBlackSmithMenu::OpenRefineList() {
  PointAt(334, 106);
  // The first call finds no moves pending and falls through to the set-up below, which queues
  // them. Later calls only step those moves, and the one that ends them hands over to
  // BrowseRefineList.
  if (MovesPending()) {
    if (StepMoves()) {
      state = &TBlackSmithMenu::BrowseRefineList;
      cursor = 0;
    }
    return;
  }
  // Each row is x, y and alpha. Three entries fade out at the left edge while the fourth travels
  // to y 32 and stays lit.
  constexpr float TopTo[4][3] = {{0, 96, 0}, {0, 128, 0}, {0, 160, 0}, {0, 32, 1.0f}};
  constexpr uint16_t TopSteps[4] = {10, 10, 10, 15};
  constexpr uint16_t TopDelays[4] = {0, 3, 6, 11};
  MoveTopEntries(TopTo, TopSteps, TopDelays);
  // Both are set before OpenPlaceList because it fetches its first eight rows from listSource at
  // position 0, and bagTop has to agree with what is then on screen.
  listSource = TItemManager::ListBag;
  bagTop = 0;
  OpenPlaceList(Frames, Rows, &TBlackSmithMenu::ListRefineItems, RefinePrice);
}

void TBlackSmithMenu::BrowseRefineList() {
  if (MovesPending()) {
    if (StepMoves()) {
      TrimPlaceHeader(Frames);
      RemoveFadedRows(Rows);
    }
    return;
  }
  // Kept so that a change of place during the button handling can be noticed at the end of the
  // function.
  const uint16_t place = listSource;
  uint32_t& top = PageTop();
  if (NoPress() && PressedAlone(4)) {
    PlaySe(4);
    TurnPlaceHeader(Frames, true);
  } else if (NoPress() && PressedAlone(8)) {
    PlaySe(4);
    TurnPlaceHeader(Frames, false);
  } else if (NoPress() && Steps(1)) {
    if (top > 0) {
      PlaySe(4);
      --top;
      ListRefineItems(page, listSource, top, 9);
      ScrollRows(Rows, page, RefinePrice, true, false, 1);
    }
  } else if (NoPress() && Steps(2)) {
    // Nine entries are asked for although eight are shown: a ninth proves there is something
    // below. With 10 items the list scrolls from top 0 to 1 and to 2, where only eight are left
    // and a further press does nothing.
    ListRefineItems(page, listSource, top, 9);
    if (page.size() > 8) {
      PlaySe(4);
      ++top;
      ScrollRows(Rows, page, RefinePrice, false, false, 1);
    }
  } else if (ConfirmAlone()) {
    PlaySe(2);
    // Listed from position 0, not from the scroll position, since the question is whether the
    // place holds anything refinable at all. If not, the message is given and the state stays on
    // the list.
    ListRefineItems(probe, listSource, 0, 8);
    RestartMessage();
    if (probe.empty()) {
      Say(MakeString("%sに武器生成が可能な物はないようだな。",
                     listSource == TItemManager::ListBag ? "道具袋" : "倉庫"));
    } else {
      state = &TBlackSmithMenu::OpenRefineChoice;
    }
  } else if (CancelAlone()) {
    PlaySe(3);
    state = &TBlackSmithMenu::CloseRefineList;
  }
  const uint32_t shownTop = PageTop();
  SetMarkerAlpha(TInterfaceManager::UpArrow, shownTop > 0 ? 1.0f : 0.0f);
  ListRefineItems(probe, listSource, shownTop, 9);
  SetMarkerAlpha(TInterfaceManager::DownArrow, probe.size() > 8 ? 1.0f : 0.0f);
  // Has to follow the refill of probe above, which by now lists the new place.
  if (listSource != place) SwapPlaceRows(Rows, probe, RefinePrice);
}

void TBlackSmithMenu::CloseRefineList() {
  if (MovesPending()) {
    if (!StepMoves()) return;
    // The rows are emptied only after the last step, because the queued moves work on these very
    // windows and texts.
    EmptyRows(Frames);
    EmptyRows(Rows);
    cursor = ModeRefine;
    state = &TBlackSmithMenu::TopLoop;
    return;
  }
  ClosePlaceList(Frames, Rows);
  constexpr float TopTo[4][3] = {{32, 96, 0.5f}, {32, 128, 0.5f}, {32, 160, 0.5f}, {32, 192, 1.0f}};
  constexpr uint16_t TopSteps[4] = {10, 10, 10, 15};
  constexpr uint16_t TopDelays[4] = {14, 17, 20, 13};
  MoveTopEntries(TopTo, TopSteps, TopDelays);
  PointAt(32, 192);
}

void TBlackSmithMenu::OpenRefineChoice() { EnterRowChoice(Rows, &TBlackSmithMenu::ChooseRefineItem); }

void TBlackSmithMenu::CloseRefineChoice() {
  // Sampled before LeaveRowChoice, which may queue the moves itself. The message is thus cleared
  // on the set-up frame only and not on each frame of the slide.
  const bool setUp = !MovesPending();
  LeaveRowChoice(Rows, &TBlackSmithMenu::BrowseRefineList, true);
  if (setUp) ClearMessage();
}

// ---- the choice, the question and the result ----------------------------------------

void TBlackSmithMenu::ChooseRefineItem() {
  if (MovesPending()) {
    if (StepMoves()) RemoveFadedRows(Rows);
    return;
  }
  // The scroll position of either place is passed, so the bag scrolls here as well; the repair
  // choice passes StorageTop() instead.
  const bool scrolled = StepRowCursor(Rows, &TBlackSmithMenu::ListRefineItems, RefinePrice, &PageTop(), ListRowX);
  ReadPageButtons(LastRefinePage, true);
  if (scrolled) return;
  HighlightRows(Rows);
  // Decide and cancel are ignored while something moves or a direction is held, so a decision
  // applies to a row that has settled.
  if (MovesPending() || DirectionHeld()) return;
  if (ConfirmAlone()) {
    PlaySe(2);
    interfaceManager->GetTextList("exp")->clear();
    RestartMessage();
    const TItem& item = Item(itemSerial);
    const TItemRecord* result = itemManager->GetItemRecord(itemManager->GetRefineResult(itemSerial));
    const uint32_t price = itemManager->GetRefinePrice(itemSerial);
    // Exactly enough money is accepted: with a price of 100, 100 passes and 99 is refused. A
    // refusal leaves before the question is asked, so nothing has been charged.
    if (Money() < price) {
      RefuseForMoney(20);
      return;
    }
    Say(MakeString("%sから%sを精錬すると", item.name.c_str(), result != nullptr ? result->name.c_str() : ""));
    Say(MakeString("%dベルだけどいいかい？", static_cast<int>(price)));
    Say("    はい");
    Say("    いいえ");
    state = &TBlackSmithMenu::WaitRefinePrice;
    // Pages cannot be turned during the question, so their arrows are hidden. BackToRefineChoice
    // brings them back through SetPageArrows.
    SetMarkerAlpha(TInterfaceManager::LeftArrow, 0.0f);
    SetMarkerAlpha(TInterfaceManager::RightArrow, 0.0f);
  } else if (CancelAlone()) {
    PlaySe(3);
    state = &TBlackSmithMenu::CloseRefineChoice;
  }
}

void TBlackSmithMenu::WaitRefinePrice() {
  // The answer is read only once the question has been fully told.
  if (!MessagePending()) state = &TBlackSmithMenu::ChooseRefineYes;
  // Message lines are 16 apart. This question takes two lines, so the yes line is the third, at
  // 400, and the no line is at 416; the one-line repair questions have them at 384 and 400.
  PointAt(120, 400);
}

void TBlackSmithMenu::BackToRefineChoice() {
  state = &TBlackSmithMenu::ChooseRefineItem;
  ClearMessage();
  // The explanation was cleared to make room for the question, so it is built again for the same
  // item and the same page.
  MakeItemDetail("exp", itemSerial, expPage, 0, true, 0, 0, true);
  SetPageArrows(LastRefinePage);
}

void TBlackSmithMenu::ChooseRefineYes() {
  switch (ReadYesLine(&TBlackSmithMenu::ChooseRefineNo)) {
    case Answer::Decide:
      RestartMessage();
      // Priced as asked: nothing changed the money or the item since.
      GetStatusManager()->GetHeroStatus()->PayMoney(itemManager->GetRefinePrice(itemSerial));
      UpdateMoneyLine();
      // The money is gone at this point while the item is still the old one; the exchange happens
      // in phase 1 of FinishRefine.
      state = &TBlackSmithMenu::FinishRefine;
      break;
    case Answer::Cancel:
      BackToRefineChoice();
      break;
    default:
      break;
  }
  PointAt(120, 400);
}

void TBlackSmithMenu::ChooseRefineNo() {
  if (ReadNoLine(&TBlackSmithMenu::ChooseRefineYes, false) == Answer::Cancel) BackToRefineChoice();
  PointAt(120, 416);
}

// Files the result in the place the old item came from. The old item must already be deleted, so
// that the room it took in the bag can serve the result.
void TBlackSmithMenu::FileRefinedItem(const TItemManager::ItemPtr& refined) {
  if (listSource == TItemManager::ListStorage) {
    itemManager->AddToStorage(refined);
  } else if (!itemManager->AddToBag(refined)) {
    // A result of another kind whose pocket is full: kept in storage rather
    // than left filed nowhere.
    itemManager->AddToStorage(refined);
    vornSDK::Common::WriteLogLine(
        MakeString("TBlackSmithMenu: no room in the bag for the refined item %u (%s); it went to storage",
                   static_cast<unsigned>(refined->itemId), refined->name.c_str()));
  }
}

// Called once per frame and driven by finishPhase: 0 slides the row out, 1 waits for that and
// exchanges the items, 2 waits for the message and gives the by-product, and the last phase waits
// for the remaining moves and installs finishNext.
void TBlackSmithMenu::FinishRefine() {
  switch (finishPhase) {
    case 0:
      finishPhase = 1;
      SlideOutServicedRow(Rows, &TBlackSmithMenu::ListRefineItems, &PageTop(), RefinePrice);
      return;
    case 1: {
      if (!StepMoves()) return;
      finishPhase = 2;
      // Copied because itemSerial is changed further down to the next row's item, or to 0.
      const uint32_t old = itemSerial;
      // The order matters: the old item is taken off before it is deleted, and the result is
      // created from its serial while it still exists.
      itemManager->Unequip(old);
      const TItemManager::ItemPtr refined = itemManager->CreateRefinedItem(old);
      itemManager->DeleteItemBySerial(old);
      FileRefinedItem(refined);
      RemoveRowOf(Rows, old);
      const size_t lines = interfaceManager->GetTextList(Rows)->size();
      if (lines == 0) {
        finishNext = &TBlackSmithMenu::CloseRefineChoice;
        PointAt(334, 106);
        ClearMessage();
        // Zero tells phase 2 that no item is left to explain.
        itemSerial = 0;
        SetMarkerAlpha(TInterfaceManager::LeftArrow, 0.0f);
        SetMarkerAlpha(TInterfaceManager::RightArrow, 0.0f);
      } else {
        // The cursor normally stays and so lands on the row that moved up. Only when the last row
        // was removed does it step back: with three rows and cursor 2, two rows remain and it
        // becomes 1.
        if (cursor >= lines) --cursor;
        const uint32_t top = PageTop();
        SetMarkerAlpha(TInterfaceManager::UpArrow, top > 0 ? 1.0f : 0.0f);
        ListRefineItems(probe, listSource, top, 9);
        SetMarkerAlpha(TInterfaceManager::DownArrow, probe.size() > 8 ? 1.0f : 0.0f);
        itemSerial = RowSerial(Rows, cursor);
        const TMenuWindow& row = *std::next(interfaceManager->GetWindowList(Rows)->begin(), cursor);
        PointAt(row.x, row.y);
        finishNext = &TBlackSmithMenu::ChooseRefineItem;
        ClearMessage();
        SetPageArrows(LastRefinePage);
      }
      Say(";20これは精錬の時に出来た副産物だ。;20");
      Say(";20もってきな。");
      GetMessageWindow()->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(new TWaitButtonCommand));
      ClearMessage();
      return;
    }
    case 2: {
      if (MessagePending()) return;
      finishPhase = 3;
      if (itemSerial != 0) MakeItemDetail("exp", itemSerial, expPage, 0, true, 0, 0, true);
      TEventManager& events = *GetEventManager();
      // A flag out of the round (an edited save) still gives one of the five.
      const uint16_t n = static_cast<uint16_t>(events.GetGlobalFlag(ByProductFlag) % ByProductCount);
      // The flag steps through the by-products in turn and wraps: after n = 4 of the five, the
      // next one is 0 again.
      events.SetGlobalFlag(ByProductFlag, (n + 1u) % ByProductCount);
      itemManager->GiveItem(itemManager->CreateItem(FirstByProduct + n), true, false);
      return;
    }
    default:
      if (!StepMoves()) return;
      state = finishNext != nullptr ? finishNext : &TBlackSmithMenu::ChooseRefineItem;
      // Back to 0 so that the next refine starts with its slide. finishNext may keep its value,
      // since phase 1 sets it anew on both of its paths.
      finishPhase = 0;
      return;
  }
}
