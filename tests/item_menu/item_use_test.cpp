// Using an item in town and in a dungeon, and discarding.
#include <algorithm>

#include "Char/charstate/THeroItemMotionState.h"
#include "Char/charstate/THeroItemUseState.h"
#include "Char/charstate/THeroReturnState.h"
#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "HitEffect/THitEffect.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "effect/vornEffectManager.h"
#include "item_menu_fixture.h"

namespace menu_test {
namespace {

// Counts the running effects of one definition, so a check can tell one start from two.
size_t RunningEffects(uint32_t number) {
  size_t count = 0;
  for (const auto& effect : GetEventManager()->GetEffectSet().GetRunningEffects()) {
    if (effect->GetDefinitionId() == number) ++count;
  }
  return count;
}


// The use is spread over frames: the confirm just sounds, the next frame heals, starts the effect
// and deletes the item, and the menu ends after its slides have run out. Single frames are used
// instead of Press to see these steps apart.
TEST_F(ItemMenuTest, AHealInTownSoundsShowsItsEffectRestoresUpToTheMaximumAndIsGone) {
  const uint32_t herb = Bag({1008})[0];
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  // Ten points below the maximum leave room for the heal to show and to be cut off at the top; a
  // maximum of ten or less starts from 0 so that the subtraction cannot pass below it.
  status.SetHp(status.GetMaxHp() > 10 ? status.GetMaxHp() - 10 : 0);
  OpenActions(0, 0);
  TakeRequestedSe();
  Frame(Confirm);
  EXPECT_EQ(TakeRequestedSe(), (std::vector<uint32_t>{2}));
  Frame();
  EXPECT_EQ(TakeRequestedSe(), (std::vector<uint32_t>{100}));
  EXPECT_EQ(RunningEffects(591), 1u);
  EXPECT_EQ(status.GetHp(), status.GetMaxHp());
  EXPECT_EQ(GetItemManager()->GetItem(herb), nullptr);
  EXPECT_FALSE(Menu().GetDoneFlag()) << "the slides come first";
  Settle();
  EXPECT_TRUE(Menu().GetDoneFlag());
  // The windows are gone together with the menu, so nothing of it is left on the field.
  EXPECT_EQ(GetInterfaceManager()->GetWindowListCount(), 0u);
}

// The item repairs weapon and ring one after the other. The ring slot is empty, yet its half still
// asks for sound 100, while effect 287 is started once.
TEST_F(ItemMenuTest, BothRepairsWithoutARingRepairOnlyTheWeaponButSoundTwice) {
  const std::vector<uint32_t> serials = Bag({1011, 3200});
  TItemManager& items = *GetItemManager();
  items.SetEquipped(TItem::KindWeapon, 0, items.GetItem(serials[1]));
  TItem& weapon = Item(serials[1]);
  // From zero, any repair at all is visible in the check below.
  weapon.durability = 0;
  OpenActions(0, 0);
  Press(Confirm);
  const std::vector<uint32_t> se = TakeRequestedSe();
  // The sounds of walking through the menu are in the list too, so sound 100 is counted instead of
  // comparing the whole list.
  EXPECT_EQ(std::count(se.begin(), se.end(), 100u), 2);
  EXPECT_GT(weapon.durability, 0u);
  EXPECT_EQ(RunningEffects(287), 1u);
  EXPECT_EQ(items.GetItem(serials[0]), nullptr);
}

// In contrast to a heal, no slides are waited for: the frame after the confirm starts the event,
// deletes the item, clears the windows and already answers true.
TEST_F(ItemMenuTest, TheReturnItemInTownStartsTheReturnAndEndsTheMenuThatFrame) {
  const uint32_t wing = Bag({999})[0];
  OpenActions(0, 0);
  TakeRequestedSe();
  Frame(Confirm);
  EXPECT_TRUE(Frame());
  EXPECT_EQ(TakeRequestedSe(), (std::vector<uint32_t>{2, 24}));
  const auto& started = GetEventManager()->GetStartedEvents();
  ASSERT_FALSE(started.empty());
  EXPECT_EQ(started.back().first, "ReturnChange");
  EXPECT_EQ(GetItemManager()->GetItem(wing), nullptr);
  EXPECT_EQ(GetInterfaceManager()->GetWindowListCount(), 0u);
}

// The menu ends and hands the hero a state chosen by the item, and the item is still there when it
// has done so. Deleting it in the menu as in town would take it away before that state has run.
TEST_F(ItemMenuTest, InADungeonTheHeroTakesOverTheUseAndTheMenuDeletesNothing) {
  struct Case {
    uint32_t itemId;
    // A plain function pointer is enough because the lambdas capture nothing; each asks whether
    // the hero's state is of one given type.
    bool (*isState)(TCharState*);
  };
  const Case cases[] = {
      {9001, [](TCharState* s) { return dynamic_cast<THeroItemMotionState*>(s) != nullptr; }},
      {9002, [](TCharState* s) { return dynamic_cast<THeroItemUseState*>(s) != nullptr; }},
      {1008, [](TCharState* s) { return dynamic_cast<THeroReturnState*>(s) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.itemId);
    GetInterfaceManager()->ClearLists();
    // A new hero for each round, so that the state found at the end cannot be one left by the item
    // before.
    InDungeon();
    const uint32_t serial = Bag({c.itemId})[0];
    OpenActions(0, 0);
    Press(Confirm);
    Settle();
    EXPECT_TRUE(Menu().GetDoneFlag());
    EXPECT_TRUE(c.isState(hero->GetState().get()));
    EXPECT_NE(GetItemManager()->GetItem(serial), nullptr);
  }
}

// With nine items the discarded one was alone on the second page, so the list falls back to the
// first page with its eight rows. With ten, the last item moves up and the second page stays. In
// both cases the cursor is on the top row and the selection names the item now standing there.
TEST_F(ItemMenuTest, DiscardingOnTheSecondPageShowsThePageThatIsLeft) {
  for (const size_t count : {9u, 10u}) {
    SCOPED_TRACE(count);
    GetInterfaceManager()->ClearLists();
    std::vector<uint32_t> serials;
    if (count == 9) {
      serials = Bag({1, 2, 3, 4, 5, 6, 7, 8, 9});
    } else {
      serials = Bag({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    }
    OpenCategory(0);
    Press(Right);
    Press(Confirm);
    Press(Down);  // 捨てる
    TakeRequestedSe();
    Press(Confirm);
    EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{2});
    Settle();
    EXPECT_EQ(Menu().GetState(), &TMainMenu::ItemListLoop);
    // Index 8 is the ninth item, the first row of the second page.
    EXPECT_EQ(GetItemManager()->GetItem(serials[8]), nullptr);
    const std::vector<Row> tags = Windows("itemtag");
    EXPECT_EQ(Menu().listPage, count == 9 ? 0 : 1);
    ASSERT_EQ(tags.size(), count == 9 ? 8u : 1u);
    EXPECT_FLOAT_EQ(tags[0].alpha, 1.0f);
    EXPECT_EQ(Menu().cursor, 0);
    EXPECT_EQ(Item(Menu().selectedSerial).itemId, count == 9 ? 1u : 10u);
    // Eight rows put the label at 448 - 256 = 192, one row at 416.
    EXPECT_EQ(Windows("loot")[0].y, 448.0f - 32.0f * static_cast<float>(tags.size()));
  }
}

// With no ring left there is no list to return to, so the menu goes on to the categories with the
// cursor still on the one it came from.
TEST_F(ItemMenuTest, DiscardingTheLastOfACategoryGoesBackToTheCategoriesWithoutAPanel) {
  // The second item stays in the bag, so it is the category that runs empty and not the whole bag.
  const uint32_t ring = Bag({4103, 1008})[0];
  OpenActions(2, 0);
  // An unworn ring lists equip, discard and details, so one Down reaches discard.
  Press(Down);  // 捨てる
  Press(Confirm);
  Settle();
  Settle();
  EXPECT_EQ(GetItemManager()->GetItem(ring), nullptr);
  EXPECT_EQ(Menu().GetState(), &TMainMenu::TopLoop);
  EXPECT_EQ(Menu().cursor, 2);
  EXPECT_TRUE(Windows("itemtag").empty());
  // Lines of the detail panel may still be in the list, but they have to be faded out completely.
  for (const Row& line : Texts("exp")) EXPECT_LE(line.alpha, 0.0f) << line.text;
}

}  // namespace
}  // namespace menu_test
