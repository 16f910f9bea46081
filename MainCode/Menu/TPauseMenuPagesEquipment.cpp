// The status window's pages of what the hero wears: the weapon with the
// family bonuses, the ring with the element attack (both with their five
// upper sockets) and the three armour parts with the element defence.
#include <array>

#include "Common/vornString.h"
#include "Item/TItemManager.h"
#include "Menu/TPauseMenu.h"
#include "Menu/TPauseMenuPage.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace {

using vornSDK::Common::MakeString;
using Labels = std::array<const char*, 6>;

// Stands both for an empty socket and for the sockets of a piece that is not worn.
constexpr const char* EmptySocket = "----------------";
// Label k belongs to the value at firstIndex + k, so these three tables must keep the order of the
// hero's getters.
constexpr Labels FamilyLabels = {"獣人系", "魔獣系", "物質系", "死霊系", "魔人系", "竜系"};
constexpr Labels AttackLabels = {"火攻", "水攻", "風攻", "土攻", "光攻", "闇攻"};
constexpr Labels DefenceLabels = {"火防", "水防", "風防", "土防", "光防", "闇防"};
constexpr std::array<const char*, 3> PartLabels = {"　胴", "　手", "　脚"};
// The initialisers have to match SocketCount: a larger count would leave null labels, which cannot
// become strings.
constexpr std::array<const char*, TItem::SocketCount> SocketLabels = {" LV1", " LV2", " LV3", " LV4", " LV5"};

// What the weapon and ring pages show of their piece.
struct WornPiece {
  uint32_t kind;
  const char* label;
  // A reference, so it must be bound to a table that outlives the page building, as the constants
  // above do.
  const Labels& valueLabels;
  float valueX;
  // The hero's getter as a member pointer, which lets the weapon and ring share one builder.
  int16_t (THeroStatus::*value)(uint16_t) const;
  uint16_t firstIndex;
};

std::string SocketLine(const TItem* piece, int socket) {
  // The null test has to come first. A serial of 0 marks an empty socket.
  if (piece == nullptr || piece->socketSerials[socket] == 0) return EmptySocket;
  // The result is dereferenced at once, so a non-zero serial has to belong to an item the manager
  // knows.
  return GetItemManager()->GetItem(piece->socketSerials[socket])->name;
}

void MakeWornPiecePage(uint32_t page, const WornPiece& shown) {
  const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  const TItemManager::ItemPtr piece = GetItemManager()->GetEquipped(shown.kind, 0);
  // Points into what piece holds, so piece must stay in scope until the socket lines are written.
  const TItem* worn = piece ? &*piece : nullptr;
  pause_page::TPageLists lists(page);
  lists.AddFrame();
  lists.AddText(shown.label, 244, 139);
  for (size_t k = 0; k < shown.valueLabels.size(); ++k) lists.AddText(shown.valueLabels[k], 244, 161.0f + 16.0f * k);
  for (size_t k = 0; k < SocketLabels.size(); ++k) lists.AddText(SocketLabels[k], 244, 263.0f + 16.0f * k);
  // With nothing worn, an empty text still takes the name's place, and the hero's values below are
  // listed all the same.
  lists.AddText(worn != nullptr ? worn->name : std::string(), 280, 139);
  for (uint16_t k = 0; k < shown.valueLabels.size(); ++k) {
    const int16_t value = (hero.*shown.value)(static_cast<uint16_t>(shown.firstIndex + k));
    // The sign counts towards the width of 3: 5 gives " +5%", 0 gives " +0%" and -12 gives "-12%".
    lists.AddText(MakeString("%+3d%%", static_cast<int>(value)), shown.valueX, 161.0f + 16.0f * k);
  }
  for (int k = 0; k < TItem::SocketCount; ++k) lists.AddText(SocketLine(worn, k), 280, 263.0f + 16.0f * k);
}

}  // namespace

void TPauseMenu::MakeStatusWeaponPage() {
  // Reads family bonuses 12 to 17. The page number must agree with BuildPage's case, since it
  // selects the lists that are slid in.
  MakeWornPiecePage(1, {TItem::KindWeapon, "武器", FamilyLabels, 286.0f, &THeroStatus::GetFamilyBonus, 12});
}

void TPauseMenu::MakeStatusRingPage() {
  MakeWornPiecePage(2, {TItem::KindRing, "指輪", AttackLabels, 280.0f, &THeroStatus::GetElementAttack, 6});
}

void TPauseMenu::MakeStatusArmorPage() {
  const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  TItemManager& items = *GetItemManager();
  pause_page::TPageLists lists(3);
  lists.AddFrame();
  for (size_t k = 0; k < PartLabels.size(); ++k) lists.AddText(PartLabels[k], 244, 139.0f + 16.0f * k);
  for (size_t k = 0; k < DefenceLabels.size(); ++k) lists.AddText(DefenceLabels[k], 244, 193.0f + 16.0f * k);
  // The loop index is both the armour slot asked for and the row, so PartLabels must follow the
  // slot order.
  for (uint32_t k = 0; k < PartLabels.size(); ++k) {
    // An empty part leaves its row blank.
    if (const TItemManager::ItemPtr part = items.GetEquipped(TItem::KindArmour, k)) {
      lists.AddText(part->name, 280, 139.0f + 16.0f * k);
    }
  }
  for (uint16_t k = 0; k < DefenceLabels.size(); ++k) {
    // Indices 6 to 11, the same range the ring page uses for the attack values.
    lists.AddText(MakeString("%+3d%%", static_cast<int>(hero.GetElementDefense(6 + k))), 280, 193.0f + 16.0f * k);
  }
}
