// The action menu: the entries an item offers (use, discard, equip, details)
// stacked at the lower left, the chosen row lifted above them.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Menu/MenuColumn.h"
#include "Menu/TMainMenu.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace {

// These texts are both what the player sees and what ActionOf matches, so an entry needs its
// constant in both EntriesOf and ActionOf.
constexpr const char* Use = "使う";
constexpr const char* Discard = "捨てる";
constexpr const char* Equip = "装備";
constexpr const char* Details = "詳細";

constexpr uint32_t ReturnItem = 999;

// The order is top to bottom on screen, and the first entry is the one highlighted at opening. A
// kind without entries gives an empty menu, which can then only be cancelled.
std::vector<const char*> EntriesOf(const TItem& item, bool equipped) {
  switch (item.kind) {
    case TItem::KindPlain: {
      const bool extraClass = GetStatusManager()->GetHeroStatus()->IsExtraClass();
      // The return item keeps its use entry only when the hero has no extra class and
      // ReturnItemFlag is set.
      if (item.itemId == ReturnItem && (extraClass || ReturnItemFlag == 0)) return {Discard};
      // Ids 1-99 are the extra dungeon's consumables' ordinary twins.
      if (item.itemId >= 1 && item.itemId <= 99 && extraClass) return {Discard};
      return {Use, Discard};
    }
    case TItem::KindImportant:
      return {Use};
    case TItem::KindBuildup:
    case TItem::KindSkill:
    case TItem::KindMagic:
    case TItem::KindHole:
      return {Discard};
    case TItem::KindWeapon:
    case TItem::KindRing:
    case TItem::KindArmour:
      // An equipped item offers neither discarding nor equipping, so the only way on from here is
      // the socket window.
      if (equipped) return {Details};
      return {Equip, Discard, Details};
    default:
      return {};
  }
}

enum Action { NoAction, UseAction, DiscardAction, EquipAction, DetailsAction };

Action ActionOf(const std::string& label) {
  if (label == Use) return UseAction;
  if (label == Discard) return DiscardAction;
  if (label == Equip) return EquipAction;
  if (label == Details) return DetailsAction;
  return NoAction;
}

bool HasEquipmentBit(uint32_t kind) { return (kind & TItem::KindEquipment) != 0; }

}  // namespace

// The first call, with no move running, builds the entries and queues all slides; later calls only
// step them. Until the last move arrives, cursor is still the row in the item list, and it then
// becomes the index of the action entry.
void TMainMenu::ItemActionOpen() {
  if (MovesRunning()) {
    if (StepMoves()) {
      cursor = 0;
      state = &TMainMenu::ItemActionLoop;
    }
    LatchPresses();
    return;
  }
  TWindowList& tabs = *ui->GetWindowList("loot");
  TTextList& tabLabels = *ui->GetTextList("loot");
  auto tabLabel = tabLabels.begin();
  for (auto tab = tabs.begin(); tab != tabs.end() && tabLabel != tabLabels.end(); ++tab, ++tabLabel) {
    // Category labels at or below 0.4 are already hidden; moving them too would push them another
    // 96 pixels off their place.
    if (tab->alpha <= 0.4f) continue;
    slides.windowMoves.push_back(WindowMove().SetOffset(&*tab, -96.0f, 0.0f, 0.0f, 5, 0, 1));
    slides.textMoves.push_back(TextMove().SetOffset(&*tabLabel, -96.0f, 0.0f, 0.0f, 5, 0, 1));
  }

  TWindowList& tags = *ui->GetWindowList("itemtag");
  const size_t c = tags.size();
  selectedSerial = 0;
  uint16_t counter = 0;
  for (auto tag = tags.begin(); tag != tags.end() && counter < c; ++tag, ++counter) {
    // Each tag window carries its item's serial in extra, which turns the list row under the
    // cursor into the item to act on.
    if (counter == cursor) selectedSerial = tag->extra;
  }
  const TItem& item = Item(selectedSerial);

  TWindowList& entryWindows = *ui->GetWindowList("itemuse");
  TTextList& entryLabels = *ui->GetTextList("itemuse");
  entryWindows.clear();
  entryLabels.clear();
  const std::vector<const char*> entries = EntriesOf(item, items->IsEquipped(item));
  const size_t n = entries.size();
  for (size_t i = 0; i < n; ++i) {
    // Entries stack upwards from the bottom edge in steps of 32: three of them stand at 384, 416
    // and 448.
    const float y = 480.0f - 32.0f * static_cast<float>(n - i);
    entryWindows.emplace_back("use", "m96x32", -96.0f, y, 0.0f, 0, SpriteMode);
    entryLabels.emplace_back(entries[i], -96.0f, y, 0.0f, 68.0f, 32.0f, 0);
  }
  auto label = entryLabels.begin();
  uint16_t i = 0;
  for (auto window = entryWindows.begin(); window != entryWindows.end(); ++window, ++label, ++i) {
    const float alpha = i == 0 ? 1.0f : 0.5f;
    // The chosen row starts at c + 5 and the first entry five frames later. With eight rows, the
    // row starts at 13 and three entries at 18, 19 and 20.
    const auto delay = static_cast<uint16_t>(c + 10 + i);
    slides.windowMoves.push_back(WindowMove().SetOffset(&*window, 96.0f, 0.0f, alpha, 5, delay, 1));
    slides.textMoves.push_back(TextMove().SetOffset(&*label, 96.0f, 0.0f, alpha, 5, delay, 1));
    if (i == 0) ui->menuCursor.MoveTo(0, static_cast<int32_t>(window->y));
  }

  uint16_t away = 1;
  auto tag = tags.begin();
  for (size_t r = 0; r < c; ++r, ++tag) {
    if (r == cursor) {
      // Lifts the chosen row to the slot just above the entries. With three entries that slot is
      // 480 - 128 = 352, so a row at 416 moves by -64. Its final alpha of 0.5 stays above the 0.4
      // test by which the following screens recognise the chosen row, while the others end at 0.
      const float dy = std::trunc(480.0f - 32.0f * static_cast<float>(n + 1) - tag->y);
      MoveRow(r, 0.0f, dy, 0.5f, static_cast<uint16_t>(c + 5));
    } else {
      // The other rows leave one frame apart, from the top down, beginning with delay 1.
      MoveRow(r, -160.0f, 0.0f, 0.0f, away++);
    }
  }
  LatchPresses();
}

