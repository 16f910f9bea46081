// The panels of items that are not equipment.
#include "panel_fixture.h"

namespace panel_test {
namespace {

// Checks the panels of plain, key and socket items, reinforcement items, skills and magic. Panel
// draws in mode 1, which compares equipment with the worn item, but the rows expected here hold
// the item's own name, text and values and no comparison title.
class OtherPanelTest : public PanelTest {
 protected:
  Rows Panel(const ItemPtr& item) { return Draw(item, 1); }
};

TEST_F(OtherPanelTest, PlainKeyAndSocketItemsShowNameAndFourTextLinesEvenEmpty) {
  for (uint32_t kind : {TItem::KindPlain, TItem::KindImportant, TItem::KindHole}) {
    ItemPtr item = Make(kind, "herb");
    item->fixed = 1;  // never yellow here
    item->description[0] = "heals";
    item->description[2] = "a little";
    // An empty description still draws its row, so the later texts keep their places, 16 apart.
    EXPECT_EQ(Panel(item), (Rows{{"herb", 'w', 32, 18},
                                 {"heals", 'w', 32, 43},
                                 {"", 'w', 32, 59},
                                 {"a little", 'w', 32, 75},
                                 {"", 'w', 32, 91}}))
        << kind;
  }
}

TEST_F(OtherPanelTest, AReinforcementItemShowsItsOwnRawValues) {
  ItemPtr stone = Make(TItem::KindBuildup, "stone");
  stone->baseValue = -4;
  stone->params[0] = 150;  // no ceiling here
  stone->params[1] = -10;
  stone->params[6] = 3;
  stone->params[17] = -1;
  // Its own socket items do not count.
  ItemPtr held = Make(TItem::KindBuildup, "held");
  // Were this counted, the first stat would read +155%.
  held->params[0] = 5;
  SetLower(*stone, 0, held);
  // The three pairs of columns take params 0 to 5, 6 to 11 and 12 to 17, so params[17] is the
  // sixth family row.
  const Rows expected =
      Rows{{"stone", 'w', 32, 18}, {"", 'w', 32, 43},  {"", 'w', 32, 59},
           {"", 'w', 32, 75},      {"", 'w', 32, 91},  {"基本値", 'w', 252, 18},
           {"     -4", 'w', 288, 18}} +
      Column(StatLabels, 'w', 252) +
      ZerosBut(258, {{1, "   +150%", 'g'}, {2, "    -10%", 'r'}}) +
      Column(RingLabels, 'w', 319) +
      ZerosBut(325, {{1, "     +3%", 'g'}}) +
      Column(FamilyLabels, 'w', 386) +
      ZerosBut(392, {{6, "     -1%", 'r'}});
  EXPECT_EQ(Panel(stone), expected);
}

TEST_F(OtherPanelTest, SkillsAndMagicTellWhereTheyCanBeSet) {
  // The level shown is socketLevel + 1, so 2 gives Lv3. Bits 5 are 1 and 4, 剣 and 短. Magic names
  // no weapon kinds and starts its line with the first description text instead. Bit 256 is
  // written 鎚 here but 槌 on the detail panel.
  const struct {
    uint32_t kind;
    uint16_t bits;
    uint16_t level;
    const char* first;
    const char* infusion;
  } cases[] = {
      {TItem::KindSkill, 5, 2, "unused", "武器の種類が 剣 短 のLv3以上に吹き込むことが出来る。"},
      {TItem::KindSkill, 0, 0, "unused", "武器の種類が のLv1以上に吹き込むことが出来る。"},
      {TItem::KindSkill, 0x1FF, 4, "unused",
       "武器の種類が 剣 曲 短 細 刀 斧 棍 杖 鎚 のLv5以上に吹き込むことが出来る。"},
      {TItem::KindMagic, 5, 1, "Fire", "Fireの魔法、指輪のLv2以上に吹き込むことが出来る。"},
      {TItem::KindMagic, 0, 0, "", "の魔法、指輪のLv1以上に吹き込むことが出来る。"},
  };
  for (const auto& c : cases) {
    ItemPtr item = Make(c.kind, "spell");
    item->weaponKind = c.bits;
    item->socketLevel = c.level;
    item->description[0] = c.first;
    item->description[1] = "two";
    item->description[3] = "four";
    // The infusion line is drawn last but stands at y 43, the place of the first description line,
    // which a skill does not show.
    EXPECT_EQ(Panel(item), (Rows{{"spell", 'w', 32, 18},
                                 {"two", 'w', 32, 59},
                                 {"", 'w', 32, 75},
                                 {"four", 'w', 32, 91},
                                 {c.infusion, 'w', 32, 43}}))
        << c.infusion;
  }
}

}  // namespace
}  // namespace panel_test
