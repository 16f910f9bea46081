// The action menu's entries, and equipping from it.
#include "Char/composite/THeroBattleMethod.h"
#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "HitEffect/THitEffect.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "item_menu_fixture.h"

namespace menu_test {
namespace {

// One row of the table: what is in the bag and in which category, the conditions set before the
// menu opens, and the expected entries from top to bottom as text and y.
struct EntryCase {
  const char* name;
  uint32_t itemId;
  size_t category;
  uint8_t returnPermission;
  bool extraClass;
  bool worn;
  std::vector<std::pair<std::string, float>> entries;
};

// Entries are stacked upwards from the bottom row at y 448 in steps of 32, so a lone entry stands
// at 448 and three start at 384. Item 999 can be used with the return permission and outside the
// extra class; id 5 is also barred there but 105 is not. Worn equipment offers its details alone,
// so it cannot be discarded from here.
TEST_F(ItemMenuTest, TheEntriesFollowTheKindTheIdTheWearAndTheTwoConditions) {
  const EntryCase cases[] = {
      {"999 permitted", 999, 0, 1, false, false, {{"使う", 416}, {"捨てる", 448}}},
      {"999 forbidden", 999, 0, 0, false, false, {{"捨てる", 448}}},
      {"999 on the extra class", 999, 0, 1, true, false, {{"捨てる", 448}}},
      {"id 5 on the extra class", 5, 0, 1, true, false, {{"捨てる", 448}}},
      {"id 105 on the extra class", 105, 0, 1, true, false, {{"使う", 416}, {"捨てる", 448}}},
      {"worn weapon", 3200, 1, 1, false, true, {{"詳細", 448}}},
      {"unworn ring", 4103, 2, 1, false, false, {{"装備", 384}, {"捨てる", 416}, {"詳細", 448}}},
      {"reinforcement item", 5001, 0, 1, false, false, {{"捨てる", 448}}},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The interface manager outlives the round, and rows left by the previous menu would be
    // counted with the new ones.
    GetInterfaceManager()->ClearLists();
    THeroStatus& status = *GetStatusManager()->GetHeroStatus();
    // The status is shared by the rounds too, and some of them enter the extra class, so each
    // begins by choosing the class anew.
    status.ChangeClass(0x1);
    const uint32_t serial = Bag({c.itemId})[0];
    // The wear and the flags below must be set before OpenActions, because the entries are put
    // together when the action menu opens.
    if (c.worn) GetItemManager()->SetEquipped(Item(serial).kind, 0, GetItemManager()->GetItem(serial));
    if (c.extraClass) status.EnterExtraClass();
    ReturnItemFlag = c.returnPermission;
    OpenActions(c.category, 0);
    EXPECT_EQ(Menu().GetState(), &TMainMenu::ItemActionLoop);
    const std::vector<Row> entries = Texts("itemuse");
    ASSERT_EQ(entries.size(), c.entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].text, c.entries[i].first) << i;
      EXPECT_EQ(entries[i].y, c.entries[i].second) << i;
      EXPECT_EQ(entries[i].x, 0.0f) << i;
    }
    // The selected row moves up to make room: one entry puts it at 480 - 32 * 2 = 416, three
    // entries at 480 - 32 * 4 = 352.
    const float lifted = 480.0f - 32.0f * static_cast<float>(c.entries.size() + 1);
    EXPECT_EQ(Windows("itemtag")[0].y, lifted) << "the row stands above the entries";
  }
  ReturnItemFlag = 1;
}

