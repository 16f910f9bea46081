// Comparisons with the worn item: plain, after synthesis and after refining.
#include "panel_fixture.h"

namespace panel_test {
namespace {


// Checks the rows drawn when an item is set against the worn one: as it is, after synthesis and
// after refining. The tests fill the equipped slots, draw through Compare, CompareSynthesis or
// Draw with mode 4, and compare rows of text, colour, x and y in drawing order. With nothing worn
// in the matching slot, the labels and sockets remain and the difference rows are left out. That
// shifts the socket rows, so an index into them holds for one of the two cases only.
class ComparisonPanelTest : public PanelTest {
 protected:
  Rows Compare(const ItemPtr& item) { return Draw(item, 1); }
  Rows CompareSynthesis(const ItemPtr& host, const ItemPtr& partner, uint16_t socket) {
    return DrawSynthesis(host, 1, partner, socket);
  }
};

TEST_F(ComparisonPanelTest, AWeaponShowsOnlyDifferencesAndOnlyAgainstAWornWeapon) {
  ItemPtr shown = MakeEquipment(TItem::KindWeapon, "shown");
  shown->fixed = 1;
  // params[0] lands in the first stat row and params[12] in the first family row. The ring and
  // armour tests below use 6 and 7, the first two of the element group between them.
  shown->params[0] = 5;
  shown->params[12] = -3;
  ItemPtr stone = Make(TItem::KindBuildup, "stone");
  SetLower(*shown, 1, stone);
  const Rows head = Rows{{"shown", 'y', 32, 18}, {"装備中の武器との比較", 'w', 142, 18}, {"攻撃力", 'w', 32, 38}} +
                    Column(StatLabels, 'w', 142) + Column(FamilyLabels, 'w', 234);
  const Rows sockets = Rows{{"強化", 'w', 338, 18}, {"----------------", 'w', 338, 38}, {"stone", 'w', 338, 50}} +
                       Marks(3, 5);
  EXPECT_EQ(Compare(shown), head + sockets);
  ItemPtr worn = MakeEquipment(TItem::KindWeapon, "worn");
  worn->baseValue = 50;  // power 13 against the shown 2
  items.SetEquipped(TItem::KindWeapon, 0, worn);
  // Differences are shown minus worn: power 2 - 13 = -11 in red, Str 5 - 0 = +5% in green. They
  // stand between the labels and the sockets.
  const Rows differences =
      Rows{{"    -11", 'r', 62, 38}} +
      ZerosBut(154, {{1, "     +5%", 'g'}}) +
      ZerosBut(252, {{1, "     -3%", 'r'}});
  EXPECT_EQ(Compare(shown), head + differences + sockets);
  // The worn weapon against itself: every difference a white zero.
  const Rows self = Compare(worn);
  // Three heading rows and two label columns of six come first, so power is row 15 and the six
  // stat differences are rows 16 to 21.
  EXPECT_EQ(self[15], (Row{"      0", 'w', 62, 38}));
  EXPECT_EQ(Rows(self.begin() + 16, self.begin() + 22), Zeros(154));
}

TEST_F(ComparisonPanelTest, RingsCompareElementsAndArmourItsOwnPartWithOneSocketRow) {
  ItemPtr ring = MakeEquipment(TItem::KindRing, "ring");
  ring->params[6] = 4;
  items.SetEquipped(TItem::KindRing, 0, MakeEquipment(TItem::KindRing, "worn"));
  const Rows rows = Compare(ring);
  // 3 heading rows, 12 labels, 1 power and 12 value differences, then a socket title with 5 rows
  // make 34. The first element difference is row 15 + 1 + 6 = 22.
  ASSERT_EQ(rows.size(), 34u);
  EXPECT_EQ(rows[1], (Row{"装備中の指輪との比較", 'w', 142, 18}));
  EXPECT_EQ(rows[2], (Row{"攻撃力", 'w', 32, 38}));
  EXPECT_EQ(Rows(rows.begin() + 9, rows.begin() + 15), Column(RingLabels, 'w', 234));
  EXPECT_EQ(rows[22], (Row{"     +4%", 'g', 252, 38}));

  ItemPtr legs = MakeEquipment(TItem::KindArmour, "legs");
  legs->armourPart = 2;
  legs->params[7] = -2;
  ItemPtr body = MakeEquipment(TItem::KindArmour, "body");
  items.SetEquipped(TItem::KindArmour, 0, body);
  const Rows alone = Compare(legs);
  const Rows legsAlone = Rows{{"legs", 'w', 32, 18}, {"装備中の脚との比較", 'w', 142, 18}, {"防御力", 'w', 32, 38}} +
                       Column(StatLabels, 'w', 142) + Column(GuardLabels, 'w', 234) +
                       Rows{{"強化", 'w', 338, 18}, {"----------------", 'w', 338, 38}};
  EXPECT_EQ(alone, legsAlone)
      << "the worn body is not compared with legs";
  ItemPtr wornLegs = MakeEquipment(TItem::KindArmour, "worn legs");
  wornLegs->armourPart = 2;
  items.SetEquipped(TItem::KindArmour, 2, wornLegs);
  const Rows against = Compare(legs);
  // Armour has one socket row in place of five, so the 34 rows become 30. params[7] is the second
  // guard value, hence row 23.
  ASSERT_EQ(against.size(), 30u);
  EXPECT_EQ(against[23], (Row{"     -2%", 'r', 252, 50}));
  // The title follows the item's own armourPart. This object is still worn in slot 0, not in slot
  // 1, so the title is the one row read here.
  body->armourPart = 1;
  EXPECT_EQ(Compare(body)[1], (Row{"装備中の篭手との比較", 'w', 142, 18}));
}

TEST_F(ComparisonPanelTest, SynthesisComparisonOfTheWornHostShowsThePartnersOwnValues) {
  ItemPtr host = MakeEquipment(TItem::KindWeapon, "host");
  host->params[0] = 90;
  ItemPtr held = Make(TItem::KindBuildup, "held");
  held->params[0] = 20;  // the host's Str at its ceiling
  SetLower(*host, 2, held);
  ItemPtr partner = Make(TItem::KindBuildup, "partner");
  partner->params[0] = 10;
  partner->params[14] = -6;
  partner->baseValue = 100;  // past the limit: base 50, power 13, not blue
  // Nothing worn: labels, header and the partner in its socket row.
  const Rows alone = CompareSynthesis(host, partner, 5);
  ASSERT_EQ(alone.size(), 21u);
  EXPECT_EQ(alone[1], (Row{"合成後の武器と装備中の武器の比較", 'w', 142, 18}));
  EXPECT_EQ(Rows(alone.begin() + 15, alone.end()), (Rows{{"強化", 'w', 338, 18},
                                                          {"partner", 'w', 338, 38},
                                                          {"----------------", 'w', 338, 50},
                                                          {"held", 'w', 338, 62},
                                                          {"----------------", 'w', 338, 74},
                                                          {"----------------", 'w', 338, 86}}));
  items.SetEquipped(TItem::KindWeapon, 0, host);
  // Socket 7 is lower socket 2, where the held item sits. Base 10 + 100 is cut to 50, so power
  // goes from 2 to 13: +11.
  const Rows worn = CompareSynthesis(host, partner, 7);
  ASSERT_EQ(worn.size(), 34u);
  EXPECT_EQ(worn[15], (Row{"    +11", 'g', 62, 38}));
  // The host's Str is already cut from 110 to 100, yet the partner adds its full 10. A difference
  // of two capped totals would give 0.
  EXPECT_EQ(worn[16], (Row{"    +10%", 'g', 154, 38}));
  EXPECT_EQ(worn[24], (Row{"     -6%", 'r', 252, 62}));
  EXPECT_EQ(worn[30], (Row{"----------------", 'w', 338, 50}));
  EXPECT_EQ(worn[31], (Row{"partner", 'w', 338, 62})) << "the partner takes the held item's row";
  // Into an upper socket: counted, but no row shows it.
  const Rows upper = CompareSynthesis(host, partner, 1);
  EXPECT_EQ(upper[16], (Row{"    +10%", 'g', 154, 38}));
  EXPECT_EQ(upper[31], (Row{"held", 'w', 338, 62}));
}

TEST_F(ComparisonPanelTest, ArmourSynthesisComparisonKeepsItsMixedTitleAndOneRow) {
  ItemPtr hands = MakeEquipment(TItem::KindArmour, "hands");
  hands->armourPart = 1;
  ItemPtr partner = Make(TItem::KindBuildup, "partner");
  // Socket 6 is lower socket 1, which has no row on an armour panel, so the mark stays. Socket 5
  // is the one that shows.
  const Rows elsewhere = CompareSynthesis(hands, partner, 6);
  ASSERT_EQ(elsewhere.size(), 17u);
  // The expected title spells the part in two ways, 篭手 and 小手; making them alike would fail the
  // test.
  EXPECT_EQ(elsewhere[1], (Row{"合成後の篭手と装備中の小手の比較", 'w', 142, 18}));
  EXPECT_EQ(elsewhere[2], (Row{"防御力", 'w', 32, 38}));
  EXPECT_EQ(elsewhere[16], (Row{"----------------", 'w', 338, 38}));
  EXPECT_EQ(CompareSynthesis(hands, partner, 5)[16], (Row{"partner", 'w', 338, 38}));
  // Against worn hands of power 24 / 4: the host's 10 + 30 at level 10 is
  // 24, quartered too.
  hands->powerLevel = 10;
  partner->baseValue = 30;
  ItemPtr worn = MakeEquipment(TItem::KindArmour, "worn");
  worn->armourPart = 1;
  worn->baseValue = 20;
  worn->powerLevel = 10;
  items.SetEquipped(TItem::KindArmour, 1, worn);
  // The host's 24 quartered is 6. The worn hands' base 20 gives 12, quartered 3, hence +3.
  EXPECT_EQ(CompareSynthesis(hands, partner, 5)[15], (Row{"     +3", 'g', 62, 38}));
}

TEST_F(ComparisonPanelTest, RefiningComparisonComparesTheRefinedValuesAboveFiveMarks) {
  TItemRecord result = NewRecord(4802, "refined");
  result.baseRange[0] = 100;
  result.baseLimit = 100;
  // The ring's own value is 0, so the refined one is 0 x 0.6 + (8 + 8) / 2 = 8. It shows in the
  // second element row.
  result.paramRanges[7][0] = result.paramRanges[7][1] = 8;
  items.FileRecord(result);
  ItemPtr ring = MakeEquipment(TItem::KindRing, "ring");
  MakeRefinable(*ring, 4702, 4802);
  const Rows head = Rows{{"refined", 'w', 32, 18}, {"装備中の指輪との比較", 'w', 142, 18}, {"攻撃力", 'w', 32, 38}} +
                    Column(StatLabels, 'w', 142) + Column(RingLabels, 'w', 234);
  const Rows tail = Rows{{"強化", 'w', 338, 18}} + Marks(1, 5);
  EXPECT_EQ(Draw(ring, 4), head + tail);
  items.SetEquipped(TItem::KindRing, 0, MakeEquipment(TItem::KindRing, "worn"));  // power 2
  // Refined base 100 gives power 100 x 21 x 0.0125 = 26, and less the worn 2 that is +24.
  const Rows differences =
      Rows{{"    +24", 'g', 62, 38}} + Zeros(154) +
      ZerosBut(252, {{2, "     +8%", 'g'}});
  EXPECT_EQ(Draw(ring, 4), head + differences + tail);
}

}  // namespace
}  // namespace panel_test
