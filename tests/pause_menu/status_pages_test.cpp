// The status pages as their builders make them from the hero's values: the
// basic page's lines and stat bars, the weapon, ring and armour pages with
// their sockets and empty slots, the passive pages, and a rebuild.
#include <array>

#include "Common/vornString.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "status_fixture.h"

namespace pause_test {
namespace {

using vornSDK::Common::MakeString;
using ItemPtr = TItemManager::ItemPtr;

constexpr const char* Dashes = "----------------";

THeroStatus& Hero() { return *GetStatusManager()->GetHeroStatus(); }

// Totals set through the class's bonuses, nothing worn.
void SetTotals(const std::array<int16_t, 6>& totals) {
  // Worn items could add to the totals, so they come off first. Each bonus then makes up the gap
  // to the wanted total: 100 over a base of 12 needs 88.
  GetItemManager()->UnequipAll();
  for (uint16_t i = 0; i < 6; ++i) {
    Hero().GetCurrentClass().classSkillBonus[i] = static_cast<int16_t>(totals[i] - Hero().GetBaseStat(i));
  }
}

// Nothing worn but a new item of the id in the slot.
ItemPtr WearOnly(uint32_t kind, uint32_t part, uint32_t id) {
  // The item is put in the bag before it is equipped, and handed back so that a test can compare
  // its name with the page.
  TItemManager& items = *GetItemManager();
  items.UnequipAll();
  const ItemPtr item = items.CreateItem(id);
  items.PutInBag(item);
  items.SetEquipped(kind, part, item);
  return item;
}

const TMenuWindow& WindowAt(const std::string& list, size_t index) {
  // The list is walked from its start, so index must be below its size. The reference points into
  // the interface manager's list: take a new one after a page is rebuilt.
  return *std::next(GetInterfaceManager()->GetWindowList(list)->begin(), static_cast<long>(index));
}

void ExpectText(const Row& row, const std::string& text, float x, float y) {
  EXPECT_EQ(row.text, text) << "at " << x << ", " << y;
  EXPECT_EQ(row.x, x) << row.text;
  EXPECT_EQ(row.y, y) << row.text;
}

TEST_F(StatusTest, BasicPageShowsTheHerosFiguresAndBarsAgainstTheLargestTotal) {
  // This menu is not handed to the event manager. Its page methods are called directly, so no
  // state runs and the lines keep the alpha of 0 they are made with, as the end of the test
  // checks.
  TPauseMenu builder(0);
  THeroStatus& hero = Hero();
  TClassRecord& record = hero.GetCurrentClass();
  record.level = 7;
  record.experience = 4321;
  hero.SetMoney(1234);
  hero.SetMaxHp(300);
  hero.SetHp(250);
  const int16_t intBase = hero.GetBaseStat(2);
  const int16_t conBase = hero.GetBaseStat(3);
  // These bounds keep the cases below meaningful: INT must stay positive at three under its base,
  // and CON at its base must stay under the 100 of STR, which sets the scale of the bars.
  ASSERT_GT(intBase, 3);
  ASSERT_LT(conBase, 100);
  // One total for each kind of row: the largest, a half, one below its base, one equal to it, a
  // negative one and a quarter.
  SetTotals({100, 50, static_cast<int16_t>(intBase - 3), conBase, -5, 25});
  builder.MakeStatusBasicPage();

  const std::vector<Row> texts = Texts("status_0");
  // Ten lines of figures, then a label, a base value and a difference for each of the six stats.
  ASSERT_EQ(texts.size(), 10u + 6 * 3);
  ExpectText(texts[0], "Lv 7", 220, 138);
  ExpectText(texts[1], "所持金　  1234ベル", 310, 138);
  ExpectText(texts[2], "現在のHP / 最大HP", 220, 154);
  ExpectText(texts[3], " 250 /  300", 352, 154);
  ExpectText(texts[4], MakeString("物理攻撃力  %4d", hero.GetPhysicalAttack()), 220, 170);
  ExpectText(texts[5], MakeString("物理防御力  %4d", hero.GetPhysicalDefense()), 322, 170);
  ExpectText(texts[6], MakeString("魔法攻撃力  %4d", hero.GetMagicAttack()), 220, 186);
  ExpectText(texts[7], MakeString("魔法防御力  %4d", hero.GetMagicDefense()), 322, 186);
  ExpectText(texts[8], "EXP / Next", 220, 202);
  ExpectText(texts[9], MakeString("  4321 / %6u", hero.GetNextExp()), 328, 202);

  struct StatRow {
    const char* label;
    float blueWidth;
    std::string difference;
  };
  // The blue width is 96 * total / largest total: 50 of 100 gives 48 and 25 gives 24, while the
  // negative VIT stays at 0. The difference is the total less the base, with its sign shown even
  // for zero.
  const StatRow rows[] = {
      {"STR", 96.0f, MakeString("%+4d", 100 - hero.GetBaseStat(0))},
      {"DEX", 48.0f, MakeString("%+4d", 50 - hero.GetBaseStat(1))},
      {"INT", 96.0f * static_cast<float>(intBase - 3) / 100.0f, "  -3"},
      {"CON", 96.0f * static_cast<float>(conBase) / 100.0f, "  +0"},
      {"VIT", 0.0f, MakeString("%+4d", -5 - hero.GetBaseStat(4))},
      {"MEN", 24.0f, MakeString("%+4d", 25 - hero.GetBaseStat(5))},
  };
  // The page frame comes first, then a green, a blue and a graphbar window for each stat. CON,
  // with i = 3, has windows 10 to 12 and texts 19 to 21.
  ASSERT_EQ(GetInterfaceManager()->GetWindowList("status_0")->size(), 1u + 6 * 3);
  const TMenuWindow& frame = WindowAt("status_0", 0);
  EXPECT_TRUE(Shows(frame, "256x256"));
  EXPECT_EQ(frame.x, 192.0f);
  EXPECT_EQ(frame.y, 112.0f);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].label);
    const float y = 234.0f + 16.0f * static_cast<float>(i);
    ExpectText(texts[10 + 3 * i], rows[i].label, 220, y);
    ExpectText(texts[11 + 3 * i], MakeString("%4d", hero.GetBaseStat(static_cast<uint16_t>(i))), 352, y);
    ExpectText(texts[12 + 3 * i], rows[i].difference, 388, y);
    const TMenuWindow& green = WindowAt("status_0", 1 + 3 * i);
    const TMenuWindow& blue = WindowAt("status_0", 2 + 3 * i);
    const TMenuWindow& bar = WindowAt("status_0", 3 + 3 * i);
    EXPECT_TRUE(Shows(green, "green") && Shows(blue, "blue") && Shows(bar, "graphbar"));
    EXPECT_EQ(green.width, 96.0f);
    EXPECT_FLOAT_EQ(blue.width, rows[i].blueWidth);
    EXPECT_EQ(blue.height, 8.0f);
    EXPECT_EQ(bar.width, 0.0f);
    EXPECT_EQ(bar.height, 0.0f);
    EXPECT_EQ(blue.x, 249.0f);
    EXPECT_EQ(blue.y, y + 2.0f);
  }
  for (const TMenuText& text : *GetInterfaceManager()->GetTextList("status_0")) {
    EXPECT_EQ(text.alpha, 0.0f);
    EXPECT_EQ(text.width, 0.0f);
    EXPECT_EQ(text.height, 32.0f);
  }
  for (const TMenuWindow& window : *GetInterfaceManager()->GetWindowList("status_0")) EXPECT_EQ(window.alpha, 0.0f);
}

