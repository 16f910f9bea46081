// The extra dungeon's scripts: the boss floor's draws and its count of
// defeats, the entrance's chests by the hero's class and pocket, and the
// guide's arrival scene once, with the equipment taken off at the entrance.
#include <gtest/gtest.h>

#include <algorithm>

#include "Common/vornRandom.h"
#include "effect/vornEffectManager.h"
#include "Event/TEventObject.h"
#include "Event/TEventTrigger.h"
#include "Event/TScriptManager.h"
#include "Char/TCharacter.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "Status/TMonsterData.h"
#include "Status/TStatusManager.h"
#include "facility_world.h"

namespace {

using facility_test::FacilityWorldTest;
using vornSDK::Common::CRandomScript;

constexpr uint32_t Start = 61003, Chest = 61004;

// The guide, the arrival's own object and a chest, the five fighters' objects
// and the floor's way on and out, far enough from the hero that no trigger
// fires by itself; the guide's point and the fighters'.
script_kit::ScriptWorld ExtraWorld() {
  // Objects stand at x = 20 + 2 * (number % 16), so 90000 is at 20 and 51005 at 46. The fighters'
  // points 101 to 105 run from x = 28 to 36 and pair with objects 51001 to 51005 in order.
  script_kit::ScriptWorld world;
  world.figures.push_back(script_kit::Figure(50001, {32, 0, -26}));
  for (const uint32_t number : {Start, Chest, 51001u, 51002u, 51003u, 51004u, 51005u, 90000u, 90001u}) {
    script_kit::WorldFigure figure = script_kit::Figure(number, {20.0f + (number % 16) * 2.0f, 0, -18});
    figure.triggerKind = 7;
    world.figures.push_back(figure);
  }
  world.points = {{1, {32, 0, -29}, {0, 0, -1}}};
  for (uint32_t k = 0; k < 5; ++k) world.points.push_back({101 + k, {28.0f + 2 * k, 0, -22}, {0, 0, -1}});
  return world;
}

// The tests call the scripts by name and read what they filed, so a fight or scene is checked as a
// list of commands and not played out. The floor number and the monster table are the inputs they
// vary.
class ExtraDungeon : public FacilityWorldTest {
 protected:
  ExtraDungeon() : FacilityWorldTest(ExtraWorld()) {}
  // GetFloor hands out a pointer to the live value, so this changes the floor the scripts see
  // without a map change.
  static void SetFloor(uint16_t floor) { *GetFieldManager()->GetFloor() = floor; }
  // A monster with requiredFlag 0 can be drawn freely; one with a flag that is not set is held
  // back from the boss draw. An id already in the table is replaced.
  static void AddMonster(uint32_t id, uint32_t requiredFlag = 0) {
    vornSDK::VTL::smart_ptr<TMonsterData> monster(new TMonsterData);
    monster->MonsterId = id;
    monster->RequiredFlag = requiredFlag;
    GetStatusManager()->GetMonsterDataTable()[id] = monster;
  }
  // Keeps the filing order, so the boss comes first. The arguments read object, monster, level,
  // point, the share of hit points at which the event fires, and the delay:
  // "51001,5002,6,101,0,80" fires at 0 hit points, 80 frames later.
  static std::vector<std::string> Spawns(const script_kit::FilingLog& log) {
    std::vector<std::string> spawns;
    for (const script_kit::LogEntry& entry : log.Pending()) {
      if (entry.className == "TSpawnEventEnemyCommand") spawns.push_back(entry.arguments);
    }
    return spawns;
  }
  static size_t RunningEffects() { return GetEventManager()->GetEffectSet().GetRunningEffects().size(); }
  static bool TriggerOn(uint32_t number) {
    return GetEventManager()->GetEventObject(number)->GetTrigger()->IsEnabled();
  }
};

TEST_F(ExtraDungeon, TheBossFloorDrawsItsBossFirstAmongTheAllowedAndItsMonstersFromTheFloorsBelow) {
  for (uint32_t id = 1; id <= 12; ++id) AddMonster(id);
  // 5010 and 5012 wait for flag 4321, which this test leaves unset, so floor 12 has gaps among its
  // candidates.
  for (uint32_t id = 5001; id <= 5012; ++id) AddMonster(id, id == 5012 || id == 5010 ? 4321 : 0);
  struct Case {
    uint16_t floor;
    std::initializer_list<uint32_t> draws;
    std::vector<std::string> spawns;
  };
  // Each draw is taken modulo the number of candidates, which are ordered from the highest id
  // down. On floor 3 the boss draw 7 % 3 = 1 picks 5002, and the monster draw 5 % 3 = 2 picks
  // monster 1. On floor 12 the monster draw 9 % 5 = 4 picks 8. In these cases the boss's level is
  // the floor plus 3 and the others' the floor plus 1.
  const Case cases[] = {
      // Candidates 5003, 5002, 5001; the floor monsters 1 to 3.
      {3, {7, 0, 1, 2, 5}, {"51001,5002,6,101,0,80", "51002,3,4,102,0,80", "51003,2,4,103,0,80",
                             "51004,1,4,104,0,80", "51005,1,4,105,0,80"}},
      // 5012 and 5010 held back: 5011, 5009, 5008, 5007, 5006; monsters 8 to 12.
      {12, {4, 0, 4, 9, 3}, {"51001,5006,15,101,0,80", "51002,12,13,102,0,80", "51003,8,13,103,0,80",
                              "51004,8,13,104,0,80", "51005,9,13,105,0,80"}},
      {12, {0, 0, 0, 0, 0}, {"51001,5011,15,101,0,80", "51002,12,13,102,0,80", "51003,12,13,103,0,80",
                              "51004,12,13,104,0,80", "51005,12,13,105,0,80"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    SetFloor(c.floor);
    CRandomScript random;
    random.Queue(c.draws);
    script_kit::FilingLog log;
    log.Call("ExtraBossIn");
    EXPECT_EQ(Spawns(log), c.spawns);
    // One draw for the boss and one for each of the four monsters. A held-back boss must be left
    // out before drawing, not drawn and rejected, or the queue would shift.
    EXPECT_EQ(random.DrawCount(), 5u);
    EXPECT_EQ(log.Pending().back().Form(), "TScreenFadeCommand(1,0,0.05,0)");
    Forget();
  }

  // At the entrance nothing can be drawn: no spawn, the floor opens at once.
  SetFloor(0);
  // Both ways are shut first, so that finding them on afterwards proves the script opened them.
  for (const uint32_t way : {90000u, 90001u}) GetEventManager()->GetEventObject(way)->DisableTrigger();
  const size_t effects = RunningEffects();
  CRandomScript random;
  script_kit::FilingLog log;
  log.Call("ExtraBossIn");
  EXPECT_TRUE(Spawns(log).empty());
  EXPECT_EQ(random.DrawCount(), 0u);
  EXPECT_TRUE(TriggerOn(90000));
  EXPECT_TRUE(TriggerOn(90001));
  EXPECT_EQ(RunningEffects(), effects + 2) << "602 at 90000, 615 at 90001";
  EXPECT_EQ(log.Pending().back().Form(), "TScreenFadeCommand(1,0,0.05,0)");
  EXPECT_NE(game.Log().find("ExtraBossIn: no boss allowed on floor 0"), std::string::npos);
}

TEST_F(ExtraDungeon, TheFifthDefeatWhicheverCountsItOpensTheFloorOnceAndAMissingFighterShortensTheCount) {
  for (uint32_t id = 1; id <= 3; ++id) AddMonster(id);
  for (uint32_t id = 5001; id <= 5003; ++id) AddMonster(id);
  SetFloor(3);
  GetEventManager()->GetEventObject(90000)->DisableTrigger();
  GetEventManager()->GetEventObject(90001)->DisableTrigger();
  TScriptManager::GetScript("ExtraBossIn")(0, "");
  Forget();
  const size_t effects = RunningEffects();
  // Six defeats with ExtraBoss_3 twice: the count goes by calls, not by which counter is called.
  // The fifth call (k = 4) opens the floor, and the sixth must not start the two effects again.
  const char* counters[] = {"ExtraBoss_3", "ExtraBoss_1", "ExtraBoss_3", "ExtraBoss_5", "ExtraBoss_2", "ExtraBoss_4"};
  for (int k = 0; k < 6; ++k) {
    TScriptManager::GetScript(counters[k])(51001 + k % 5, "");
    EXPECT_EQ(TriggerOn(90000), k >= 4) << "after defeat " << k + 1;
    EXPECT_EQ(RunningEffects(), effects + (k >= 4 ? 2u : 0u)) << "after defeat " << k + 1;
  }

  // A drawn monster without a record is left out: four fighters come, and
  // four defeats end the fight.
  GetEventManager()->GetEventObject(90000)->DisableTrigger();
  // With draws 0, 0, 0, 0, 2 the boss is 5003 and the monsters are 3, 3, 3 and 1. Only the last
  // has lost its record, so four of the five spawn.
  GetStatusManager()->GetMonsterDataTable().erase(1);
  CRandomScript random;
  random.Queue({0, 0, 0, 0, 2});
  script_kit::FilingLog log;
  log.Call("ExtraBossIn");
  EXPECT_EQ(Spawns(log).size(), 4u);
  EXPECT_NE(game.Log().find("ExtraBossIn: no monster 1"), std::string::npos);
  Forget();
  // Starting the new fight must have reset the count left by the six defeats above, and the target
  // must be the four that came, not five.
  for (int k = 0; k < 4; ++k) TScriptManager::GetScript("ExtraBoss_1")(51001, "");
  EXPECT_TRUE(TriggerOn(90000));
}

TEST_F(ExtraDungeon, TheWeaponChestGivesTheWeaponOfTheHerosClassOnceAndRefusesAFullPocket) {
  SetFloor(0);
  TItemManager& items = *GetItemManager();
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  struct Case {
    uint32_t classBit;
    uint32_t weapon;
  };
  // Each weapon is expected for two class bits, for example 3250 for both 0x40000 and 0x1, so the
  // choice must cover both sets of classes.
  for (const Case c : {Case{0x80, 3050}, Case{0x40000, 3250}, Case{0x10000, 3550}, Case{0x80000, 3750}, Case{0x1, 3250},
                       Case{0x2, 3550}, Case{0x4, 3750}, Case{0x10, 3050}}) {
    SCOPED_TRACE(c.classBit);
    hero.ChangeClass(c.classBit);
    // Opening the chest switches its trigger off, so each case has to switch it on again.
    GetEventManager()->GetEventObject(Chest)->EnableTrigger();
    const size_t held = items.GetAllItems().size();
    script_kit::FilingLog log;
    log.Call("ExtraTreasureWepon", Chest);
    EXPECT_EQ(log.Text(), "#0 TStepGimmickAnimationCommand()\n");
    ASSERT_EQ(items.GetAllItems().size(), held + 1);
    // Takes the last entry of the map as the new item, which relies on a new item sorting behind
    // those already held.
    const TItemManager::ItemPtr made = std::prev(items.GetAllItems().end())->second;
    EXPECT_EQ(made->itemId, c.weapon);
    EXPECT_EQ(made->kind, TItem::KindWeapon);
    EXPECT_TRUE(items.IsInBag(made->serial));
    EXPECT_FALSE(TriggerOn(Chest)) << "once";
    Forget();
    // Removed again so that the cases do not add up and fill the weapon pocket before the refusal
    // is tested.
    items.DeleteItem(made);
  }

  // A full weapon pocket: the refusal, nothing made, the chest as it was.
  hero.ChangeClass(0x80);
  while (items.HasRoom(TItem::KindWeapon)) items.AddToBag(items.CreateItem(3200));
  GetEventManager()->GetEventObject(Chest)->EnableTrigger();
  TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  // Lets earlier notices run out, so that the single Update after the refusal brings up its text.
  // The cap of 4000 keeps a banner that never empties from hanging the test.
  for (int k = 0; k < 4000 && (banner.GetWaitingCount() > 0 || !banner.GetCurrentText().empty()); ++k) banner.Update();
  const size_t held = items.GetAllItems().size();
  script_kit::FilingLog refused;
  refused.Call("ExtraTreasureWepon", Chest);
  EXPECT_EQ(refused.Text(), "");
  EXPECT_EQ(items.GetAllItems().size(), held);
  EXPECT_TRUE(TriggerOn(Chest));
  banner.Update();
  EXPECT_EQ(banner.GetCurrentText(), "武器はもう持てない");

  // The ring chest is not affected by the weapons.
  CRandomScript random;
  random.Queue(9);
  // A copy, not a reference: the new ring is found as the one serial this earlier bag lacks.
  const TItemManager::ItemMap bag = items.GetBag();
  script_kit::FilingLog ring;
  ring.Call("ExtraTreasureRing", Chest);
  ASSERT_EQ(items.GetBag().size(), bag.size() + 1) << "into the bag";
  TItemManager::ItemPtr given;
  for (const auto& [serial, item] : items.GetBag()) {
    if (bag.count(serial) == 0) given = item;
  }
  EXPECT_EQ(given->itemId, 4103u) << "4100 + 9 % 6";
  EXPECT_EQ(given->kind, TItem::KindRing);
}

TEST_F(ExtraDungeon, ChestsHideAwayFromTheEntrance) {
  for (const uint16_t floor : {0, 1, 7}) {
    SetFloor(floor);
    // Shown and enabled afresh for each floor; otherwise the hiding on floor 1 would carry over
    // and floor 7 would pass without the script doing anything.
    GetEventManager()->GetEventObject(Chest)->EnableTrigger();
    GetEventManager()->GetEventObject(Chest)->Show();
    TScriptManager::GetScript("Before_ExtraTreasureWepon")(Chest, "");
    EXPECT_EQ(TriggerOn(Chest), floor == 0) << floor;
    EXPECT_EQ(*GetEventManager()->GetEventObject(Chest)->GetShownFlag() != 0, floor == 0) << floor;
  }
}

TEST_F(ExtraDungeon, TheEntranceTakesTheEquipmentOffEveryTimeAndTheGuideSpeaksOnlyTheFirstTime) {
  TItemManager& items = *GetItemManager();
  // The stripping check below would prove nothing if the hero started without a weapon.
  ASSERT_TRUE(items.GetEquipped(TItem::KindWeapon, 0));
  SetFloor(0);
  script_kit::FilingLog first;
  first.NameActors({"H", "T"});
  first.Call("ExtraMapIn", Start);
  EXPECT_FALSE(items.GetEquipped(TItem::KindWeapon, 0));
  EXPECT_FALSE(items.GetEquipped(TItem::KindRing, 0));
  // The screen goes dark and the flag is set by the call itself, not by the filed commands, so the
  // next call already counts as a later visit even though this scene is never played here.
  EXPECT_EQ(first.Changes(), "fade 0 -> 1\npanel 0 -> -128\nflag 996 0 -> 1\n");
  // The camera, the guide and the hero's motion are set up before the first fade in, and the guide
  // is hidden between the fade out and the last fade in, so neither change is seen. The seven page
  // entries give the lines on each page.
  EXPECT_TRUE(script_kit::Matches(first.Pending(), script_kit::Vocabulary::Talk, R"(
    set motion 0 0 1
    camera on; TSetCameraEyeCommand(35.265,1.758,-99.114); TSetCameraTargetCommand(33.873,0.885,-95.091)
    barrier; hold 40
    TMoveToPointCommand(50001,1,3,4); set motion 50001 0 1
    fade in
    barrier; actor in H; actor in T; speaker "迷宮案内のマクス"; window in; barrier
    page 4; page 4; page 4; page 2; page 3; page 2; page 3
    barrier; actor out H; actor out T; barrier; window out; barrier
    fade out; barrier
    camera off; hide 50001; barrier; hold 80; barrier
    fade in; panel in
  )"));
  EXPECT_EQ(first.Idle().size(), 4u);
  EXPECT_FALSE(TriggerOn(Start)) << "once per visit";
  EXPECT_EQ(GetEventManager()->GetEventObject(50001)->GetCharacter()->GetBodyRank(), TCharacter::RankNone);
  EXPECT_EQ(script_kit::CheckDialogue(first, "ExtraMapIn", {"迷宮案内のマクス"}), "");
  Forget();

  // Again: equipment off, the guide hidden, the screen back after 5 frames.
  items.SetEquipped(TItem::KindWeapon, 0, items.CreateItem(3200));
  script_kit::FilingLog again;
  again.Call("ExtraMapIn", Start);
  EXPECT_FALSE(items.GetEquipped(TItem::KindWeapon, 0));
  EXPECT_EQ(*GetEventManager()->GetEventObject(50001)->GetShownFlag(), 0);
  EXPECT_TRUE(script_kit::Matches(again.Pending(), script_kit::Vocabulary::Talk, "barrier; hold 5; fade in"));
  // Flag 996 is already 1, so a repeat visit must report no change at all.
  EXPECT_EQ(again.Changes(), "");
  Forget();

  // A floor further in: the equipment stays.
  SetFloor(1);
  // Kept in order to compare the very same item afterwards, which also rules out a weapon taken
  // off and replaced by another.
  const TItemManager::ItemPtr worn = items.CreateItem(3200);
  items.SetEquipped(TItem::KindWeapon, 0, worn);
  script_kit::FilingLog deeper;
  deeper.Call("ExtraMapIn", Start);
  EXPECT_EQ(items.GetEquipped(TItem::KindWeapon, 0), worn);
  EXPECT_TRUE(script_kit::Matches(deeper.Pending(), script_kit::Vocabulary::Talk, "barrier; hold 5; fade in"));
}

}  // namespace
