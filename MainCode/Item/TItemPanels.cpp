// Which panel an item shows for a view mode, and for the compose preview.
#include "Item/TItem.h"

// The kind picks the family of panels and the mode the panel within it. Weapons and rings share
// one numbering: 0 to 2 show the item as it is, 3 and up what refining makes of it.
void TItem::DrawDetail(const std::string& listName, int32_t x, int32_t y, uint16_t mode) const {
  switch (kind) {
    case KindWeapon:
      switch (mode) {
        case 0: return DrawWeaponDetail(listName, x, y);
        case 1: return DrawWeaponComparison(listName, x, y);
        case 2: return DrawWeaponDescription(listName, x, y);
        case 3: return DrawWeaponAfterRefining(listName, x, y);
        case 4: return DrawWeaponRefiningComparison(listName, x, y);
        default: return DrawWeaponResultDescription(listName, x, y);
      }
    case KindRing:
      switch (mode) {
        case 0: return DrawRingDetail(listName, x, y);
        case 1: return DrawRingComparison(listName, x, y);
        case 2: return DrawRingDescription(listName, x, y);
        case 3: return DrawRingAfterRefining(listName, x, y);
        case 4: return DrawRingRefiningComparison(listName, x, y);
        default: return DrawRingResultDescription(listName, x, y);
      }
    // Armour has no refining panels, so modes 3 and up show the same description as mode 2.
    case KindArmour:
      switch (mode) {
        case 0: return DrawGuardDetail(listName, x, y);
        case 1: return DrawGuardComparison(listName, x, y);
        default: return DrawGuardDescription(listName, x, y);
      }
    // From here on the mode is ignored: these kinds have a single panel each. A kind not listed
    // draws nothing.
    case KindPlain:
    case KindHole: return DrawItemDetail(listName, x, y);
    case KindBuildup: return DrawBuildupItemDetail(listName, x, y);
    case KindImportant: return DrawImportantItemDetail(listName, x, y);
    case KindSkill:
    case KindMagic: return DrawSkillMagicDetail(listName, x, y);
    default: return;
  }
}

// The partner and the socket matter only to modes 0 and 1, which preview the item with the partner
// set in; any other mode shows the item's plain description. Kinds other than weapon, ring and
// armour draw nothing.
void TItem::DrawSynthesisView(const std::string& listName, int32_t x, int32_t y, uint16_t mode,
                              uint32_t partnerSerial, uint16_t socketIndex) const {
  switch (kind) {
    case KindWeapon:
      if (mode == 0) return DrawWeaponAfterSynthesis(listName, x, y, partnerSerial, socketIndex);
      if (mode == 1) return DrawWeaponSynthesisComparison(listName, x, y, partnerSerial, socketIndex);
      return DrawWeaponDescription(listName, x, y);
    case KindRing:
      if (mode == 0) return DrawRingAfterSynthesis(listName, x, y, partnerSerial, socketIndex);
      if (mode == 1) return DrawRingSynthesisComparison(listName, x, y, partnerSerial, socketIndex);
      return DrawRingDescription(listName, x, y);
    case KindArmour:
      if (mode == 0) return DrawGuardAfterSynthesis(listName, x, y, partnerSerial, socketIndex);
      if (mode == 1) return DrawGuardSynthesisComparison(listName, x, y, partnerSerial, socketIndex);
      return DrawGuardDescription(listName, x, y);
    default: return;
  }
}