void TMainMenu::ItemActionLoop() {
  if (MovesRunning()) {
    StepMoves();
    return;
  }
  const uint16_t oldPage = detailPage;
  TWindowList& entryWindows = *ui->GetWindowList("itemuse");
  TTextList& entryLabels = *ui->GetTextList("itemuse");
  const uint32_t kind = Item(selectedSerial).kind;
  // The bound is written as cursor + 1 < size so that an empty entry list leaves the cursor at 0
  // without an unsigned underflow.
  if (cursor + 1u < entryWindows.size() && Repeats(2, 9, 3)) {
    PlaySe(4);
    ++cursor;
  } else if (cursor > 0 && Repeats(1, 9, 3)) {
    PlaySe(4);
    --cursor;
  } else if ((tracker->extraBits & TrackerPairFirstDown) && detailPage > 0) {
    if (HasEquipmentBit(kind)) {
      PlaySe(4);
      --detailPage;
    }
  } else if ((tracker->extraBits & TrackerPairSecondDown) && detailPage < 2 && HasEquipmentBit(kind)) {
    PlaySe(4);
    ++detailPage;
  }

  Action action = NoAction;
  auto label = entryLabels.begin();
  uint16_t i = 0;
  for (auto window = entryWindows.begin(); window != entryWindows.end(); ++window, ++i) {
    if (i == cursor) {
      // The label iterator advances at the end of the pass, so here it still belongs to the
      // current window and gives the action under the cursor.
      if (label != entryLabels.end()) action = ActionOf(label->text);
      ui->menuCursor.MoveTo(static_cast<int32_t>(window->x), static_cast<int32_t>(window->y));
    }
    StepHighlight(*window, i == cursor);
    if (label != entryLabels.end()) (label++)->alpha = window->alpha;
  }

  // A confirm latched while the slides ran counts on the first frame without moves. The latch is
  // cleared even when the entry has no action, so it cannot fire again later.
  if (ConfirmPressed() || confirmLatch) {
    confirmLatch = 0;
    switch (action) {
      case UseAction:
        PlaySe(2);
        state = &TMainMenu::ItemUse;
        break;
      case DiscardAction:
        PlaySe(2);
        state = &TMainMenu::ItemDiscard;
        break;
      case EquipAction:
        // The call both tries to equip and reports the outcome; on failure the state stays as it
        // is and the action menu remains open.
        if (items->EquipBySerial(selectedSerial)) {
          PlaySe(5);
          state = &TMainMenu::ItemEquip;
        } else {
          PlaySe(25);
        }
        break;
      case DetailsAction:
        PlaySe(2);
        state = &TMainMenu::HoleOpen;
        break;
      case NoAction:
        break;
    }
    return;
  }
  if (CancelPressed() || cancelLatch || MenuPressed() || closeAllLatch) {
    PlaySe(3);
    cancelLatch = 0;
    // The latch is left set on purpose for ItemActionClose, which reads it to choose between
    // returning to the list and closing the whole menu.
    if (MenuPressed()) closeAllLatch = 1;
    state = &TMainMenu::ItemActionClose;
    return;
  }
  if (detailPage != oldPage) ReplaceDetail(selectedSerial, oldPage, detailPage);
}