TEST_F(StatusTest, BarsStayEmptyWithoutAPositiveLargestTotal) {
  TPauseMenu builder(0);
  // All zeros would divide by zero. All negatives would turn into positive widths: -4 against a
  // largest of -1 would give 4 * 96 = 384. Both must leave the bars at 0.
  for (const std::array<int16_t, 6>& totals : {std::array<int16_t, 6>{0, 0, 0, 0, 0, 0},
                                                std::array<int16_t, 6>{-1, -4, -2, -3, -5, -6}}) {
    SetTotals(totals);
    builder.MakeStatusBasicPage();
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(WindowAt("status_0", 2 + 3 * i).width, 0.0f) << totals[0];
  }
}

TEST_F(StatusTest, WeaponPageNamesTheFilledSocketsAndShowsTheFamilyBonuses) {
  TPauseMenu builder(0);
  TItemManager& items = *GetItemManager();
  items.UnequipAll();
  const int16_t bonuses[6] = {7, -12, 0, 100, 3, -1};
  // The six family bonuses stand at 12 to 17 in the class's bonus array, the same numbering
  // GetFamilyBonus takes.
  for (int k = 0; k < 6; ++k) Hero().GetCurrentClass().classSkillBonus[12 + k] = bonuses[k];
  const char* families[] = {"獣人系", "魔獣系", "物質系", "死霊系", "魔人系", "竜系"};
  // The format is %+3d%%, three columns with the sign: 7 is padded to +7 with a space before it,
  // and 100 takes four columns instead of being cut.
  const std::string values[] = {" +7%", "-12%", " +0%", "+100%", " +3%", " -1%"};

  builder.MakeStatusWeaponPage();
  std::vector<Row> texts = Texts("status_1");
  // The labels come first: the heading, six families and five socket levels at 0 to 11. The values
  // follow in the same order at 12 to 23: the name, six bonuses and five sockets.
  ASSERT_EQ(texts.size(), 24u);
  ExpectText(texts[0], "武器", 244, 139);
  for (int k = 0; k < 6; ++k) {
    ExpectText(texts[1 + k], families[k], 244, 161.0f + 16 * k);
    ExpectText(texts[13 + k], values[k], 286, 161.0f + 16 * k);
  }
  for (int k = 0; k < 5; ++k) {
    ExpectText(texts[7 + k], MakeString(" LV%d", k + 1), 244, 263.0f + 16 * k);
    ExpectText(texts[19 + k], Dashes, 280, 263.0f + 16 * k);
  }
  // With no weapon worn the name line is still made, only empty, so the indexes after it do not
  // shift.
  ExpectText(texts[12], "", 280, 139);

  const ItemPtr weapon = items.CreateItem(3200);
  const ItemPtr first = items.CreateItem(6101);
  const ItemPtr third = items.CreateItem(6101);
  // A made weapon may come with socket items of its own.
  for (int k = 0; k < TItem::SocketCount; ++k) {
    weapon->sockets[k] = 0;
    weapon->socketSerials[k] = 0;
  }
  // A filled socket takes two entries, the mark in sockets and the serial of its item in
  // socketSerials. Sockets 0 and 2 are filled, so LV1 and LV3 show names and the other three show
  // dashes.
  weapon->sockets[0] = weapon->sockets[2] = 1;
  weapon->socketSerials[0] = first->serial;
  weapon->socketSerials[2] = third->serial;
  items.PutInBag(weapon);
  items.SetEquipped(TItem::KindWeapon, 0, weapon);
  builder.MakeStatusWeaponPage();
  texts = Texts("status_1");
  // The page is built a second time under the same list name; lines added to the old ones would
  // make 48.
  ASSERT_EQ(texts.size(), 24u) << "one set after a rebuild";
  EXPECT_EQ(GetInterfaceManager()->GetWindowList("status_1")->size(), 1u);
  EXPECT_EQ(texts[12].text, weapon->name);
  const std::string sockets[] = {first->name, Dashes, third->name, Dashes, Dashes};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(texts[19 + k].text, sockets[k]) << " LV" << k + 1;
  // The worn weapon may change the bonus, so the expected figure is read from the hero and not
  // taken from the 7 set above.
  EXPECT_EQ(texts[13].text, MakeString("%+3d%%", Hero().GetFamilyBonus(12)));
}

