// The description view: text, obtained classes by tag, refining recipes.
#include "panel_fixture.h"

namespace panel_test {
namespace {

// Checks the text panel of an item: its description, the classes that may wear it and what it can
// be refined into. SetUp files the records that give recipe results and materials their names. A
// test then adds recipes or obtains classes and reads the rows through Describe, or through
// Classes for the class part alone. Obtained classes and recipes add up within a test, so the
// order of the steps decides what a later panel shows.
class DescriptionPanelTest : public PanelTest {
 protected:
  void SetUp() override {
    for (const auto& [id, name] : std::vector<std::pair<uint32_t, const char*>>{
             {4801, "first result"}, {4802, "second result"}, {4803, "third result"},
             {5001, "ore"}, {5002, "gem"}, {5003, "scale"}}) {
      items.FileRecord(NewRecord(id, name));
    }
  }
  Rows Describe(const ItemPtr& item, uint16_t mode = 2) { return Draw(item, mode); }
  // The lines from "装備可能クラス" on.
  Rows Classes(uint32_t mask) {
    ItemPtr item = MakeEquipment(TItem::KindArmour, "guard");
    item->classMask = mask;
    // The heading and three description lines take rows 0 to 3 even when the text is empty, so the
    // class part starts at row 4.
    const Rows rows = Describe(item);
    return Rows(rows.begin() + 4, rows.end());
  }
};

TEST_F(DescriptionPanelTest, AWeaponWithTwoRecipesShowsTheSecondOnTheRightFirst) {
  ItemPtr sword = MakeEquipment(TItem::KindWeapon, "sword");
  sword->itemId = 4100;
  sword->classMask = 0x1 | 0x2 | 0x80;  // SOL WAR THF; WAR not obtained
  Obtain(0x80);
  for (int k = 0; k < 4; ++k) sword->description[k] = "line " + std::to_string(k + 1);
  items.AddRecipe({4100, 4801, 10, {5001, 5002, 5003}});
  items.AddRecipe({4100, 4802, 20, {5003}});
  // Rows are compared in drawing order, so the recipe added second, on the right, comes before the
  // left one. A recipe has five material rows, and marks fill those it does not use.
  const Rows expected = {{"説明", 'w', 32, 18},
                         {"line 1", 'w', 44, 34},
                         {"line 2", 'w', 44, 46},
                         {"line 3", 'w', 44, 58},
                         {"装備可能クラス", 'w', 362, 18},
                         {"SOL THF ", 'w', 362, 38},
                         {"second result", 'w', 252, 18},
                         {"    への精錬材料", 'w', 252, 30},
                         {"scale", 'w', 252, 50},
                         {"----------------", 'w', 252, 62},
                         {"----------------", 'w', 252, 74},
                         {"----------------", 'w', 252, 86},
                         {"----------------", 'w', 252, 98},
                         {"first result", 'w', 142, 18},
                         {"    への精錬材料", 'w', 142, 30},
                         {"ore", 'w', 142, 50},
                         {"gem", 'w', 142, 62},
                         {"scale", 'w', 142, 74},
                         {"----------------", 'w', 142, 86},
                         {"----------------", 'w', 142, 98}};
  EXPECT_EQ(Describe(sword), expected);
  // A third recipe is never shown; one recipe stands at 252.
  items.AddRecipe({4100, 4803, 30, {5001}});
  EXPECT_EQ(Describe(sword), expected);
  ItemPtr ring = MakeEquipment(TItem::KindRing, "ring");
  ring->itemId = 4103;
  items.AddRecipe({4103, 4801, 10, {5002}});
  const Rows one = Describe(ring);
  // 4 text rows, 2 class rows and 7 rows for the one recipe.
  ASSERT_EQ(one.size(), 13u);
  EXPECT_EQ(one[6], (Row{"first result", 'w', 252, 18}));
  EXPECT_EQ(one[8], (Row{"gem", 'w', 252, 50}));
}

TEST_F(DescriptionPanelTest, ClassTagsGoFourToALineInTableOrder) {
  EXPECT_EQ(Classes(0), (Rows{{"装備可能クラス", 'w', 362, 18}, {"???", 'w', 362, 38}}));
  EXPECT_EQ(Classes(0x2), (Rows{{"装備可能クラス", 'w', 362, 18}, {"???", 'w', 362, 38}})) << "not obtained";
  for (uint32_t bit : {0x2u, 0x4u, 0x8u, 0x10u}) Obtain(bit);
  EXPECT_EQ(Classes(0x1F), (Rows{{"装備可能クラス", 'w', 362, 18},
                                 {"SOL WAR SCR BSK ", 'w', 362, 38},
                                 {"HLD ", 'w', 362, 50}}));
  // Tags close up: without SOL the next four fill the first line, and a full line is not followed
  // by an empty one.
  EXPECT_EQ(Classes(0x1E), (Rows{{"装備可能クラス", 'w', 362, 18}, {"WAR SCR BSK HLD ", 'w', 362, 38}}));
  for (uint32_t i = 0; i < 20; ++i) Obtain(1u << i);
  EXPECT_EQ(Classes(0xFFFFFFFF), (Rows{{"装備可能クラス", 'w', 362, 18},
                                       {"SOL WAR SCR BSK ", 'w', 362, 38},
                                       {"HLD GNL PDN THF ", 'w', 362, 50},
                                       {"WZD DRD SNT SMR ", 'w', 362, 62},
                                       {"SMN LOD SUM SGE ", 'w', 362, 74},
                                       {"GBR EPR DGN NCR ", 'w', 362, 86}}));
  // Bit 0x100000 lies past the twenty classes and adds no tag.
  EXPECT_EQ(Classes(0x80000 | 0x100000), (Rows{{"装備可能クラス", 'w', 362, 18}, {"NCR ", 'w', 362, 38}}));
}

TEST_F(DescriptionPanelTest, ArmourShowsNoRecipeAndTheResultPanelDescribesTheResult) {
  ItemPtr guard = MakeEquipment(TItem::KindArmour, "guard");
  guard->itemId = 15050;
  items.AddRecipe({15050, 4801, 10, {5001}});
  // 4 text rows and 2 class rows: the recipe added for this id puts nothing on an armour panel.
  EXPECT_EQ(Describe(guard).size(), 6u);

  // A copy of the record. The changes reach the panel once FileRecord stores it again under the
  // same id.
  TItemRecord result = *items.GetItemRecord(4801);
  result.description[0] = "refined text";
  result.classMask = 0x4;
  items.FileRecord(result);
  Obtain(0x4);
  items.AddRecipe({4801, 4802, 10, {5003}});
  ItemPtr sword = MakeEquipment(TItem::KindWeapon, "sword");
  // The sword refines into 4801, and mode 5 describes that result, so the text and the class tag
  // come from the record and not from the sword.
  MakeRefinable(*sword, 4100, 4801);
  const Rows rows = Describe(sword, 5);
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows[1], (Row{"refined text", 'w', 44, 34}));
  EXPECT_EQ(rows[5], (Row{"SCR ", 'w', 362, 38}));
  EXPECT_EQ(rows[6], (Row{"second result", 'w', 252, 18})) << "the result's own recipe";
}

}  // namespace
}  // namespace panel_test
