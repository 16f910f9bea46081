// Discarding and equipping from the action menu: both slide the action menu
// out and build the page of the list again.
#include <algorithm>
#include <iterator>

#include "Char/TCharacter.h"
#include "Char/composite/THeroBattleMethod.h"
#include "Common/vornLog.h"
#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Menu/MenuRows.h"
#include "Menu/TMainMenu.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace {

// The classes whose lasting class skill is bound to the weapon: SOL, LOD,
// GBR and DGN.
constexpr uint32_t WeaponBoundClasses = 0x52001;

// One slot above the top row: for three rows the label stands at 352 and the first row at 384.
float LabelY(size_t rows) { return 448.0f - 32.0f * static_cast<float>(rows); }
// Counting at least one row keeps the cursor at 448, the bottom slot, when the list is empty.
int32_t FirstRowY(size_t rows) { return static_cast<int32_t>(480 - 32 * std::max<size_t>(rows, 1)); }

// A new weapon ends the weapon-bound class skill: its lasting objects, its
// countdown and the class bonuses it gave.
void EndWeaponBoundSkill() {
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  TCharacter* hero = GetEventManager()->GetHero();
  if (hero == nullptr) {
    vornSDK::Common::WriteLogLine("TMainMenu::ItemEquip: no hero whose class skill objects to end");
  } else if (auto* method = dynamic_cast<THeroBattleMethod*>(&hero->GetBattleMethod())) {
    method->ClearClassEffects();
  }
  // Countdown and counters belong to the status, so they are reset even when no hero is present.
  status.SetClassSkillCountdown(0);
  status.ResetClassCounters();
}

}  // namespace

// The delay is passed by reference and grows by one per entry. Starting from 1 with three entries,
// they leave at 1, 2 and 3 and the caller goes on from 4.
void TMainMenu::SlideActionEntriesOut(uint16_t& delay) {
  TWindowList& entryWindows = *ui->GetWindowList("itemuse");
  TTextList& entryLabels = *ui->GetTextList("itemuse");
  auto label = entryLabels.begin();
  for (auto window = entryWindows.begin(); window != entryWindows.end(); ++window, ++delay) {
    slides.windowMoves.push_back(
        WindowMove().Set(&*window, window->x, window->y, window->alpha, window->x - 96.0f, window->y, 0.0f, 5, delay, 1));
    if (label != entryLabels.end()) {
      TMenuText& text = *label++;
      slides.textMoves.push_back(TextMove().Set(&text, text.x, text.y, text.alpha, text.x - 96.0f, text.y, 0.0f, 5, delay, 1));
    }
  }
}

// The category's label comes back in from the left above n rows.
void TMainMenu::ShowLabelOver(size_t category, size_t rows, uint16_t delay) {
  TWindowList& tabs = *ui->GetWindowList("loot");
  TTextList& tabLabels = *ui->GetTextList("loot");
  // Without a label for the category, the rows come back with no heading.
  if (category >= tabs.size() || category >= tabLabels.size()) return;
  const auto at = static_cast<std::ptrdiff_t>(category);
  const float y = LabelY(rows);
  slides.windowMoves.push_back(WindowMove().Set(&*std::next(tabs.begin(), at), -96.0f, y, 0.0f, 0.0f, y, 0.5f, 5, delay, 1));
  slides.textMoves.push_back(TextMove().Set(&*std::next(tabLabels.begin(), at), -96.0f, y, 0.0f, 0.0f, y, 0.5f, 5, delay, 1));
}

// Old and new rows share the lists for the length of the slide. The first call sends the discarded
// row out and adds the new page behind it; the last one erases what has faded to 0.
void TMainMenu::ItemDiscard() {
  if (MovesRunning()) {
    if (StepMoves()) {
      TWindowList& tags = *ui->GetWindowList("itemtag");
      size_t row = 0;
      for (auto tag = tags.begin(); tag != tags.end();) {
        const bool gone = tag->alpha <= 0.0f;
        // The iterator steps on before EraseRow removes the element it stood on. After an erase
        // the next row takes over the same index, so row advances only for rows that stay.
        ++tag;
        if (gone) {
          EraseRow(row);
        } else {
          ++row;
        }
      }
      // When the last item of the list is gone there is nothing to select, so the list screen
      // closes.
      if (tags.empty()) {
        state = &TMainMenu::ItemListClose;
      } else {
        cursor = 0;
        state = &TMainMenu::ItemListLoop;
      }
    }
    LatchPresses();
    return;
  }
  uint16_t d = 1;
  SlideActionEntriesOut(d);
  TWindowList& tags = *ui->GetWindowList("itemtag");
  size_t row = 0;
  for (auto tag = tags.begin(); tag != tags.end();) {
    // Rows the action menu had hidden are erased at once; only the discarded one is still visible
    // and slides out.
    const bool hidden = tag->alpha <= 0.4f;
    ++tag;
    if (hidden) {
      EraseRow(row);
    } else {
      MoveRow(row++, -160.0f, 0.0f, 0.0f, 0);
    }
  }
  // Must be taken before BuildRows: it is the index at which the new rows begin, usually 1 for the
  // discarded row still on its way out.
  const size_t oldRows = tags.size();
  // Category and detail panel are both looked up by serial, so they have to come before the
  // deletion; afterwards Item would throw for it.
  const size_t category = CategoryOfKind(Item(selectedSerial).kind);
  ui->GetTextList("exp")->clear();
  MakeItemDetail("exp", selectedSerial, detailPage, 0, false, d, true);
  items->DeleteItemBySerial(selectedSerial);

  // If the remaining general items fit within PocketSize, page 1 has nothing left to list, and the
  // page must fall back to 0 before ListPage reads it.
  if (categoryMask == GeneralCategory && listPage == 1 &&
      items->CountItems(GeneralCategory, TItemManager::ListBag) <= TItemManager::PocketSize) {
    listPage = 0;
  }
  ListPage(listedItems);
  const size_t n = listedItems.size();
  ShowLabelOver(category, n, static_cast<uint16_t>(d + 5));
  BuildRows(listedItems);
  ui->menuCursor.MoveTo(0, FirstRowY(n));
  SlideRowsIn(oldRows, n, static_cast<uint16_t>(d + 5));
  if (tags.size() > 1 && n != 0) {
    // The first new row lies behind the old ones, hence the step by oldRows; its item becomes the
    // selection and its panel follows the rows in.
    selectedSerial = std::next(tags.begin(), static_cast<std::ptrdiff_t>(oldRows))->extra;
    MakeItemDetail("exp", selectedSerial, detailPage, 0, true, static_cast<uint16_t>(d + 5 + n), true);
  }
  LatchPresses();
}

