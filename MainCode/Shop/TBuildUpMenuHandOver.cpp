// The alchemist's research: the question, the answers and the hand-over,
// which adds the material's worth to the shops' experience, speaks the
// alchemist's reaction, gives his reward on a level rise, draws every stock
// anew and deletes the material, the page closing the gap behind it.
#include <iterator>

#include "Common/vornString.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TWaitCommands.h"
#include "Input/FacilityKeys.h"
#include "Shop/ShopMessages.h"
#include "Shop/ShopRows.h"
#include "Shop/TBuildUpMenu.h"
#include "Shop/TShopManager.h"

namespace {

// Both the list cursor and the rows that close the gap are placed at this x, so the two stay
// aligned.
constexpr float RowX = 224.0f;

// React skips null entries, so a reaction shorter than four lines is padded with nullptr.
struct Reaction {
  const char* lines[4];
};
constexpr Reaction LevelRise = {{"ふ～む;5、;5、;5、;15なるほどな;5、;5、;5、;5。;20",
                                 ";20今これを貰ったおかげで新しい物が思いついたよ。;20",
                                 ";20お礼に錬金術師の魂を上げよう。;20", ";20またよろしく頼む。"}};
constexpr Reaction NoUse = {{"これは今特に必要ないな。;20", ";20でもまぁ貰っとこう。;20", nullptr, nullptr}};
constexpr Reaction GreatUse = {{"これは;5、;5、;5、;15これで研究が大幅に進むよ。;20", ";20ありがとな。", nullptr, nullptr}};
constexpr Reaction GoodUse = {{"今丁度これが欲しかった所だよ。;20", ";20ありがとな。", nullptr, nullptr}};
constexpr Reaction SomeUse = {{"ふ～む、、、これでもなんとかなるか。;20", ";20ありがとな。", nullptr, nullptr}};

}  // namespace

// A level rise outranks the points, so its lines are spoken even when the material scored 150 or
// more. Otherwise 160 points give GreatUse, 100 give GoodUse, 60 give SomeUse and 0 gives NoUse,
// which is also the answer once the shop level has reached its maximum. The lines are merely
// queued here; HandOver waits for the message window to run out of commands.
void TBuildUpMenu::React(bool levelChanged, uint32_t points) const {
  const Reaction& reaction = levelChanged  ? LevelRise
                             : points == 0   ? NoUse
                             : points >= 150 ? GreatUse
                             : points >= 80  ? GoodUse
                                             : SomeUse;
  QueueMessage(new TClearMessageCommand());
  for (const char* line : reaction.lines) {
    if (line != nullptr) QueueMessage(new TMessageCommand(line, 1));
  }
  QueueMessage(new TWaitButtonCommand());
  QueueMessage(new TClearMessageCommand());
}

// The first call, with no slide running, fades the arrows and asks; later calls step those slides
// and then pass to the answer on yes. The arrow moves are thus also what keeps the question from
// being asked again on the next frame.
void TBuildUpMenu::HandOverQuestion() {
  if (slides.Running()) {
    if (StepSlides()) state = &TBuildUpMenu::HandOverYesInput;
    return;
  }
  for (size_t arrow : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(arrow), 0.0f, 0.0f, 0.0f, 3, 0, 1));
  }
  const TItemManager::ItemPtr item = GetItemManager()->GetItem(selectedSerial);
  QueueMessage(new TClearMessageCommand());
  Ui().GetTextList(ShopDetailList)->clear();
  AskYesNo(vornSDK::Common::MakeString("%sを渡してよろしいですか？", item->name.c_str()));
  Ui().menuCursor.MoveTo(AnswerX, YesY);
}

void TBuildUpMenu::HandOverYesInput() {
  // Buttons are ignored until the question has been fully spoken. HandOverNoInput needs no such
  // test because it is entered from here, after the window has emptied.
  if (!GetMessageWindow()->HasCommands()) {
    if (DirectionPressed(Keys(), ButtonDown)) {
      PlaySe(4);
      state = &TBuildUpMenu::HandOverNoInput;
    } else if (ConfirmPressed(Keys())) {
      PlaySe(2);
      state = &TBuildUpMenu::HandOver;
    } else if (CancelPressed(Keys())) {
      PlaySe(3);
      state = &TBuildUpMenu::HandOverCancel;
    }
  }
  Ui().menuCursor.MoveTo(AnswerX, YesY);
}

