// Using an item: in a dungeon the hero's item state plays the motion and
// applies it; in town the menu applies it at once. Either way the menu closes.
#include "Char/TCharacter.h"
#include "Char/charstate/THeroItemMotionState.h"
#include "Char/charstate/THeroItemUseState.h"
#include "Char/charstate/THeroReturnState.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornLog.h"
#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Menu/TMainMenu.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace {

constexpr uint32_t ReturnItem = 999;
constexpr uint32_t HealEffect = 591;
constexpr uint32_t RepairEffect = 287;
constexpr uint32_t AppliedSe = 100;
constexpr uint32_t ReturnSe = 24;

// Without a hero only the effect is dropped: the log line is written and the caller goes on, so
// healing and repairs still count.
void PlayAtHero(TCharacter* hero, uint32_t effect) {
  if (hero == nullptr) {
    vornSDK::Common::WriteLogLine("TMainMenu::ItemUse: no hero to show the item's effect at");
    return;
  }
  const D3DXVECTOR3 offset(0.0f, 0.0f, 0.0f);
  const D3DXVECTOR3 direction(0.0f, 0.0f, 1.0f);
  vornSDK::DX8::CFrame* body = hero->GetBodyNode().get();
  GetEventManager()->PlayEffect(effect, nullptr, body, nullptr, body, &offset, &direction, 1.0f, nullptr);
}

// Two item ids have states of their own, made from the hero alone; every other item gets the
// return state, which is also given the serial.
vornSDK::VTL::smart_ptr<TCharState> ItemStateFor(TCharacter* hero, const TItem& item) {
  using StatePtr = vornSDK::VTL::smart_ptr<TCharState>;
  if (item.itemId == THeroItemMotionState::ItemId) return StatePtr(new THeroItemMotionState(hero));
  if (item.itemId == THeroItemUseState::ItemId) return StatePtr(new THeroItemUseState(hero));
  return StatePtr(new THeroReturnState(hero, item.serial));
}

}  // namespace

// The first frame does all the work, using the item and setting up the slides; the frames after it
// step the moves and end the menu when the last one arrives.
void TMainMenu::ItemUse() {
  if (MovesRunning()) {
    if (StepMoves()) Finish();
    return;
  }
  TWindowList& entryWindows = *ui->GetWindowList("itemuse");
  TTextList& entryLabels = *ui->GetTextList("itemuse");
  uint16_t delay = 1;
  auto label = entryLabels.begin();
  for (auto window = entryWindows.begin(); window != entryWindows.end(); ++window, ++delay) {
    slides.windowMoves.push_back(WindowMove().SetOffset(&*window, -96.0f, 0.0f, 0.0f, 5, delay, 1));
    if (label != entryLabels.end()) slides.textMoves.push_back(TextMove().SetOffset(&*label++, -96.0f, 0.0f, 0.0f, 5, delay, 1));
  }
  const size_t n = entryWindows.size();

  TWindowList& tags = *ui->GetWindowList("itemtag");
  size_t row = 0;
  // Rows still visible slide out and the faded ones are erased at once. The iterator steps on
  // before EraseRow, which would invalidate it, and row stays put because the next row moves into
  // its index. With alphas 0, 1, 0 the first is erased, the second slides as row 0 and the third
  // is erased as row 1.
  for (auto tag = tags.begin(); tag != tags.end();) {
    if (tag->alpha > 0.4f) {
      MoveRow(row, -160.0f, 0.0f, 0.0f, 0);
      ++tag;
      ++row;
    } else {
      ++tag;
      EraseRow(row);
    }
  }

  TItem& item = Item(selectedSerial);
  TCharacter* hero = GetEventManager()->GetHero();
  if (FieldKind == DungeonFieldKind) {
    if (hero != nullptr) {
      hero->ChangeState(ItemStateFor(hero, item));
    } else {
      vornSDK::Common::WriteLogLine("TMainMenu::ItemUse: no hero to use the item in the dungeon");
    }
  } else {
    THeroStatus& status = *GetStatusManager()->GetHeroStatus();
    // The recovery values are tested one by one, so an item with several of them applies each.
    if (const uint16_t points = item.recovery[TItem::HitPointRecovery]) {
      PlaySe(AppliedSe);
      status.AddHp(points);
      PlayAtHero(hero, HealEffect);
    }
    if (const uint16_t points = item.recovery[TItem::RingRepair]) {
      PlaySe(AppliedSe);
      // With no ring equipped the repair and its effect are skipped, though the sound has already
      // played.
      if (const TItemManager::ItemPtr ring = items->GetEquipped(TItem::KindRing, 0)) {
        ring->AddDurability(points);
        PlayAtHero(hero, RepairEffect);
      }
    }
    if (const uint16_t points = item.recovery[TItem::WeaponRepair]) {
      PlaySe(AppliedSe);
      if (const TItemManager::ItemPtr weapon = items->GetEquipped(TItem::KindWeapon, 0)) {
        weapon->AddDurability(points);
        PlayAtHero(hero, RepairEffect);
      }
    }
    if (item.recovery[TItem::Cure] != 0) {
      PlaySe(AppliedSe);
      if (hero != nullptr && hero->HasBattleMethod()) hero->GetBattleMethod().kind5Timer = 0;
    }
    // This item ends the menu at once, without waiting for the slides. The early return also skips
    // the removal at the end, so the item is deleted here.
    if (item.itemId == ReturnItem) {
      PlaySe(ReturnSe);
      GetEventManager()->StartEvent("ReturnChange", "");
      Finish();
      items->DeleteItemBySerial(selectedSerial);
      return;
    }
  }

  ui->GetTextList("exp")->clear();
  TWindowList& frame = *ui->GetWindowList("exp");
  if (!frame.empty()) slides.windowMoves.push_back(WindowMove().SetOffset(&frame.front(), 0.0f, 0.0f, 0.0f, 5, 0, 1));
  ui->GetTextList("exp")->clear();
  // The entries above start at delays 1 to n, so the detail follows after the last one: three
  // entries leave at 1, 2 and 3 and the text at 4.
  MakeItemDetail("exp", selectedSerial, detailPage, 0, false, static_cast<uint16_t>(n + 1), true);

  // Removal comes last because the detail above still looks the item up by its serial. Important
  // items are kept, and in a dungeon the menu leaves the item where it is.
  if (FieldKind != DungeonFieldKind && Item(selectedSerial).kind != TItem::KindImportant) {
    items->DeleteItemBySerial(selectedSerial);
  }
}