// The first ring is worn at the start. The third is refused with sound 25, which leaves the action
// menu open and the old ring on; the second is accepted with sound 5 and replaces the first in the
// same slot.
TEST_F(ItemMenuTest, ARingTheClassMayNotWearIsRefusedAndAWearableOneGlidesHomeWorn) {
  const std::vector<uint32_t> rings = Bag({4103, 4104, 4105});
  TItemManager& items = *GetItemManager();
  items.SetEquipped(TItem::KindRing, 0, items.GetItem(rings[0]));
  // Raising the required level is what makes this ring unwearable for the hero of the fixture.
  Item(rings[2]).requiredLevel = 2;
  OpenActions(2, 2);
  TakeRequestedSe();
  Press(Confirm);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{25});
  EXPECT_EQ(Menu().GetState(), &TMainMenu::ItemActionLoop);
  EXPECT_EQ(items.GetEquipped(TItem::KindRing, 0)->serial, rings[0]);
  // Cancel goes back to the list with the third row still selected, so one Up reaches the second
  // ring. The first Confirm opens its actions and the next takes the top entry, which is to equip.
  Press(Cancel);
  Press(Up);
  Press(Confirm);
  TakeRequestedSe();
  Press(Confirm);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{5});
  Settle();
  EXPECT_EQ(Menu().GetState(), &TMainMenu::ItemListLoop);
  EXPECT_EQ(items.GetEquipped(TItem::KindRing, 0)->serial, rings[1]);
  EXPECT_EQ(Menu().cursor, 1);
  const TWindowList& tags = *GetInterfaceManager()->GetWindowList("itemtag");
  const TWindowList& icons = *GetInterfaceManager()->GetWindowList("itemlist");
  // The loop below steps the iterators three times without looking for the end, so the count must
  // be right before it starts.
  ASSERT_EQ(tags.size(), 3u);
  auto tag = tags.begin();
  auto icon = icons.begin();
  for (size_t k = 0; k < 3; ++k, ++tag, ++icon) {
    // Three rows fill the bottom of the screen at 384, 416 and 448. The selected middle one is
    // fully lit, and its icon has changed to the worn mark.
    EXPECT_EQ(tag->y, 480.0f - 32.0f * (3 - k)) << k;
    EXPECT_FLOAT_EQ(tag->alpha, k == 1 ? 1.0f : 0.5f) << k;
    EXPECT_TRUE(Shows(*icon, k == 1 ? "equ" : "ring")) << k;
  }
}

// The class skill of a weapon-bound class in a dungeon: its lasting
// objects, countdown and bonuses end with a newly worn weapon only.
TEST_F(ItemMenuTest, EquippingAWeaponInADungeonEndsAWeaponBoundClassSkill) {
  struct Case {
    const char* name;
    bool dungeon;
    uint32_t itemId;
    size_t category;
    bool ends;
  };
  // The second and third cases each change one condition of the first, the kind of item or the
  // place, and the skill must then survive.
  for (const Case& c : {Case{"weapon, dungeon", true, 3000, 1, true}, Case{"ring, dungeon", true, 4104, 2, false},
                        Case{"weapon, town", false, 3000, 1, false}}) {
    SCOPED_TRACE(c.name);
    GetInterfaceManager()->ClearLists();
    if (c.dungeon) {
      InDungeon();
    } else {
      // The hero is not replaced here: the town round runs last and keeps the dungeon hero of the
      // round before, so the field kind is what sets it apart.
      FieldKind = 1;
    }
    THeroStatus& status = *GetStatusManager()->GetHeroStatus();
    status.ChangeClass(0x40000);
    const uint32_t serial = Bag({c.itemId})[0];
    // Without the class bit the item would be refused and the skill would survive for the wrong
    // reason.
    Item(serial).classMask |= 0x40000;
    status.SetClassSkillCountdown(200);
    status.GetCurrentClass().classSkillBonus[17] = 12;
    // A hero need not have a battle method, or may have one of another type; the pointer is then
    // null and the checks on the lasting effects are left out.
    THeroBattleMethod* method =
        hero->HasBattleMethod() ? dynamic_cast<THeroBattleMethod*>(&hero->GetBattleMethod()) : nullptr;
    if (method != nullptr) method->AddClassEffect(smart_ptr<THitEffect>(new THitEffect(591)));
    OpenActions(c.category, 0);
    Press(Confirm);
    Settle();
    // Confirms that the item really was put on, so that an untouched countdown in the other two
    // cases does not come from a refused one.
    EXPECT_EQ(GetItemManager()->IsEquippedBySerial(serial), true);
    EXPECT_EQ(status.GetClassSkillCountdown(), c.ends ? 0 : 200);
    EXPECT_EQ(status.GetCurrentClass().classSkillBonus[17], c.ends ? 0 : 12);
    if (method != nullptr) EXPECT_EQ(method->GetClassEffects().empty(), c.ends);
  }
}

}  // namespace
}  // namespace menu_test
