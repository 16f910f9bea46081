// The blacksmith: repair, compose, break and refine, one event command on the
// event manager's main queue for one visit. Every screen is a group of state
// functions that install one another; a screen builds the interface
// manager's named lists, slides them through the three move lists, reads the
// shared tracker only while nothing moves, and talks through the message
// window. The command ends through the top screen's close.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "Event/TEventCommand.h"
#include "Interface/TMenuSlides.h"
#include "Item/TItemManager.h"

class TButtonTracker;
class TInterfaceManager;

class TBlackSmithMenu : public TEventCommand {
 public:
  using State = void (TBlackSmithMenu::*)();
  using WindowMove = TMenuSlides::WindowMove;
  using TextMove = TMenuSlides::TextMove;
  using MarkerMove = TMenuSlides::MarkerMove;
  // One page of a list, in the item manager's listing order.
  using ItemPage = std::vector<TItemManager::ItemPtr>;

  // The sprite draw mode every element of the blacksmith is made with.
  static constexpr uint32_t SpriteMode = 48;
  // Where the rows of the place lists and of the socket view stand.
  static constexpr float ListRowX = 264.0f;
  static constexpr float ViewRowX = 72.0f;
  // The socket panel's base x in the socket view, and while the compose
  // view or the break selection has moved it left.
  static constexpr float ViewBaseX = 395.0f;
  static constexpr float ComposeBaseX = 88.0f;
  // Where the detail panel stands.
  static constexpr int32_t DetailX = 80;
  static constexpr int32_t DetailY = 336;
  // The services of the top screen, in its order.
  static constexpr uint16_t ModeRepair = 0, ModeCompose = 1, ModeBreak = 2, ModeRefine = 3;
  // Price modes of an item row.
  static constexpr uint8_t RepairPrice = 0, SynthesisPrice = 1, NameOnly = 2, RefinePrice = 3;
  // The global event flag that counts the refine by-products round.
  static constexpr uint32_t ByProductFlag = 9008;
  static constexpr uint32_t FirstByProduct = 8001;
  static constexpr uint16_t ByProductCount = 5;

  // An entry of a category menu: its window, its text and its item kind.
  struct Category {
    const char* window;
    const char* text;
    uint32_t kind;
  };

  TBlackSmithMenu();
  ~TBlackSmithMenu() override;

