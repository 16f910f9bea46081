// Which panel a kind and a view mode choose, and the percentage text.
#include "Item/ItemPanelLines.h"
#include "panel_fixture.h"

namespace panel_test {
namespace {

// The number carries its sign and is right-aligned in seven characters: 100 becomes three blanks
// and "+100", then the percent sign. Zero gets neither plus nor minus, so it takes six blanks.
TEST(ValueColumnText, SevenCharactersWithThePlusSignThenPercent) {
  EXPECT_EQ(ValueColumnText(0), "      0%");
  EXPECT_EQ(ValueColumnText(100), "   +100%");
  EXPECT_EQ(ValueColumnText(-5), "     -5%");
}

class PanelChoiceTest : public PanelTest {
 protected:
  // A weapon, a ring and an armour part whose materials refine them into
  // items 4801 / 4802 / 4803.
  void SetUp() override {
    // The result records carry their own description, so a view drawn from the refined item can be
    // told from one that shows the host's "own text".
    for (uint32_t id : {4801u, 4802u, 4803u}) {
      TItemRecord result = NewRecord(id, "refined");
      result.description[0] = "result text";
      items.FileRecord(result);
    }
    items.FileRecord(NewRecord(5001, "stone"));
    const uint32_t kinds[] = {TItem::KindWeapon, TItem::KindRing, TItem::KindArmour};
    for (int i = 0; i < 3; ++i) {
      ItemPtr item = MakeEquipment(kinds[i], "host");
      item->description[0] = "own text";
      // Host and result ids run in step: the ring, i = 1, becomes item 4702 and refines into 4802.
      // The id is the one a recipe is filed under, so it must differ from host to host.
      MakeRefinable(*item, 4701 + i, 4801 + i);
      hosts[i] = item;
    }
    partner = Make(TItem::KindBuildup, "partner");
  }
  // The first line's text and the line count of one view.
  std::pair<std::string, size_t> View(const ItemPtr& item, uint16_t mode) {
    const Rows rows = Draw(item, mode);
    // Row 0 is left out. A view that is not empty must have at least three rows, or rows[2] reads
    // past the end.
    return {rows.empty() ? std::string() : rows[1].text + "|" + rows[2].text, rows.size()};
  }
  std::pair<std::string, size_t> Synthesis(const ItemPtr& item, uint16_t mode) {
    // The partner is a reinforcement item, which goes below; socket number 5 stands for the first
    // lower socket, as 0 to 4 are the upper ones.
    const Rows rows = DrawSynthesis(item, mode, partner, 5);
    return {rows.empty() ? std::string() : rows[1].text, rows.size()};
  }
  ItemPtr hosts[3];
  ItemPtr partner;
};

// Modes 0 to 2 show the item itself and modes from 3 up its refining result, where 5, 7 and 9
// alike give the result's description. The armour host has a matching recipe too, yet mode 3 still
// gives its own text: armour has no refining views.
TEST_F(PanelChoiceTest, EquipmentChoosesItsPanelByMode) {
  // Weapon, ring, armour: the second and third line's texts and the count.
  const struct {
    int host;
    uint16_t mode;
    const char* lines;
    size_t count;
  } cases[] = {
      {0, 0, "装備可能|攻撃力", 41},
      {0, 1, "装備中の武器との比較|攻撃力", 21},
      {0, 2, "own text|", 13},
      {0, 3, "精錬後のステータス|攻撃力", 41},
      {0, 4, "装備中の武器との比較|攻撃力", 21},
      {0, 5, "result text|", 6},
      {0, 7, "result text|", 6},
      {1, 0, "装備可能|攻撃力", 39},
      {1, 1, "装備中の指輪との比較|攻撃力", 21},
      {1, 2, "own text|", 13},
      {1, 3, "精錬後のステータス|攻撃力", 39},
      {1, 4, "装備中の指輪との比較|攻撃力", 21},
      {1, 9, "result text|", 6},
      {2, 0, "装備可能|防御力", 30},
      {2, 1, "装備中の胴との比較|防御力", 17},
      {2, 2, "own text|", 6},
      {2, 3, "own text|", 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(View(hosts[c.host], c.mode), std::make_pair(std::string(c.lines), c.count)) << c.host << " " << c.mode;
  }
}

// A kind must match exactly. Zero, 512 and two kinds joined in one value draw no line at all,
// rather than falling back to one of the panels.
TEST_F(PanelChoiceTest, OtherKindsShowOnePanelWhateverTheModeAndUnknownKindsNothing) {
  const struct {
    uint32_t kind;
    size_t lines;
  } cases[] = {{TItem::KindPlain, 5},  {TItem::KindHole, 5},  {TItem::KindImportant, 5}, {TItem::KindBuildup, 43},
               {TItem::KindSkill, 5},  {TItem::KindMagic, 5}, {0, 0},                    {512, 0},
               {TItem::KindWeapon | TItem::KindRing, 0}};
  for (const auto& c : cases) {
    const ItemPtr item = Make(c.kind);
    for (uint16_t mode : {0, 1, 2, 5}) EXPECT_EQ(View(item, mode).second, c.lines) << c.kind << " mode " << mode;
    // Kinds that do have a detail panel still draw nothing here, since the compose preview exists
    // for weapons, rings and armour.
    EXPECT_EQ(Synthesis(item, 0).second, 0u) << c.kind;
  }
}

// Mode 0 gives the stats after composing and mode 1 the comparison with the worn piece. Modes 2
// and 6 both give the host's own description, so a higher mode does not lead to a refining view as
// it does in the detail panel.
TEST_F(PanelChoiceTest, TheComposePreviewChoosesByMode) {
  const struct {
    int host;
    uint16_t mode;
    const char* title;
    size_t count;
  } cases[] = {
      {0, 0, "合成後の武器のステータス", 41},
      {0, 1, "合成後の武器と装備中の武器の比較", 21},
      {0, 2, "own text", 13},
      {1, 0, "合成後の指輪のステータス", 39},
      {1, 1, "合成後の指輪と装備中の指輪の比較", 21},
      {1, 6, "own text", 13},
      {2, 0, "合成後の胴のステータス", 30},
      {2, 1, "合成後の胴と装備中の胴の比較", 17},
      {2, 2, "own text", 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(Synthesis(hosts[c.host], c.mode), std::make_pair(std::string(c.title), c.count)) << c.host << " " << c.mode;
  }
}

TEST_F(PanelChoiceTest, AnItemWithoutARefiningResultShowsNoRefiningView) {
  // MakeRefinable is not called, so the weapon has neither a material in its lower sockets nor a
  // recipe, and modes 3 to 5 have no result to draw.
  const ItemPtr weapon = MakeEquipment(TItem::KindWeapon, "plain");
  for (uint16_t mode : {3, 4, 5}) EXPECT_EQ(View(weapon, mode).second, 0u) << mode;
}

}  // namespace
}  // namespace panel_test
