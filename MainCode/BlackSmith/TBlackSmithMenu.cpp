// The command's frame and what all its screens share: the move stepper, the
// presses, the item rows and pages, the detail panel, the money line.
#include "BlackSmith/TBlackSmithMenu.h"

#include <iterator>

#include "Common/vornString.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Global/GameState.h"
#include "Input/MenuInput.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Item/ItemListRows.h"
#include "Sound/TSoundManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

using vornSDK::Common::MakeString;

namespace {

// The kinds of the item tables; any other kind value gets no icon window.
bool HasIcon(uint32_t kind) {
  switch (kind) {
    case TItem::KindPlain:
    case TItem::KindBuildup:
    case TItem::KindImportant:
    case TItem::KindWeapon:
    case TItem::KindRing:
    case TItem::KindArmour:
    case TItem::KindSkill:
    case TItem::KindMagic:
    case TItem::KindHole:
      return true;
    default:
      return false;
  }
}

// The price is narrowed to int because %5d reads an int. A price of 120 is padded to five places,
// and one of more than five digits widens the line instead of being cut.
std::string PricedLine(const TItem& item, int64_t price) {
  return MakeString("  %- 16s  %5dベル", item.name.c_str(), static_cast<int>(price));
}

}  // namespace

// The tracker is kept as a plain pointer to the shared object, which the menu does not own, so it
// has to exist before the menu and outlast it.
TBlackSmithMenu::TBlackSmithMenu()
    : itemManager(GetItemManager()), interfaceManager(GetInterfaceManager()), tracker(&*SharedButtonTracker) {
  interfaceManager->arrowMarkers[TInterfaceManager::UpArrow].SetPosition(344, 146);
  interfaceManager->arrowMarkers[TInterfaceManager::DownArrow].SetPosition(344, 290);
  // The refine list's full storage page: two kinds of 255.
  sorted.reserve(2 * TItemManager::StorageLimit + 2 * TItemManager::PocketSize);
  // Nine is a page of eight rows and the one beyond it that tells whether the list goes on.
  page.reserve(9);
  probe.reserve(9);
}

TBlackSmithMenu::~TBlackSmithMenu() {
  // The moves hold addresses of windows, texts and markers that belong to the interface manager,
  // so they are dropped here while those elements themselves stay.
  slides.markerMoves.clear();
  slides.textMoves.clear();
  slides.windowMoves.clear();
  takenOutItems.clear();
}

bool TBlackSmithMenu::Execute() {
  tracker->Reset();
  // One state function runs per frame, and a state it installs gets its first call on the next
  // frame. The pointer and arrows are updated before it, so what it changes on them is picked up
  // by their next update.
  if (!done) {
    FieldControlFlag = 0;
    for (size_t arrow : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow, TInterfaceManager::UpArrow,
                         TInterfaceManager::DownArrow}) {
      interfaceManager->arrowMarkers[arrow].Update();
    }
    interfaceManager->menuActive = true;
    interfaceManager->menuCursor.Update();
    interfaceManager->arrowMarkers[TInterfaceManager::PointArrow].Update();
    (this->*state)();
    // A state that sets done lets this same call fall through, so the field gets its control back
    // in that frame and not one later.
    if (!done) return false;
  }
  FieldControlFlag = 1;
  interfaceManager->menuActive = false;
  return true;
}

// The counter runs beside the moves, not after them: with waitCounter at 5 and moves that need 3
// frames, the fifth call is the first to answer true.
bool TBlackSmithMenu::StepMoves() {
  const bool arrived = slides.Step();
  if (waitCounter > 0) --waitCounter;
  return arrived && waitCounter == 0;
}

// ---- presses --------------------------------------------------------------------

bool TBlackSmithMenu::ConfirmPressed() const { return ::ConfirmPressed(*tracker); }
// The leading :: picks the free function; the plain name would find this member, which takes no
// argument.
bool TBlackSmithMenu::CancelPressed() const { return ::CancelPressed(*tracker); }
bool TBlackSmithMenu::DirectionHeld() const { return tracker->direction != 0; }
// When confirm and cancel go down in the same frame, neither this nor CancelAlone answers true, so
// the frame decides nothing.
bool TBlackSmithMenu::ConfirmAlone() const { return ConfirmPressed() && !CancelPressed() && !DirectionHeld(); }
bool TBlackSmithMenu::CancelAlone() const { return CancelPressed() && !ConfirmPressed() && !DirectionHeld(); }

// The whole direction value is compared, so a diagonal that contains the direction is refused.
bool TBlackSmithMenu::PressedAlone(uint32_t direction) const {
  return DirectionPressed(*tracker, direction) && tracker->direction == direction;
}

// A press steps at once; held on, it steps again when the count reaches 10, then at 12, 14 and so
// on, every second frame. A change of direction must make heldDirection differ for the repeat to
// stop.
bool TBlackSmithMenu::Steps(uint32_t direction) const {
  if (PressedAlone(direction)) return true;
  const uint16_t held = tracker->sameDirectionFrames;
  return tracker->heldDirection == direction && held >= 10 && held % 2 == 0;
}