// Mirrors ItemActionOpen: the first call queues the way back and the later ones step it. At the
// end the list screen takes over, unless closeAllFlag ends the menu instead.
void TMainMenu::ItemActionClose() {
  if (MovesRunning()) {
    if (StepMoves()) {
      state = &TMainMenu::ItemListLoop;
      if (closeAllFlag) Finish();
    }
    LatchPresses();
    return;
  }
  // Only a latch already set on this first frame decides the exit. A menu press during the slide
  // sets the latch but not the flag, so this screen still goes back to the list.
  if (closeAllLatch) closeAllFlag = 1;
  TWindowList& entryWindows = *ui->GetWindowList("itemuse");
  TTextList& entryLabels = *ui->GetTextList("itemuse");
  // The entries stay in their lists at alpha 0, because the moves point at them; ItemActionOpen
  // clears them before building new ones.
  for (TMenuWindow& window : entryWindows) slides.windowMoves.push_back(WindowMove().SetOffset(&window, -96.0f, 0.0f, 0.0f, 5, 0, 1));
  for (TMenuText& label : entryLabels) slides.textMoves.push_back(TextMove().SetOffset(&label, -96.0f, 0.0f, 0.0f, 5, 0, 1));
  const size_t n = entryWindows.size();
  const size_t category = CategoryOfKind(Item(selectedSerial).kind);

  TWindowList& tags = *ui->GetWindowList("itemtag");
  const size_t c = tags.size();
  if (!closeAllLatch) {
    TWindowList& tabs = *ui->GetWindowList("loot");
    TTextList& tabLabels = *ui->GetTextList("loot");
    if (category < tabs.size() && category < tabLabels.size()) {
      const auto delay = static_cast<uint16_t>(n + 5);
      auto at = static_cast<std::ptrdiff_t>(category);
      // Takes back the -96 shift that ItemActionOpen gave the visible label.
      slides.windowMoves.push_back(WindowMove().SetOffset(&*std::next(tabs.begin(), at), 96.0f, 0.0f, 0.5f, 5, delay, 1));
      slides.textMoves.push_back(TextMove().SetOffset(&*std::next(tabLabels.begin(), at), 96.0f, 0.0f, 0.5f, 5, delay, 1));
    }
    auto delay = static_cast<uint16_t>(n + 1);
    auto tag = tags.begin();
    for (size_t r = 0; r < c; ++r, ++tag) {
      if (tag->alpha > 0.4f) {
        // A row's home depends on its index counted from the bottom: with four rows, row 1 belongs
        // at 480 - 96 = 384. The move covers the distance from the lifted place.
        const float home = 480.0f - 32.0f * static_cast<float>(c - r);
        MoveRow(r, 0.0f, home - tag->y, 1.0f, delay);
        ui->menuCursor.MoveTo(0, static_cast<int32_t>(home));
        // In the action menu cursor counted entries, so it has to become the list row again before
        // ItemListLoop reads it.
        cursor = static_cast<uint16_t>(r);
      } else {
        // The hidden rows undo their -160 shift, starting at least five frames after the chosen
        // row and one frame apart.
        MoveRow(r, 160.0f, 0.0f, 0.5f, static_cast<uint16_t>(delay + 5));
        ++delay;
      }
    }
  } else {
    auto tag = tags.begin();
    for (size_t r = 0; r < c; ++r, ++tag) {
      // The other rows are already off screen from the opening, so only the chosen one needs to
      // leave.
      if (tag->alpha > 0.4f) MoveRow(r, -96.0f, 0.0f, 0.0f, static_cast<uint16_t>(n + 5));
    }
    TWindowList& frame = *ui->GetWindowList("exp");
    if (!frame.empty()) slides.windowMoves.push_back(WindowMove().SetOffset(&frame.front(), 0.0f, 0.0f, 0.0f, 5, 0, 1));
    if (c != 0) {
      // The old panel is dropped and made again as one that fades out, on the same page, so the
      // text leaves along with the frame.
      ui->GetTextList("exp")->clear();
      MakeItemDetail("exp", selectedSerial, detailPage, 0, false, 0, true);
    }
  }
  LatchPresses();
}