TEST_F(StatusTest, RingPageShowsTheRingsElementAttackAtItsOwnColumn) {
  TPauseMenu builder(0);
  const ItemPtr ring = WearOnly(TItem::KindRing, 0, 4103);
  builder.MakeStatusRingPage();
  const std::vector<Row> texts = Texts("status_2");
  ASSERT_EQ(texts.size(), 24u);
  ExpectText(texts[0], "指輪", 244, 139);
  const char* elements[] = {"火攻", "水攻", "風攻", "土攻", "光攻", "闇攻"};
  for (int k = 0; k < 6; ++k) {
    ExpectText(texts[1 + k], elements[k], 244, 161.0f + 16 * k);
    // The element values stand at x 280, where the weapon page has its family bonuses at 286. The
    // elements are numbered from 6 in GetElementAttack.
    ExpectText(texts[13 + k], MakeString("%+3d%%", Hero().GetElementAttack(static_cast<uint16_t>(6 + k))), 280,
               161.0f + 16 * k);
  }
  ExpectText(texts[12], ring->name, 280, 139);
}

TEST_F(StatusTest, ArmourPageLeavesTheEmptyPartsBlank) {
  TPauseMenu builder(0);
  const ItemPtr body = WearOnly(TItem::KindArmour, 0, 15050);
  builder.MakeStatusArmorPage();
  const std::vector<Row> texts = Texts("status_3");
  // Three part labels, six element labels, one name and six values. Unlike the weapon page, an
  // empty part adds no line, so the single name is at 9 and the values begin at 10; each further
  // worn part would move them on by one.
  ASSERT_EQ(texts.size(), 3u + 6 + 1 + 6);
  const char* parts[] = {"　胴", "　手", "　脚"};
  for (int k = 0; k < 3; ++k) ExpectText(texts[k], parts[k], 244, 139.0f + 16 * k);
  const char* elements[] = {"火防", "水防", "風防", "土防", "光防", "闇防"};
  for (int k = 0; k < 6; ++k) {
    ExpectText(texts[3 + k], elements[k], 244, 193.0f + 16 * k);
    ExpectText(texts[10 + k], MakeString("%+3d%%", Hero().GetElementDefense(static_cast<uint16_t>(6 + k))), 280,
               193.0f + 16 * k);
  }
  ExpectText(texts[9], body->name, 280, 139);
}