void TBuildUpMenu::HandOverNoInput() {
  if (DirectionPressed(Keys(), ButtonUp)) {
    PlaySe(4);
    state = &TBuildUpMenu::HandOverYesInput;
  } else if (ConfirmPressed(Keys())) {
    PlaySe(2);
    state = &TBuildUpMenu::HandOverCancel;
  } else if (CancelPressed(Keys())) {
    PlaySe(3);
    state = &TBuildUpMenu::HandOverCancel;
  }
  Ui().menuCursor.MoveTo(AnswerX, NoY);
}

// Works in two steps like the question: the first call restores the cursor and starts the detail
// panel's fade, the following ones step it until the pick list takes input again.
void TBuildUpMenu::HandOverCancel() {
  if (slides.Running()) {
    if (StepSlides()) state = &TBuildUpMenu::ItemPickInput;
    return;
  }
  QueueMessage(new TClearMessageCommand());
  Ui().menuCursor.MoveTo(static_cast<int32_t>(RowX), 162 + 16 * pickRow);
  ShowItemDetail(ShopDetailList, selectedSerial, true, 0, true);
}

// Runs once per frame in three phases. Phase 0 falls through to the body below, which does the
// whole exchange in one frame and sets phase 1; phases 1 and 2 then wait for the slides.
void TBuildUpMenu::HandOver() {
  if (handOverPhase == 1) {
    if (StepSlides() && !GetMessageWindow()->HasCommands()) {
      handOverPhase = 2;
      // By now selectedSerial names the material that moved under the cursor, or is 0 when none is
      // left, so this never shows the one handed over.
      if (selectedSerial != 0) ShowItemDetail(ShopDetailList, selectedSerial, true, 0, true);
      if (rewardPending) GetItemManager()->GiveItem(GetItemManager()->CreateItem(RewardItemId), true, false);
    }
    return;
  }
  if (handOverPhase == 2) {
    if (StepSlides()) {
      TidyRows(false);
      handOverPhase = 0;
      state = selectedSerial != 0 ? &TBuildUpMenu::ItemPickInput : &TBuildUpMenu::ItemPickClose;
    }
    return;
  }
  uint32_t& first = FirstIndex();
  TItemManager::ItemList page;
  List(page, first, PageQuery);
  // On the last page the page scrolls back one so that it still shows 8 rows.
  const bool shifted = page.size() == PageRows && first > 0;
  if (shifted) {
    --first;
    List(page, first, PageQuery);
  }
  // The rows are built while the material is still listed, because its row must exist for the gap
  // to close over it. After a scroll back it stands one row lower, hence the added 1 below.
  BuildRows(page, PageQuery);
  SlideClosingGap(Ui(), slides, RowX, pickRow + (shifted ? 1u : 0u), shifted);

  TShopManager& shops = *GetShopManager();
  rewardPending = 0;
  const uint8_t before = shops.GetLevel();
  // The material must still exist here, since its worth is read through its serial; the deletion
  // therefore comes later. The stocks are redrawn after this call so that a raised level already
  // counts for them.
  const uint32_t points = shops.AddExperience(selectedSerial);
  const bool risen = shops.GetLevel() != before;
  React(risen, points);
  if (risen) rewardPending = 1;
  shops.RebuildAllStock();
  TItemManager& items = *GetItemManager();
  items.DeleteItemBySerial(selectedSerial);
  selectedSerial = 0;

  List(page, first, PageQuery);
  QueueMessage(new TWaitCommand(EventChannelDispatch, 11));
  QueueMessage(new TClearMessageCommand());
  if (!page.empty()) {
    // With 12 materials, first index 4 and row 7 picked, the scroll makes first 3 and the row 8;
    // 11 materials remain, the page holds 8, and the row falls back to 7, the new last one.
    // Without a scroll the row stays and the next material moves into it, unless the last row was
    // picked.
    if (shifted) ++pickRow;
    if (pickRow >= page.size()) --pickRow;
    selectedSerial = std::next(page.begin(), pickRow)->second->serial;
    Ui().menuCursor.MoveTo(static_cast<int32_t>(RowX), 162 + 16 * pickRow);
    slides.markerMoves.push_back(
        MarkerMove().SetOffset(&Arrow(TInterfaceManager::UpArrow), 0.0f, 0.0f, first > 0 ? 1.0f : 0.0f, 3, 12, 1));
    slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(TInterfaceManager::DownArrow), 0.0f, 0.0f,
                                                        page.size() == PageQuery ? 1.0f : 0.0f, 3, 12, 1));
  } else {
    Ui().menuCursor.MoveTo(302, 106);
  }
  handOverPhase = 1;
}