  // One frame; true once the command has ended and given the field back.
  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }

  // ---- shared by every screen ----
  // Every move one frame on, then the wait counter down; true when nothing
  // moves and the counter is 0.
  bool StepMoves();
  bool MovesPending() const { return slides.Running() || waitCounter > 0; }
  // The item's row: its icon window and its text line, both with the item's
  // serial as id, at the end (append) or the front of the named lists. In
  // repair mode an item at full durability gets no row.
  void MakeItemLine(const std::string& windowList, const std::string& textList, const TItem* item, bool append,
                    uint8_t priceMode);
  // A page of the worn items of the list kind, and of the refinable weapons
  // and rings, of the place: `count` of them from the `first`-th on.
  void ListRepairItems(ItemPage& out, uint16_t place, uint32_t first, uint16_t count);
  void ListRefineItems(ItemPage& out, uint16_t place, uint32_t first, uint16_t count);
  // The item's detail panel of the view (with the compare serial: the item
  // with that one set into socket `socketCursor`) into the text list, shown
  // at once or (animate) faded in or out over 3 frames after the delay,
  // from or to 6 pixels left (slide 1) or right (any other non-zero slide).
  void MakeItemDetail(const std::string& textList, uint32_t serial, uint16_t viewMode, uint8_t slide, bool fadeIn,
                      uint16_t delay, uint32_t compareSerial, bool animate);
  // A page of the items of the category `kindMask` of the place, for
  // composing and breaking.
  void ListSmithItems(ItemPage& out, uint16_t place, uint32_t first, uint16_t count);
  // The kind of item that may go into the socket of the item `itemSerial`.
  uint32_t GetSocketKindMask(uint16_t socket) const;
  // The serial set in the socket (0-4 upper, 5-9 lower) of the item; 0 empty.
  static uint32_t SocketSerial(const TItem& item, uint16_t socket);
  // The top screen's money line from the hero's money.
  void UpdateMoneyLine();

  // ---- the top screen ----
  void TopOpen();
  void TopLoop();
  void TopClose();
  // ---- repair ----
  void RepairCategoryOpen();
  void RepairCategoryLoop();
  void RepairCategoryClose();
  void RepairAllAsk();
  void RepairAllAnswer();
  void RepairAllDone();
  void RepairAllBack();
  void RepairListOpen();
  void RepairListLoop();
  void RepairListClose();
  void RepairItemOpen();
  void RepairItemLoop();
  void RepairItemAskWait();
  void RepairItemYes();
  void RepairItemNo();
  void RepairItemApply();
  void RepairItemClose();
  // ---- refine ----
  void OpenRefineList();
  void BrowseRefineList();
  void CloseRefineList();
  void OpenRefineChoice();
  void CloseRefineChoice();
  void ChooseRefineItem();
  void WaitRefinePrice();
  void ChooseRefineYes();
  void ChooseRefineNo();
  void FinishRefine();
  // ---- compose and break: the category menu, the item list, the socket view ----
  void OpenCategoryMenu();
  void ChooseCategory();
  void CloseCategoryMenu();
  void OpenItemList();
  void BrowseItemList();
  void CloseItemList();
  void OpenSocketView();
  void BrowseSocketView();
  void CloseSocketView();
  // ---- the socket panel ("hole") of the item `itemSerial` ----
  // Twelve fixed windows and the pictures, sliding in.
  void BuildSocketPanel();
  // The picture of the socket with the panel at base x, appended (none for
  // an open empty socket); null when none was made.
  TMenuWindow* MakeSocketContentWindow(const TItem& item, uint16_t socket, float baseX);
  // The pictures brought in line with the item by name, the new ones fading
  // in and the stale ones out over 3 frames after the delay.
  void RefreshSocketPanel(uint16_t delay, uint16_t steps = 3, float baseX = ViewBaseX);
  // Pictures faded to 0 or below go.
  void DropFadedWindows();
  // ---- break ----
  void OpenBreakSelection();
  void ChooseBreakParts();
  void CloseBreakSelection();
  void AskBreakPrice();
  void ChooseBreakYes();
  void ChooseBreakNo();
  void CancelBreakPrice();
  void PayBreak();
  void FinishBreak();
  // ---- compose ----
  void OpenComposeView();
  void ChooseComposeSocket();
  void CloseComposeView();
  void OpenMaterialList();
  void ChooseMaterial();
  void CloseMaterialList();
  void OpenComposePreview();
  void BrowseComposePreview();
  void ChooseComposeYes();
  void ChooseComposeNo();
  void CloseComposePreview();
  void ApplyCompose();
  void FinishCompose();
  void AskTakeOut();
  void ChooseTakeOut();
  void RemoveFromSocket();
  void KeepSocketItem();
  // Whether the material may go into the socket of the item `itemSerial`:
  // a soul item only into the closed socket it opens, a skill or magic no
  // further left than its rank, a skill only on a weapon of its kinds; and
  // the smith's refusal, the material's panel back 40 frames on.
  enum class Placement : uint8_t { Accepted, WrongHole, RankTooHigh, WrongWeapon };
  Placement CheckPlacement(uint16_t socket, const TItem& material) const;
  void RefusePlacement(Placement refusal, const TItem& material);
  // The materials that fit the socket under the socket cursor: the learned
  // skills or magic, or the place's items of the socket's kind.
  void ListMaterials(ItemPage& out, uint16_t place, uint32_t first, uint16_t count);
  // The smith's fee for setting the material into the item: both prices
  // read signed and added, nothing below 0.
  static uint32_t ComposeFee(const TItem& item, const TItem& material);

  State GetState() const { return state; }

  State state = &TBlackSmithMenu::TopOpen;
  uint32_t waitCounter = 0;
  uint16_t mode = ModeRepair;
  uint32_t kindMask = 0;
  uint16_t listSource = 0;
  uint16_t cursor = 0;
  uint16_t expPage = 0;
  uint32_t listTop = 0;
  // The bag page's own scroll position in refine (0 on entering refine).
  uint32_t bagTop = 0;
  uint32_t itemSerial = 0;
  uint32_t bagMaterialFirst = 0;
  uint32_t storageMaterialFirst = 0;
  uint16_t socketCursor = 0;
  uint16_t materialSource = 0;
  uint16_t bagMaterialRow = 0;
  uint16_t storageMaterialRow = 0;
  uint32_t materialSerial = 0;
  std::list<TItemManager::ItemPtr> takenOutItems;
  TMenuSlides slides;
  TItemManager* itemManager;
  TInterfaceManager* interfaceManager;

 private:
  using Lister = void (TBlackSmithMenu::*)(ItemPage&, uint16_t, uint32_t, uint16_t);
  // This frame's presses of the shared tracker.
  bool ConfirmPressed() const;
  bool CancelPressed() const;
  // Neither confirm nor cancel went down this frame.
  bool NoPress() const { return !ConfirmPressed() && !CancelPressed(); }
  // Confirm (or cancel) alone, with no direction held.
  bool ConfirmAlone() const;
  bool CancelAlone() const;
  bool DirectionHeld() const;
  // The direction went down this frame and is the only one held.
  bool PressedAlone(uint32_t direction) const;
  // PressedAlone, or held alone for 10 frames and more on every even count.
  bool Steps(uint32_t direction) const;
  // Down went down this frame, whatever else is held.
  bool DownPressed() const;
  // Confirm went down with the menu button held, or the other way round.
  bool TwoButtonsPressed() const;
  // The page buttons 0x200 and 0x400, held.
  bool PageBackHeld() const;
  bool PageOnHeld() const;
  void PlaySe(uint32_t id) const;

  TItem& Item(uint32_t serial) const;
  uint32_t Money() const;
  // Queues on the message window's own queue.
  void Say(const std::string& text) const;
  void ClearMessage() const;
  // Drops what the message window still has to type, then clears it.
  void RestartMessage() const;
  bool MessagePending() const;

  // Shared steps of the screens.
  void MoveWindow(TMenuWindow& window, float toX, float toY, float toAlpha, uint16_t steps, uint16_t delay,
                  uint16_t moveMode = 1);
  void MoveText(TMenuText& text, float toX, float toY, float toAlpha, uint16_t steps, uint16_t delay,
                uint16_t moveMode = 1);
  // A window and its text line together, from where they stand.
  void MoveEntry(TMenuWindow& window, TMenuText& text, float toX, float toY, float toAlpha, uint16_t steps,
                 uint16_t delay);
  void MoveRow(TMenuWindow& window, TMenuText& text, float fromX, float fromY, float fromAlpha, float toX, float toY,
               float toAlpha, uint16_t steps, uint16_t delay, uint16_t moveMode);
  void MoveMarker(size_t marker, float fromX, float fromY, float fromAlpha, float toX, float toY, float toAlpha,
                  uint16_t steps, uint16_t delay, uint16_t moveMode);
  void SetMarkerAlpha(size_t marker, float alpha) const;
  void PointAt(float x, float y) const;
  // The page arrows of the detail panel from the page and the last page.
  void SetPageArrows(uint16_t lastPage) const;
  // Turns the detail panel from the old page to `expPage`; the old page
  // leaves to the right on a turn forward, or (leftward) to the left. An
  // empty panel only shows the new page.
  void TurnDetailPage(uint16_t oldPage, bool leftward, uint32_t compareSerial = 0);
  // Reads the page buttons; answers the page before them.
  uint16_t ReadPageButtons(uint16_t lastPage, bool leftward = false);
  // The place header of the repair and refine lists: the nine glyphs, and
  // their turn by a press of left or right (three more glyphs).
  void BuildPlaceHeader(const std::string& list);
  void SlidePlaceHeaderIn(const std::string& list);
  void SlidePlaceHeaderOut(const std::string& list);
  void TurnPlaceHeader(const std::string& list, bool left);
  // The same turn of any strip of place names whose middle name starts at
  // x: `source` flips between the bag (its name `bagName`) and storage.
  void TurnPlaceStrip(const std::string& list, bool left, uint16_t& source, float middleX,
                      const char* const (&bagName)[3]);
  void TrimPlaceHeader(const std::string& list);
  // The nine glyphs of the compose and break list's tab row ("select") from
  // their standing slots shifted by `fromShift` to `toShift`, at their
  // slots' alphas where shown and 0 elsewhere, in 10 steps after the delay.
  void MoveTabRow(float fromShift, bool fromShown, float toShift, bool toShown, uint16_t delay);
  // The category entries ("menu") moved by dx, to alpha 1 for `kindMask`'s
  // and 0.5 for the others (or 0 when not shown), the first after
  // `firstDelay` and each next `delayStep` frames later.
  void MoveCategoryEntries(float dx, bool shown, uint16_t firstDelay, uint16_t delayStep);
  // Rows whose window faded to 0 or below go, text and window together.
  void RemoveFadedRows(const std::string& list);
  // The rows of the page appended to the named lists.
  void AppendRows(const std::string& list, const ItemPage& rows, uint8_t priceMode);
  void EmptyRows(const std::string& list);
  // At most 8 rows of the page appended and slid in below the header, row i
  // after baseDelay + i frames.
  // With a lit row (litRow 0 or more) it comes to 1 and the others to 0.3;
  // row i comes delayStep * i frames after the first.
  void SlideRowsIn(const std::string& list, const ItemPage& rows, uint8_t priceMode, uint16_t baseDelay,
                   float x = ListRowX, int litRow = -1, uint16_t delayStep = 1);
  // The standing rows fade out, the bottom one first, and the page's come in
  // after them (with a lit row, two frames apart).
  void SwapPlaceRows(const std::string& list, const ItemPage& rows, uint8_t priceMode, float x = ListRowX,
                     int litRow = -1);
  // The rows rebuilt from the page and scrolled by one row in 3 steps, at
  // the row x; the row leaving the page fades to `leaveAlpha`.
  void ScrollRows(const std::string& list, const ItemPage& rows, uint8_t priceMode, bool up, bool lit,
                  uint16_t moveMode, float x = ListRowX, float leaveAlpha = 0.0f);
  // The cursor `row` of a row choice over the lister's page of the place: up
  // and down step it over the rows, and past the page's ends scroll the page
  // whose scroll position is `top` (null: a page that does not scroll) with
  // the rows at x; true when it scrolled.
  bool StepRowCursor(const std::string& rows, Lister lister, uint8_t priceMode, uint32_t* top, float x,
                     uint16_t& row, uint16_t place, uint16_t scrollMode, float leaveAlpha);
  bool StepRowCursor(const std::string& rows, Lister lister, uint8_t priceMode, uint32_t* top, float x) {
    return StepRowCursor(rows, lister, priceMode, top, x, cursor, listSource, 0, 0.0f);
  }
  // The row at the cursor `row` lit, the others dimmed; a newly lit item
  // becomes `lit` and shows its panel's page at once (answers true then).
  bool HighlightRows(const std::string& list, uint16_t row, uint32_t& lit, uint16_t page);
  bool HighlightRows(const std::string& list) { return HighlightRows(list, cursor, itemSerial, expPage); }
  // The rows of the place rebuilt around the serviced item at the cursor
  // `row`, which slides out; `top` is the page's scroll position (null: the
  // page never scrolls).
  void SlideOutServicedRow(const std::string& list, Lister lister, uint16_t place, uint16_t row, uint32_t* top,
                           uint8_t priceMode, float x);
  void SlideOutServicedRow(const std::string& list, Lister lister, uint32_t* top, uint8_t priceMode,
                           float x = ListRowX) {
    SlideOutServicedRow(list, lister, listSource, cursor, top, priceMode, x);
  }
  bool RemoveRowOf(const std::string& list, uint32_t serial);
  // The serial of the row's item (0: no such row).
  uint32_t RowSerial(const std::string& list, size_t row) const;
  // The place list of repair and refine: the header and list frames, the
  // header's glyphs, the arrows and the first page of rows sliding in, and
  // all of them sliding out.
  void OpenPlaceList(const std::string& frames, const std::string& rows, Lister lister, uint8_t priceMode);
  void ClosePlaceList(const std::string& frames, const std::string& rows);
  // What a frame of a list or a question took, the sound played.
  enum class Answer : uint8_t { None, Decide, Cancel };
  // One frame of a place list whose storage page scrolls: its moves, the
  // header's turns, the storage page's scroll, the arrows; a decide or a
  // cancel is the caller's.
  Answer BrowsePlacePage(const std::string& frames, const std::string& rows, Lister lister, uint8_t priceMode);
  // The category menu ("menu"): its three entries built and slid in beside
  // the top entries' moves, and the cursor's frame (`kindMask` of the lit
  // entry).
  void OpenCategories(const Category (&entries)[3]);
  Answer ChooseFromCategories();
  // A yes/no question's lines: on はい down moves to いいえ (`noLine`), a
  // decide answers Decide and a cancel Cancel; on いいえ up moves back
  // (`yesLine`) and a decide or a cancel answers Cancel, sounding 2 for a
  // decide (`pairSound`: only with the two-button pair) and 3 otherwise.
  Answer ReadYesLine(State noLine);
  Answer ReadNoLine(State yesLine, bool pairSound);
  // The left and right arrows move from the place name to the detail
  // panel's corners, and back (fading from where they stand, or hidden at
  // once).
  // The place name's arrows stand at leftX and rightX (y 104); they leave
  // from (or come back to) `placeAlpha`, the jump after `delay` frames.
  void ShowDetailArrows(float leftX = 318, float rightX = 370, float placeAlpha = 1.0f, uint16_t delay = 3,
                        uint16_t moveMode = 0);
  void ShowPlaceArrows(bool fadeFromCurrent, float leftX = 318, float rightX = 370, float placeAlpha = 1.0f,
                       uint16_t delay = 3, uint16_t moveMode = 0);
  // The first row lit (its item becomes `itemSerial`), the others dimmed.
  void LightFirstRow(const std::string& rows);
  // Into a list's row choice (the first row lit, its panel, the arrows to
  // the panel) and back to the list (rows at 0.5, the arrows to the place
  // name), each installing its state once its moves have run.
  void EnterRowChoice(const std::string& rows, State next);
  void LeaveRowChoice(const std::string& rows, State back, bool fadeArrows);
  // The price is beyond the money: the refusal, and the panel back after
  // the delay.
  void RefuseForMoney(uint16_t panelDelay, uint32_t compareSerial = 0);
  void SayShortOfMoney() const;
  // From a question back to the row choice, the panel fading in again.
  void BackToRepairChoice();
  void BackToRefineChoice();
  // The scroll position of the refine page shown.
  uint32_t& PageTop();
  static void Brighten(float& alpha);
  static void Dim(float& alpha);
  // The four top entries move by the table of a service screen.
  void MoveTopEntries(const float (&to)[4][3], const uint16_t (&steps)[4], const uint16_t (&delays)[4]);
  // The result of a refine into the bag or storage the old one came from.
  void FileRefinedItem(const TItemManager::ItemPtr& refined);

  uint32_t RepairPriceOf(uint32_t serial) const;
  uint32_t ScrollTop() const { return listSource == TItemManager::ListStorage ? listTop : 0; }
  uint32_t* StorageTop() { return listSource == TItemManager::ListStorage ? &listTop : nullptr; }
  // The direction went down this frame, whatever else is held.
  bool NewlyPressed(uint32_t direction) const;
  // The break selection's box, lines, button and panel slide out and the
  // socket view's list comes back (the button from `okAlpha`; `restore`
  // brings the faded pictures back).
  void SlideBreakSelectionOut(float okAlpha, bool restore);
  // The socket view makes room for the break selection or the compose view:
  // its list slides out left, the panel moves left, the pointer comes in on
  // the row at y and the 決定 button shows dimmed; and it comes back (the
  // button fading from `okAlpha`; `restore` brings faded pictures back).
  void SlideSocketViewAside(float pointerY);
  void BringSocketViewBack(float okAlpha, bool restore);
  // The socket's point of the break selection, and the content window of the
  // socket (null: none).
  static float SocketPointX(uint16_t socket) { return static_cast<float>(socket % 5 * 32 + 88); }
  static float SocketPointY(uint16_t socket) { return static_cast<float>((socket / 5 + 6) * 32); }
  TMenuWindow* FindSocketContent(uint16_t socket) const;
  // The pointer marker put on the socket under the socket cursor at once,
  // the menu pointer moving there.
  void PointAtSocket();
  // The 決定 button (window and text) fades to the alpha where it stands.
  void FadeOkButton(float alpha, uint16_t steps);
  // The part of the lower socket under the pointer chosen, or given back.
  void ChooseBreakPart(TMenuWindow* picture, const TItem& part);
  void UnchooseBreakPart(TMenuWindow* picture, uint32_t part);
  bool IsChosenPart(uint32_t serial) const;
  // The nine glyphs of the material list's header for the socket under the
  // cursor and the material source; the rows rebuilt for another kind.
  const char* const* MaterialHeader() const;
  void RebuildMaterialRows();
  // The row and first-shown pair of the material list in use: the bag's for
  // skill and magic sockets and the bag, the storage's otherwise.
  bool UsesBagPair() const;
  uint16_t& MaterialRow() { return UsesBagPair() ? bagMaterialRow : storageMaterialRow; }
  uint32_t& MaterialFirst() { return UsesBagPair() ? bagMaterialFirst : storageMaterialFirst; }
  // Whether a material of the socket's list comes from the learned skills
  // and magic (no place to switch).
  bool LearnedMaterials() const;
  // The material list's scroll arrows fade in 3 steps (from hidden at their
  // places, or from where they stand) to what the list shows: up while
  // materials lie above the page, down while a ninth follows it.
  void FadeScrollArrows(bool fromHidden);
  // The other place's page of materials replaces the rows.
  void SwapMaterialPage();
  // The compose preview turns a page back or on, the page arrows following.
  void TurnPreviewPage(bool back);
  // The item's socket (0-4 upper, 5-9 lower): its serial and its open byte.
  static uint32_t& SocketSlot(TItem& item, uint16_t socket);
  static uint8_t& SocketOpenByte(TItem& item, uint16_t socket);
  // The part's explanation after the delay, or nothing for an empty socket.
  void ShowSocketPart(uint16_t socket, uint16_t delay);

  TButtonTracker* tracker;
  // The listing's scratch and the pages of the frame, kept so that an idle
  // frame allocates nothing.
  TItemManager::SortedItems sorted;
  ItemPage page;
  ItemPage probe;
};

// Tests: the take-out question's answer, which outlives a command, back to
// yes; and what it stands on.
void ResetTakeOutForTesting();
uint16_t TakeOutAnswerForTesting();

// Tests: FinishRefine's phase and the state it will install, which outlive a
// command, back to their start.
void ResetFinishRefineForTesting();