// How many passives are in force, the page asked for, counted from 1, and how many names that page
// must list.
struct PassiveCase {
  size_t inForce;
  uint16_t page;
  size_t names;
};

class PassivePages : public StatusTest, public ::testing::WithParamInterface<PassiveCase> {};

TEST_P(PassivePages, ListTwelveAPageInIdOrder) {
  const PassiveCase c = GetParam();
  // This must come before the menu is made, since the menu takes the passives in force at that
  // moment.
  SetPassiveCount(c.inForce);
  TPauseMenu builder(0);
  builder.MakeStatusPassivePage(c.page);
  // Pages 0 to 3 are the basic, weapon, ring and armour pages, so passive page 1 goes to status_4.
  const std::string list = MakeString("status_%d", c.page + 3);
  const std::vector<Row> texts = Texts(list);
  ASSERT_EQ(texts.size(), 1 + c.names);
  ExpectText(texts[0], MakeString("ﾊﾟｯｼﾌﾞﾘｽﾄ%d", c.page), 232, 139);
  for (size_t i = 0; i < c.names; ++i) {
    // Passives 1 to inForce are set without gaps, so the id follows from the place: page 3 with i
    // = 9 gives 2 * 12 + 9 + 1 = 34.
    const uint32_t id = static_cast<uint32_t>((c.page - 1) * 12 + i + 1);
    ExpectText(texts[1 + i], Hero().GetPassiveRecord(id).name, 244, 161.0f + 16 * i);
  }
  EXPECT_EQ(GetInterfaceManager()->GetWindowList(list)->size(), 1u);
}

// The edges of a page: 12 fill page 1 and leave page 2 with its heading alone, the 13th opens page
// 2, and 34 leave 34 - 24 = 10 for page 3.
INSTANTIATE_TEST_SUITE_P(Counts, PassivePages,
                         ::testing::Values(PassiveCase{12, 1, 12}, PassiveCase{12, 2, 0}, PassiveCase{13, 2, 1},
                                           PassiveCase{34, 3, 10}));

}  // namespace
}  // namespace pause_test
