// The status panels of equipment: detail, after synthesis, after refining.
#include "panel_fixture.h"

namespace panel_test {
namespace {


// Checks the status panels of weapons, rings and armour, for the item as it is and for what
// synthesis or refining would make of it. Detail and AfterSynthesis share view mode 0, the latter
// with a partner and a socket number; refining uses mode 3 and its own fixture further down.
// Expected rows follow drawing order: heading and power, stats, elements or families, then the
// upper sockets, which armour lacks. Power is the base value, socket items included, times a level
// factor and cut to a whole number. In the first two views it turns blue at the base limit.
class EquipmentPanelTest : public PanelTest {
 protected:
  Rows Detail(const ItemPtr& item) { return Draw(item, 0); }
  Rows AfterSynthesis(const ItemPtr& host, const ItemPtr& partner, uint16_t socket) {
    return DrawSynthesis(host, 0, partner, socket);
  }
};

TEST_F(EquipmentPanelTest, AWornFixedWeaponAtItsLimitShowsEveryLine) {
  ItemPtr sword = MakeEquipment(TItem::KindWeapon, "sword");
  sword->fixed = 1;
  sword->classMask = 0x2;  // the current class may not wear it: worn still wins
  sword->weaponKind = 1;
  sword->baseValue = 50;   // at the limit: power 50 x 21 x 0.0125 = 13, blue
  sword->params[0] = 5;
  sword->params[12] = -3;
  SetUpper(*sword, 0, Make(TItem::KindSkill, "slash"));
  // An open, empty socket gets the same mark as a closed one, so the marks run from row 2 to row
  // 5.
  sword->sockets[1] = 1;  // open, empty
  items.SetEquipped(TItem::KindWeapon, 0, sword);
  const Rows expected =
      Rows{{"sword", 'y', 32, 18},    {"現在装備中", 'w', 142, 18}, {"攻撃力", 'w', 32, 38}, {"耐久力", 'w', 32, 50},
           {"     13", 'b', 62, 38}, {"     30", 'w', 62, 50},      {"/     40", 'w', 56, 62}, {"種別", 'w', 32, 86},
           {"剣", 'w', 92, 86},      {"装備可能Lv", 'w', 32, 98},  {"      1", 'w', 62, 98}} +
      Column(StatLabels, 'w', 142) +
      ZerosBut(154, {{1, "     +5%", 'g'}}) +
      Column(FamilyLabels, 'w', 240) +
      ZerosBut(264, {{1, "     -3%", 'r'}}) +
      Rows{{"スキル", 'w', 338, 18}, {"slash", 'w', 338, 38}} + Marks(2, 5);
  EXPECT_EQ(Detail(sword), expected);
}

TEST_F(EquipmentPanelTest, ARingShowsElementsAndMagicSockets) {
  ItemPtr ring = MakeEquipment(TItem::KindRing, "ring");
  ring->params[6] = 100;
  // A ring has no kind line, so its level moves up from y 98 to y 86, and its sockets are headed
  // 魔法 in place of スキル.
  const Rows expected =
      Rows{{"ring", 'w', 32, 18},     {"装備可能", 'w', 142, 18}, {"攻撃力", 'w', 32, 38},     {"耐久力", 'w', 32, 50},
           {"      2", 'w', 62, 38}, {"     30", 'w', 62, 50},    {"/     40", 'w', 56, 62}, {"装備可能Lv", 'w', 32, 86},
           {"      1", 'w', 62, 86}} +
      Column(StatLabels, 'w', 142) + Zeros(154) + Column(RingLabels, 'w', 234) +
      ZerosBut(264, {{1, "   +100%", 'g'}}) +
      Rows{{"魔法", 'w', 338, 18}} + Marks(1, 5);
  EXPECT_EQ(Detail(ring), expected);
}

TEST_F(EquipmentPanelTest, AnArmourPartShowsThirtyLinesAndIsWornInAnySlot) {
  ItemPtr hands = MakeEquipment(TItem::KindArmour, "hands");
  hands->armourPart = 1;
  hands->baseValue = 40;
  hands->powerLevel = 10;  // power 24, quartered
  // The last of the six values from params[6] on, so it shows in the sixth guard row.
  hands->params[11] = -10;
  items.SetEquipped(TItem::KindArmour, 1, hands);
  // Armour leaves out durability, kind and sockets: 6 heading rows and 24 label and value rows
  // make 30.
  const Rows expected = Rows{{"hands", 'w', 32, 18},      {"現在装備中", 'w', 142, 18}, {"防御力", 'w', 32, 38},
                             {"      6", 'w', 62, 38},   {"装備可能Lv", 'w', 32, 62},  {"      1", 'w', 62, 62}} +
                        Column(StatLabels, 'w', 142) + Zeros(154) + Column(GuardLabels, 'w', 234) +
                        ZerosBut(264, {{6, "    -10%", 'r'}});
  EXPECT_EQ(Detail(hands), expected);
}

TEST_F(EquipmentPanelTest, TheEquipStateFollowsTheWornSlotTheClassAndTheLevel) {
  // The hero is level 5, so required level 5 passes and 6 fails. Mask 0x2 lacks the current
  // class's bit 0x1, while 0x3 has it.
  const struct {
    uint32_t kind;
    uint32_t mask;
    uint32_t required;
    bool worn;
    Row expected;
  } cases[] = {
      {TItem::KindWeapon, 0x2, 1, true, {"現在装備中", 'w', 142, 18}},
      {TItem::KindWeapon, 0x2, 1, false, {"装備不可能", 'r', 142, 18}},
      {TItem::KindRing, 0x3, 5, false, {"装備可能", 'w', 142, 18}},
      {TItem::KindRing, 0x1, 6, false, {"装備不可能", 'r', 142, 18}},
      {TItem::KindArmour, 0x1, 5, false, {"装備可能", 'w', 142, 18}},
  };
  Hero().GetCurrentClass().level = 5;
  for (const auto& c : cases) {
    ItemPtr item = MakeEquipment(c.kind, "x");
    item->classMask = c.mask;
    item->requiredLevel = c.required;
    // The first case's weapon stays worn into the second case, so there too the panel must tell
    // the item itself from another of its kind.
    if (c.worn) items.SetEquipped(c.kind, 0, item);
    EXPECT_EQ(Detail(item)[1], c.expected) << c.kind << " " << c.mask << " " << c.required;
    // Another item worn in the slot is not this one.
    if (!c.worn) {
      items.SetEquipped(c.kind, 0, MakeEquipment(c.kind, "other"));
      EXPECT_EQ(Detail(item)[1], c.expected) << c.kind;
      // Empties the slot so the next case of this kind starts with nothing worn.
      items.SetEquipped(c.kind, 0, ItemPtr());
    }
  }
}

TEST_F(EquipmentPanelTest, PowerIsBlueOnlyWithTheSocketsTotalAtTheLimitAndOnlySingleKindsHaveNames) {
  ItemPtr sword = MakeEquipment(TItem::KindWeapon, "sword");
  // 40 + 10 from the stone reaches the limit of 50: 50 x 0.2625 = 13.125, shown as 13. With 9 the
  // total is 49, which gives 12.86, shown as a white 12.
  sword->baseValue = 40;
  ItemPtr stone = Make(TItem::KindBuildup, "stone");
  stone->baseValue = 10;
  SetLower(*sword, 0, stone);
  EXPECT_EQ(Detail(sword)[4], (Row{"     13", 'b', 62, 38}));
  stone->baseValue = 9;
  EXPECT_EQ(Detail(sword)[4], (Row{"     12", 'w', 62, 38}));
  // Two bits at once, no bit at all, and 512 give an empty name, but the row itself is still
  // drawn.
  const struct {
    uint16_t bits;
    const char* name;
  } kinds[] = {{1, "剣"}, {4, "短"}, {128, "杖"}, {256, "槌"}, {3, ""}, {0, ""}, {512, ""}};
  for (const auto& k : kinds) {
    sword->weaponKind = k.bits;
    EXPECT_EQ(Detail(sword)[8], (Row{k.name, 'w', 92, 86})) << k.bits;
  }
}

TEST_F(EquipmentPanelTest, AfterSynthesisCountsThePartnersStoredValuesUncapped) {
  ItemPtr sword = MakeEquipment(TItem::KindWeapon, "sword");
  sword->params[0] = 90;
  ItemPtr held = Make(TItem::KindBuildup, "held");
  held->params[0] = 20;  // the host's Str stands at its ceiling of 100
  SetLower(*sword, 1, held);
  SetUpper(*sword, 2, Make(TItem::KindSkill, "slash"));
  ItemPtr partner = Make(TItem::KindBuildup, "partner");
  partner->params[0] = 5;
  partner->params[1] = -2;
  partner->params[13] = 7;
  partner->baseValue = 40;  // 10 + 40 = 50: the limit, power 13 in blue
  // Socket 7 is lower socket 2. The host's Str is capped first, 90 + 20 to 100, and the partner's
  // 5 is added after that, giving 105.
  const Rows lower = AfterSynthesis(sword, partner, 7);
  // 11 heading rows, two blocks of 12 and 6 socket rows make 41. Stat values start at row 17,
  // family values at 29 and the sockets themselves at 36.
  ASSERT_EQ(lower.size(), 41u);
  EXPECT_EQ(lower[1], (Row{"合成後の武器のステータス", 'w', 142, 18}));
  EXPECT_EQ(lower[4], (Row{"     13", 'b', 62, 38}));
  EXPECT_EQ(Rows(lower.begin() + 17, lower.begin() + 19),
            (Rows{{"   +105%", 'g', 154, 38}, {"     -2%", 'r', 154, 50}}));
  EXPECT_EQ(lower[29], (Row{"      0%", 'w', 264, 38}));
  EXPECT_EQ(lower[30], (Row{"     +7%", 'g', 264, 50}));
  // A lower socket shows nowhere here; the upper rows keep their items.
  EXPECT_EQ(Rows(lower.begin() + 36, lower.end()), (Marks(1, 2) + Rows{{"slash", 'w', 338, 62}} + Marks(4, 5)));
  // Into upper socket 2: its row shows the partner; past the limit still blue.
  partner->baseValue = 45;
  // 10 + 45 = 55 is cut to 50, so power stays 13. Upper socket 2 is row 36 + 2 = 38, where the
  // partner takes the place of "slash".
  const Rows upper = AfterSynthesis(sword, partner, 2);
  EXPECT_EQ(upper[4], (Row{"     13", 'b', 62, 38}));
  EXPECT_EQ(upper[38], (Row{"partner", 'w', 338, 62}));
  partner->baseValue = 39;
  EXPECT_EQ(AfterSynthesis(sword, partner, 2)[4], (Row{"     12", 'w', 62, 38}));
}

TEST_F(EquipmentPanelTest, ArmourAfterSynthesisHalvesTheBodyAndQuartersTheOthers) {
  ItemPtr partner = Make(TItem::KindBuildup, "partner");
  partner->baseValue = 30;
  // The power of 24 shows as 24 / 2 = 12 for part 0 and as 24 / 4 = 6 for the others. Part 7 gets
  // the same title and quarter as part 2, the legs.
  const struct {
    uint16_t part;
    const char* title;
    const char* power;
  } cases[] = {{0, "合成後の胴のステータス", "     12"},
               {1, "合成後の篭手のステータス", "      6"},
               {2, "合成後の脚のステータス", "      6"},
               {7, "合成後の脚のステータス", "      6"}};
  for (const auto& c : cases) {
    ItemPtr guard = MakeEquipment(TItem::KindArmour, "guard");
    guard->armourPart = c.part;
    guard->powerLevel = 10;  // base 10 + 30 = 40: power 24
    guard->baseLimit = 99;
    const Rows rows = AfterSynthesis(guard, partner, 5);
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows[1], (Row{c.title, 'w', 142, 18}));
    EXPECT_EQ(rows[3], (Row{c.power, 'w', 62, 38})) << c.part;
  }
}

// Adds one refinable sword to the equipment helpers. The result's name, base, durability, kind and
// level differ from the sword's own, so a row tells which of the two it was taken from.
class RefiningPanelTest : public EquipmentPanelTest {
 protected:
  // A weapon holding material 5001 refines into 4801, whose base range
  // (100, 100) makes the refined base value 100.
  void SetUp() override {
    TItemRecord result = NewRecord(4801, "refined");
    result.baseRange[0] = 100;
    result.baseLimit = 100;
    result.durabilityRange[0] = result.durabilityRange[1] = 60;
    result.paramRanges[0][0] = result.paramRanges[0][1] = 10;
    result.weaponKind = 2;
    result.requiredLevel = 3;
    items.FileRecord(result);
    sword = MakeEquipment(TItem::KindWeapon, "sword");
    sword->params[0] = 10;  // refined: 10 x 0.6 + (10 + 10) / 2 = 16
    MakeRefinable(*sword, 4701, 4801);
    // The skill sits on the sword, not on the record, so its row after refining shows that the
    // sockets are carried over.
    SetUpper(*sword, 1, Make(TItem::KindSkill, "slash"));
  }
  Rows View(uint16_t mode) { return Draw(sword, mode); }
  ItemPtr sword;
};

TEST_F(RefiningPanelTest, AfterRefiningShowsTheResultsValuesAndTheOwnUpperSockets) {
  TItemRecord result = *items.GetItemRecord(4801);
  // Power is 100 x 0.2625 = 26 and stays white in this view, although the refined base equals its
  // limit of 100.
  const Rows expected =
      Rows{{"refined", 'w', 32, 18},   {"精錬後のステータス", 'w', 142, 18}, {"攻撃力", 'w', 32, 38},
           {"耐久力", 'w', 32, 50},    {"     26", 'w', 62, 38},             {"     60", 'w', 62, 50},
           {"/     60", 'w', 56, 62},  {"種別", 'w', 32, 86},                {"曲", 'w', 92, 86},
           {"装備可能Lv", 'w', 32, 98}, {"      3", 'w', 62, 98}} +
      Column(StatLabels, 'w', 142) +
      ZerosBut(154, {{1, "    +16%", 'g'}}) +
      Column(FamilyLabels, 'w', 240) + Zeros(264) +
      Rows{{"スキル", 'w', 338, 18}, {"----------------", 'w', 338, 38}, {"slash", 'w', 338, 50}} +
      Marks(3, 5);
  EXPECT_EQ(View(3), expected);
  // b 100 at power level 10: 30.875 + 30 = 60.
  result.powerLevel = 10;
  // The sword is not touched between the two views, so the new power shows that the filed record
  // is read when the panel is drawn.
  items.FileRecord(result);
  EXPECT_EQ(View(3)[4], (Row{"     60", 'w', 62, 38}));
}

TEST_F(RefiningPanelTest, ARingAfterRefiningHasNoKindLineAndItsLevelOnRow86) {
  // The item's kind changes while the filed result is left alone, so the ring layout must follow
  // the item being refined.
  sword->kind = TItem::KindRing;
  const Rows rows = View(3);
  // Two rows fewer than a weapon's 41, the kind label and its name. The element labels thus start
  // at row 21 and the socket title is row 33.
  ASSERT_EQ(rows.size(), 39u);
  EXPECT_EQ(rows[7], (Row{"装備可能Lv", 'w', 32, 86}));
  EXPECT_EQ(rows[21], (Row{"火", 'w', 234, 38}));
  EXPECT_EQ(rows[33], (Row{"魔法", 'w', 338, 18}));
}

}  // namespace
}  // namespace panel_test