bool TBlackSmithMenu::DownPressed() const { return DirectionPressed(*tracker, ButtonDown); }
bool TBlackSmithMenu::NewlyPressed(uint32_t direction) const { return DirectionPressed(*tracker, direction); }
bool TBlackSmithMenu::TwoButtonsPressed() const { return (tracker->extraBits & TrackerChargeAndMenu) != 0; }
bool TBlackSmithMenu::PageBackHeld() const { return (tracker->extraBits & TrackerPairFirstDown) != 0; }
bool TBlackSmithMenu::PageOnHeld() const { return (tracker->extraBits & TrackerPairSecondDown) != 0; }

void TBlackSmithMenu::PlaySe(uint32_t id) const { GetSoundManager()->PlaySe(id, 0, false, true); }

// ---- items and money --------------------------------------------------------------

TItem& TBlackSmithMenu::Item(uint32_t serial) const {
  // The holder is local to this call, so the returned reference is good only as long as the
  // manager or another holder keeps the item. Code that removes an item must not go on using a
  // reference taken before.
  const TItemManager::ItemPtr found = itemManager->GetItem(serial);
  return *found;  // an empty holder raises CNullPointerException "null"
}

uint32_t TBlackSmithMenu::Money() const { return GetStatusManager()->GetHeroStatus()->GetMoney(); }

// The sum is taken in 64 bits, so two 32-bit prices cannot overflow it. Prices of -50 and 200 give
// a fee of 150, while -50 and 30 add up to -20 and give 0.
uint32_t TBlackSmithMenu::ComposeFee(const TItem& item, const TItem& material) {
  const int64_t sum = static_cast<int64_t>(static_cast<int32_t>(item.smithPrice)) +
                      static_cast<int32_t>(material.smithPrice);
  return sum < 0 ? 0 : static_cast<uint32_t>(sum);
}

uint32_t TBlackSmithMenu::RepairPriceOf(uint32_t serial) const {
  return static_cast<uint32_t>(Item(serial).GetRepairPrice());
}

void TBlackSmithMenu::UpdateMoneyLine() {
  TTextList& texts = *interfaceManager->GetTextList("loot");
  if (texts.size() < 6) return;  // the top screen builds its six lines first
  // Only the text of the sixth line is replaced, so its place, colour and alpha stay as the top
  // screen left them.
  std::next(texts.begin(), 5)->text = MakeString("所持金 %6dベル", static_cast<int>(Money()));
}

// ---- the message window -----------------------------------------------------------

void TBlackSmithMenu::Say(const std::string& text) const {
  GetMessageWindow()->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(new TMessageCommand(text, 1)));
}

void TBlackSmithMenu::ClearMessage() const {
  GetMessageWindow()->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(new TClearMessageCommand));
}

void TBlackSmithMenu::RestartMessage() const {
  // The order matters: queued before ClearCommands, the clearing command would be dropped with the
  // rest and the old text would stay.
  GetMessageWindow()->ClearCommands();
  ClearMessage();
}

bool TBlackSmithMenu::MessagePending() const { return GetMessageWindow()->HasCommands(); }

// ---- rows, pages and panels --------------------------------------------------------

void TBlackSmithMenu::MakeItemLine(const std::string& windowList, const std::string& textList, const TItem* item,
                                   bool append, uint8_t priceMode) {
  TWindowList& windows = *interfaceManager->GetWindowList(windowList);
  TTextList& texts = *interfaceManager->GetTextList(textList);
  // The return comes before either list is touched, so an item in full repair leaves neither an
  // icon nor a line behind.
  if (priceMode == RepairPrice && item->durability >= item->maxDurability) return;
  if (itemManager->IsEquipped(*item) || HasIcon(item->kind)) {
    // Inserting at the front reverses the order: rows made one after another this way stand last
    // first.
    auto at = append ? windows.end() : windows.begin();
    windows.emplace(at, "icon", ItemRowIcon(*interfaceManager, *itemManager, *item), 0.0f, 0.0f, 0.0f, item->serial,
                    SpriteMode);
  }
  std::string line;
  switch (priceMode) {
    case RepairPrice:
      line = PricedLine(*item, item->GetRepairPrice());
      break;
    case SynthesisPrice:
      // Equipment is shown without a fee. Any other kind is priced as a material for the item
      // itemSerial, which must therefore be set before such rows are made.
      if ((item->kind & TItem::KindEquipment) != 0) {
        line = ItemRowText(*item);
      } else {
        line = PricedLine(*item, ComposeFee(Item(itemSerial), *item));
      }
      break;
    case RefinePrice:
      line = PricedLine(*item, itemManager->GetRefinePrice(item->serial));
      break;
    default:
      line = ItemRowText(*item);
      break;
  }
  auto at = append ? texts.end() : texts.begin();
  texts.emplace(at, line, 1.0f, 1.0f, 1.0f, 0.0f, 0, 0, item->serial);
}

