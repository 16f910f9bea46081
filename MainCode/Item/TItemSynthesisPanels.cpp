// The compose preview: the host item with the partner item counted in, on
// its own and against the worn item. The partner's stored base value and
// parameters count whichever socket the index names; neither item changes.
#include "Item/ItemPanelLayouts.h"
#include "Item/TItemManager.h"

using namespace item_panel;

namespace {

// Socket indices 0 to 4 are the upper half and 5 to 9 the lower. The guard preview also passes
// this value as an index, to keep the partner out of the upper rows.
constexpr int FirstLowerSocket = 5;

// The host's values once the partner is set in.
struct Synthesis {
  // Taken from the summed base through the host's own conversion, so the partner adds to it only
  // by its base value.
  int16_t power;
  // Also true when the sum meets the limit exactly, not just when it passes it.
  bool capped;
  ParamSet params;
};

// Both items come in as const and the result is a value of its own, so a preview can be worked out
// as often as it is drawn. The host's kind, limit and armour part govern the result; of the
// partner only the base value and the parameters are read.
Synthesis Synthesise(const TItem& host, const TItem& partner) {
  Synthesis after{};
  // Added in 32 bits so that the sum meets the limit before it is narrowed: 20000 + 20000 would
  // not fit an int16_t.
  const int32_t sum = static_cast<int32_t>(host.GetBaseValue()) + partner.baseValue;
  // With a limit of 100, a host base of 70 and a partner of 30 give 100 and count as capped; a
  // partner of 29 gives 99 and does not.
  after.capped = sum >= host.baseLimit;
  const int16_t base = after.capped ? host.baseLimit : static_cast<int16_t>(sum);
  after.power = host.GetPowerFromBase(base);
  // Armour shows a share of its power: half for part 0, a quarter for the other parts, cut to a
  // whole number. A power of 101 shows as 50 or 25.
  if (host.kind == TItem::KindArmour) after.power = static_cast<int16_t>(after.power / (host.armourPart == 0 ? 2 : 4));
  // The host's capped parameters plus the partner's; not capped again.
  for (int i = 0; i < TItem::ParamCount; ++i) after.params[i] = static_cast<int16_t>(host.GetParam(i) + partner.params[i]);
  return after;
}

// The socket row the partner shows in: upper 0-4, or lower 5-9 as 0-4.
int PartnerRow(uint16_t socketIndex, bool lower) {
  // -1 means that the partner has no row in this half. Index 7 gives -1 here and row 2 in the
  // lower half.
  if (!lower) return socketIndex < FirstLowerSocket ? socketIndex : -1;
  return socketIndex >= FirstLowerSocket ? socketIndex - FirstLowerSocket : -1;
}

// Lists the upper sockets only. A partner bound for a lower socket gets no row here, yet its base
// value and parameters are still in the figures.
void AddAfterSynthesis(const TItem& host, const std::string& listName, int32_t x, int32_t y, uint32_t partnerSerial,
                       uint16_t socketIndex, const char* title) {
  TPanelLines lines(listName, x, y);
  // The serial has to name an item the manager holds, since the reference is taken straight from
  // the result.
  const TItem& partner = *GetItemManager()->GetItem(partnerSerial);
  const Synthesis after = Synthesise(host, partner);
  AddEquipmentLines(lines, EquipmentLines{host.kind,
                                          NameOf(host),
                                          PanelText{title},
                                          after.power,
                                          after.capped,
                                          host.GetDurability(),
                                          host.GetMaxDurability(),
                                          host.weaponKind,
                                          host.requiredLevel,
                                          after.params,
                                          SocketRows{&host, false, PartnerRow(socketIndex, false), partner.name}});
}

// The counterpart of AddAfterSynthesis for the lower sockets: it asks for the rows from 5 on and
// sets the result beside the worn item of the same kind.
void AddSynthesisComparison(const TItem& host, const std::string& listName, int32_t x, int32_t y,
                            uint32_t partnerSerial, uint16_t socketIndex, const char* title, const char* powerLabel,
                            const Labels& rightLabels, int rightParams, int socketRows) {
  TPanelLines lines(listName, x, y);
  TItemManager& manager = *GetItemManager();
  // Armour is matched by its part, so a body piece is compared with the worn body piece; other
  // kinds look in place 0. The local keeps hold of the item while AddComparison uses the plain
  // pointer.
  const TItemManager::ItemPtr worn =
      manager.GetEquipped(host.kind, host.kind == TItem::KindArmour ? host.armourPart : 0);
  const TItem& partner = *manager.GetItem(partnerSerial);
  // Worked out only against a worn item.
  const Synthesis after = worn ? Synthesise(host, partner) : Synthesis{};
  // With nothing worn, AddComparison gets a null worn item together with the empty Synthesis.
  AddComparison(lines,
                ComparisonLines{NameOf(host), title, powerLabel, &rightLabels, rightParams, after.power, after.params,
                                socketRows, SocketRows{&host, true, PartnerRow(socketIndex, true), partner.name}},
                worn.get());
}

}  // namespace