void TMainMenu::ItemEquip() {
  if (MovesRunning()) {
    if (StepMoves()) state = &TMainMenu::ItemListLoop;
    LatchPresses();
    return;
  }
  uint16_t d = 1;
  SlideActionEntriesOut(d);
  TWindowList& tags = *ui->GetWindowList("itemtag");
  float x0 = 0.0f, y0 = 0.0f;
  for (const TMenuWindow& tag : tags) {
    // Only the lifted row is above 0.4. Its place is saved here because the tags are cleared below
    // and the new row has to start from it.
    if (tag.alpha > 0.4f) x0 = tag.x, y0 = tag.y;
  }
  const TItem& item = Item(selectedSerial);
  const size_t category = CategoryOfKind(item.kind);
  // The skill ends only when a weapon was equipped, in a dungeon field, by a class whose bit is in
  // the mask.
  if (items->EquipBySerial(selectedSerial) && item.kind == TItem::KindWeapon && FieldKind == DungeonFieldKind &&
      (GetStatusManager()->GetHeroStatus()->GetCurrentClass().classBit & WeaponBoundClasses) != 0) {
    EndWeaponBoundSkill();
  }
  ListPage(listedItems);
  const size_t n = listedItems.size();
  ShowLabelOver(category, n, static_cast<uint16_t>(d + 5));
  // Rows are rebuilt from index 0, whereas ItemDiscard appends them. The moves queued so far point
  // at the action entries and the category label, so clearing these three lists leaves none
  // dangling.
  tags.clear();
  ui->GetWindowList("itemlist")->clear();
  ui->GetTextList("itemlist")->clear();
  BuildRows(listedItems);

  ForEachRow(*ui, "itemtag", "itemlist", [&](TMenuWindow& tag, TMenuWindow& icon, TMenuText& line, size_t k) {
    // The bottom row stands at 448 whatever the count: of four rows, row 1 gets 384.
    const float tagY = 480.0f - 32.0f * static_cast<float>(n - k);
    const auto delay = static_cast<uint16_t>(d + 5 + k);
    if (tag.extra == selectedSerial) {
      // The equipped item travels from the lifted place to its slot and brightens, while the
      // others enter from the left. Icon and line keep their inset of 13 and 10 pixels in the tag,
      // so -160 for the tag means -147 for them.
      slides.windowMoves.push_back(WindowMove().Set(&tag, x0, y0, 0.5f, 0.0f, tagY, 1.0f, 5, delay, 1));
      slides.windowMoves.push_back(WindowMove().Set(&icon, x0 + 13.0f, y0 + 10.0f, 0.5f, 13.0f, tagY + 10.0f, 1.0f, 5, delay, 1));
      slides.textMoves.push_back(TextMove().Set(&line, x0 + 13.0f, y0 + 10.0f, 0.5f, 13.0f, tagY + 10.0f, 1.0f, 5, delay, 1));
      // The equipped item may now stand at another index, so the cursor follows its serial.
      cursor = static_cast<uint16_t>(k);
      ui->menuCursor.MoveTo(0, static_cast<int32_t>(tagY));
    } else {
      slides.windowMoves.push_back(WindowMove().Set(&tag, -160.0f, tagY, 0.0f, 0.0f, tagY, 0.5f, 5, delay, 1));
      slides.windowMoves.push_back(WindowMove().Set(&icon, -147.0f, tagY + 10.0f, 0.0f, 13.0f, tagY + 10.0f, 0.5f, 5, delay, 1));
      slides.textMoves.push_back(TextMove().Set(&line, -147.0f, tagY + 10.0f, 0.0f, 13.0f, tagY + 10.0f, 0.5f, 5, delay, 1));
    }
  });
  LatchPresses();
}