void TBlackSmithMenu::ListRepairItems(ItemPage& out, uint16_t place, uint32_t first, uint16_t count) {
  out.clear();
  // The scratch list is filled anew by each listing, so nothing may rely on its contents across
  // calls; the page copies the holders it needs.
  itemManager->SortItems(sorted, kindMask, static_cast<uint8_t>(place));
  uint32_t number = 0;
  for (const auto& [key, item] : sorted) {
    if ((*item)->durability >= (*item)->maxDurability) continue;
    // Only worn items are counted, so first is a position among them and not in the sorted list.
    // With worn items at sorted places 1, 3 and 4, a first of 1 skips the one at 1 and starts the
    // page at 3.
    if (number++ >= first) out.push_back(*item);
    if (out.size() >= count) break;
  }
}

void TBlackSmithMenu::ListRefineItems(ItemPage& out, uint16_t place, uint32_t first, uint16_t count) {
  out.clear();
  // The kinds are fixed here, so the category in kindMask has no effect on the refine list.
  itemManager->SortItems(sorted, TItem::KindWeapon | TItem::KindRing, static_cast<uint8_t>(place));
  uint32_t number = 0;
  for (const auto& [key, item] : sorted) {
    // A result of 0 means there is nothing to refine the item into; it is skipped before the
    // count, so it takes up no place in the scrolling.
    if (itemManager->GetRefineResult((*item)->serial) == 0) continue;
    if (number++ >= first) out.push_back(*item);
    if (out.size() >= count) break;
  }
}

void TBlackSmithMenu::ListSmithItems(ItemPage& out, uint16_t place, uint32_t first, uint16_t count) {
  out.clear();
  itemManager->SortItems(sorted, kindMask, static_cast<uint8_t>(place));
  // Nothing is filtered out, so first indexes the sorted list directly, and a first beyond its end
  // gives an empty page.
  for (size_t k = first; k < sorted.size() && out.size() < count; ++k) out.push_back(*sorted[k].second);
}

void TBlackSmithMenu::MakeItemDetail(const std::string& textList, uint32_t serial, uint16_t viewMode, uint8_t slide,
                                     bool fadeIn, uint16_t delay, uint32_t compareSerial, bool animate) {
  TTextList& texts = *interfaceManager->GetTextList(textList);
  // The count taken before drawing marks where the new lines begin, so lines already in the list,
  // perhaps still fading out, get no second move.
  const uint16_t before = static_cast<uint16_t>(texts.size());
  const TItem& item = Item(serial);
  if (compareSerial == 0) {
    item.DrawDetail(textList, DetailX, DetailY, viewMode);
  } else {
    item.DrawSynthesisView(textList, DetailX, DetailY, viewMode, compareSerial, socketCursor);
  }
  if (!animate) {
    // Without animation the whole list is set to full alpha, including lines that stood there
    // before this call.
    for (TMenuText& line : texts) line.alpha = 1.0f;
    return;
  }
  const float offset = slide == 0 ? 0.0f : slide == 1 ? -6.0f : 6.0f;
  for (auto line = std::next(texts.begin(), before); line != texts.end(); ++line) {
    const float x = line->x, y = line->y;
    if (fadeIn) {
      // The move keeps the line's address, so the line must stay in its list until the move has
      // run. With slide 1 a line at x 80 starts from 74 and ends at 80.
      slides.textMoves.push_back(TextMove().Set(&*line, x + offset, y, 0.0f, x, y, 1.0f, 3, delay, 1));
    } else {
      slides.textMoves.push_back(TextMove().Set(&*line, x, y, 1.0f, x + offset, y, 0.0f, 3, delay, 1));
    }
  }
}

uint32_t TBlackSmithMenu::GetSocketKindMask(uint16_t socket) const {
  TItem& item = Item(itemSerial);
  // The open byte is tested first, so a closed socket of either row asks for a hole item. Socket 7
  // answers KindHole while closed and KindBuildup once open; an open socket 2 answers by the kind
  // of the item.
  if (SocketOpenByte(item, socket) == 0) return TItem::KindHole;
  if (socket >= TItem::SocketCount) return TItem::KindBuildup;
  return item.kind == TItem::KindWeapon ? TItem::KindSkill : TItem::KindMagic;
}

uint32_t TBlackSmithMenu::SocketSerial(const TItem& item, uint16_t socket) {
  // With five sockets to a row, socket 7 reads lowerSocketSerials[2]. The index is not checked, so
  // it must lie between 0 and 9.
  return socket < TItem::SocketCount ? item.socketSerials[socket] : item.lowerSocketSerials[socket - TItem::SocketCount];
}

uint32_t& TBlackSmithMenu::SocketSlot(TItem& item, uint16_t socket) {
  // This returns the slot itself, so an assignment through it changes the item at once.
  return socket < TItem::SocketCount ? item.socketSerials[socket] : item.lowerSocketSerials[socket - TItem::SocketCount];
}

uint8_t& TBlackSmithMenu::SocketOpenByte(TItem& item, uint16_t socket) {
  return socket < TItem::SocketCount ? item.sockets[socket] : item.lowerSockets[socket - TItem::SocketCount];
}