void TItem::DrawWeaponAfterSynthesis(const std::string& listName, int32_t x, int32_t y, uint32_t partnerSerial,
                                     uint16_t socketIndex) const {
  AddAfterSynthesis(*this, listName, x, y, partnerSerial, socketIndex, "合成後の武器のステータス");
}

void TItem::DrawRingAfterSynthesis(const std::string& listName, int32_t x, int32_t y, uint32_t partnerSerial,
                                   uint16_t socketIndex) const {
  AddAfterSynthesis(*this, listName, x, y, partnerSerial, socketIndex, "合成後の指輪のステータス");
}

// The socket index is left unused: passing FirstLowerSocket makes PartnerRow answer -1, so a
// guard's partner changes the figures but takes no upper row.
void TItem::DrawGuardAfterSynthesis(const std::string& listName, int32_t x, int32_t y, uint32_t partnerSerial,
                                    uint16_t) const {
  AddAfterSynthesis(*this, listName, x, y, partnerSerial, FirstLowerSocket,
                    GuardTitle(armourPart, "合成後の胴のステータス", "合成後の篭手のステータス",
                               "合成後の脚のステータス"));
}

void TItem::DrawWeaponSynthesisComparison(const std::string& listName, int32_t x, int32_t y, uint32_t partnerSerial,
                                          uint16_t socketIndex) const {
  AddSynthesisComparison(*this, listName, x, y, partnerSerial, socketIndex, "合成後の武器と装備中の武器の比較",
                         "攻撃力", FamilyLabels, FamilyParams, SocketCount);
}

void TItem::DrawRingSynthesisComparison(const std::string& listName, int32_t x, int32_t y, uint32_t partnerSerial,
                                        uint16_t socketIndex) const {
  AddSynthesisComparison(*this, listName, x, y, partnerSerial, socketIndex, "合成後の指輪と装備中の指輪の比較",
                         "攻撃力", RingElementLabels, ElementParams, SocketCount);
}

// Unlike the guard's other preview this one passes the real index on: 5 becomes partner row 0, and
// an index below 5 becomes -1. Just one socket row is asked for.
void TItem::DrawGuardSynthesisComparison(const std::string& listName, int32_t x, int32_t y, uint32_t partnerSerial,
                                         uint16_t socketIndex) const {
  // The gauntlet title names the host's part "篭手" and the worn one "小手".
  AddSynthesisComparison(*this, listName, x, y, partnerSerial, socketIndex,
                         GuardTitle(armourPart, "合成後の胴と装備中の胴の比較", "合成後の篭手と装備中の小手の比較",
                                    "合成後の脚と装備中の脚の比較"),
                         "防御力", GuardElementLabels, ElementParams, 1);
}
