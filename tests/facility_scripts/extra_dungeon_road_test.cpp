// The extra dungeon in tk00 on the sample game, walked from the new game's
// town: the gate up to the hill, the hill's well down into the barn room at
// the entrance, where the hero's gear comes off, the guide tells the rules on
// the first visit and the chests hand over their pieces; the way down onto
// the first floor, whose way on leads (the new game's class being at level 1)
// into the boss room, whose way out lights once its five fighters have
// fallen; out on the hill again, the well's next visit of the entrance
// strips the hero without the guide. The fights are cut short by the
// fighters' hit points set to 0. A new game's bag holds nothing the barn
// room's way out refuses, so nothing is stored on the way.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TEventStatement.h"
#include "Event/TEventTrigger.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TFieldRecord.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "facility_road.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"

namespace {

using facility_road::Play;
using facility_road::UseAt;
using vorn_test::HeadlessGame;

constexpr uint32_t HillGate = 141, HillWell = 1, BarnWayDown = 1, Guide = 50001, WeaponChest = 61, RingChest = 62;
constexpr uint32_t GuideSeenFlag = 996;
constexpr uint32_t WayOut = 90001;
constexpr uint32_t ChestOpenMotion = 1;

bool On(const std::string& map) {
  const TFieldRecord* field = GetFieldManager()->GetCurrentField();
  return field != nullptr && field->mapFile == map;
}

bool Settled() { return !GetEventManager()->IsBusy() && FieldStopFlag == 0; }

// The hero set on the object's place; played until the loop of a map that
// `arrived` accepts runs with its arrival's event over. The pages confirmed on
// the way, or -1 at the cap.
int WalkInto(HeadlessGame& game, uint32_t object, const std::function<bool()>& arrived) {
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(object)->GetFrame()->GetPosition();
  GetEventManager()->GetHero()->SetPosition(at);
  // The arrival's own event starts in the map's first frames.
  constexpr int Settling = 10;
  int arrival = -1, frame = 0;
  const int pages = Play(game, 4000, [&] {
    if (arrival < 0 && arrived()) arrival = frame;
    ++frame;
    return !(arrival >= 0 && frame - arrival > Settling && Settled());
  });
  return arrival >= 0 && Settled() ? pages : -1;
}

int WalkInto(HeadlessGame& game, uint32_t object, const std::string& map) {
  return WalkInto(game, object, [&] { return On(map); });
}

bool WearsNothing() {
  const TItemManager& items = *GetItemManager();
  bool bare = !items.GetEquipped(TItem::KindWeapon, 0) && !items.GetEquipped(TItem::KindRing, 0);
  for (uint32_t part = 0; part < 3; ++part) bare = bare && !items.GetEquipped(TItem::KindArmour, part);
  return bare;
}

// How many items of the id the bag holds.
long InBag(uint32_t id) {
  long count = 0;
  for (const auto& [serial, item] : GetItemManager()->GetBag()) count += item->itemId == id ? 1 : 0;
  return count;
}

// The exit of the map whose statements start the script, or null.
TEventObject* ExitTo(const std::string& script) {
  for (const uint32_t number : {1u, 2u, 3u, 90000u, 90001u}) {
    TEventObject* exit = GetEventManager()->GetEventObject(number);
    if (exit == nullptr) continue;
    for (const TEventStatement& statement : exit->GetEventStatements()) {
      if (statement.scriptName == script) return exit;
    }
  }
  return nullptr;
}

// The field's enemies with a status.
std::vector<TEnemyStatus*> Fighters() {
  std::vector<TEnemyStatus*> fighters;
  TStatusManager& statuses = *GetStatusManager();
  for (const auto& [id, enemy] : GetFieldManager()->GetObjectManager()->GetCharacters()) {
    if (statuses.HasEnemyStatus(id)) fighters.push_back(statuses.GetEnemyStatus(id));
  }
  return fighters;
}

// The new game, its gear worn, from the first town up the hill and down its
// well into the barn room; the pages of the arrival's event, or -1.
int IntoTheEntrance(HeadlessGame& game) {
  if (field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap) == nullptr) return -1;
  if (WalkInto(game, HillGate, "hus00f_09_00.bmap") < 0) return -1;
  return WalkInto(game, HillWell, "dun05_ext00.bmap");
}

// The ring of the bag the hero may wear, worn; false when none fits.
bool WearARing() {
  TItemManager& items = *GetItemManager();
  const auto bag = items.GetBag();
  for (const auto& [serial, item] : bag) {
    if (item->kind == TItem::KindRing && items.Equip(item)) return true;
  }
  return false;
}

TEST(FacilityExtraDungeonRoad, TheEntranceStripsTheHeroTellsTheRulesAndItsChestsArmHimForTheWayDown) {
  HeadlessGame game;
  const int pages = IntoTheEntrance(game);
  ASSERT_GE(pages, 0) << game.Log();
  ASSERT_NE(game.FrontLoop<TTownLoop>(), nullptr);
  EXPECT_EQ(*GetFieldManager()->GetFloor(), 0u);
  EXPECT_TRUE(GetStatusManager()->GetHeroStatus()->IsExtraClass());
  EXPECT_TRUE(WearsNothing()) << "weapon, ring and armour came off";
  EXPECT_EQ(pages, 7) << "the guide's seven pages";
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(GuideSeenFlag), 1);
  EXPECT_FALSE(GetEventManager()->GetEventObject(Guide)->IsVisible()) << "the guide is gone";
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
  EXPECT_EQ(GetInterfaceManager()->statusPanel.y, 0.0f);

  // Each chest opens once and hands over its piece into the bag: the
  // soldier's weapon and one of the six rings.
  TItemManager& items = *GetItemManager();
  std::map<uint32_t, long> before;
  for (const uint32_t id : {3250u, 4100u, 4101u, 4102u, 4103u, 4104u, 4105u}) before[id] = InBag(id);
  std::map<uint32_t, TItemManager::ItemPtr> given;
  for (const uint32_t chest : {WeaponChest, RingChest}) {
    SCOPED_TRACE(chest);
    const TItemManager::ItemMap held = items.GetBag();
    UseAt(game, chest);
    ASSERT_EQ(items.GetBag().size(), held.size() + 1);
    for (const auto& [serial, item] : items.GetBag()) {
      if (held.count(serial) == 0) given[chest] = item;
    }
    const TEventObject& object = *GetEventManager()->GetEventObject(chest);
    EXPECT_FALSE(object.GetTrigger()->IsEnabled()) << "it cannot open again";
    EXPECT_EQ(object.GetVisualMesh()->motion, ChestOpenMotion);
  }
  EXPECT_EQ(given[WeaponChest]->kind, TItem::KindWeapon);
  EXPECT_EQ(given[RingChest]->kind, TItem::KindRing);
  EXPECT_EQ(InBag(3250), before[3250] + 1) << "the soldier's piece";
  long rings = 0;
  for (uint32_t id = 4100; id <= 4105; ++id) rings += InBag(id) - before[id];
  EXPECT_EQ(rings, 1) << "one of 4100-4105";

  // Armed with the chest's weapon, a ring on, the way out of the room leads
  // onto the first floor with the bag as it is: nothing stored.
  ASSERT_TRUE(items.Equip(given[WeaponChest])) << "a weapon of the soldier's class";
  ASSERT_TRUE(WearARing());
  const size_t carried = items.GetBag().size();
  EXPECT_TRUE(items.GetStorage().empty());
  const auto onTheFirstFloor = [] { return *GetFieldManager()->GetFloor() == 1; };
  ASSERT_GE(WalkInto(game, BarnWayDown, onTheFirstFloor), 0) << game.Log();
  EXPECT_NE(game.FrontLoop<TBattleLoop>(), nullptr);
  EXPECT_EQ(items.GetBag().size(), carried);
  EXPECT_TRUE(items.GetStorage().empty());
  EXPECT_EQ(items.GetEquipped(TItem::KindWeapon, 0), given[WeaponChest]);
  EXPECT_EQ(game.Close(), 0);
}

TEST(FacilityExtraDungeonRoad, TheBossRoomOpensOnceAllFiveFallAndTheNextVisitOfTheEntranceSkipsTheGuide) {
  HeadlessGame game;
  ASSERT_EQ(IntoTheEntrance(game), 7) << game.Log();
  field_steps::WearWeaponAndRing();

  // The way down leads onto the first floor; at the class level (1) its way on
  // leads into the boss room, which is the last floor too.
  const auto onAFloor = [] {
    const TFieldRecord* field = GetFieldManager()->GetCurrentField();
    return field != nullptr && field->mapFile.starts_with("dun05_") && field->mapFile != "dun05_ext00.bmap";
  };
  ASSERT_GE(WalkInto(game, BarnWayDown, onAFloor), 0) << game.Log();
  ASSERT_NE(game.FrontLoop<TBattleLoop>(), nullptr);
  EXPECT_EQ(*GetFieldManager()->GetFloor(), 1u);
  ASSERT_NE(ExitTo("ExtraMapChange"), nullptr);
  ASSERT_GE(WalkInto(game, ExitTo("ExtraMapChange")->GetNumber(), "dun05_49_00.bmap"), 0) << game.Log();
  ASSERT_NE(game.FrontLoop<TBattleLoop>(), nullptr);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f) << "the fight fades in";

  // The boss and four floor monsters; the way out waits for the fifth fall.
  std::vector<TEnemyStatus*> fighters = Fighters();
  ASSERT_EQ(fighters.size(), 5u) << game.Log();
  uint32_t bosses = 0;
  for (const TEnemyStatus* fighter : fighters) bosses += fighter->MonsterId == 5001 ? 1 : 0;
  EXPECT_EQ(bosses, 1u) << "the first floor's boss";
  TEventObject* wayOut = GetEventManager()->GetEventObject(WayOut);
  ASSERT_NE(wayOut, nullptr);
  ASSERT_TRUE(wayOut->HasTrigger());
  EXPECT_FALSE(wayOut->GetTrigger()->IsEnabled());
  // Each fallen fighter is counted 80 frames after it falls.
  constexpr int Counted = 120;
  for (size_t i = 0; i + 1 < fighters.size(); ++i) fighters[i]->Hp = 0;
  game.Step(Counted);
  EXPECT_FALSE(wayOut->GetTrigger()->IsEnabled()) << "four have fallen";
  EXPECT_TRUE(GetFieldManager()->GetObjectManager()->GetTreasureBoxes().empty());
  fighters.back()->Hp = 0;
  game.Step(Counted);
  EXPECT_TRUE(wayOut->GetTrigger()->IsEnabled()) << "all five have fallen";
  EXPECT_EQ(GetFieldManager()->GetObjectManager()->GetTreasureBoxes().size(), 1u);

  // Out on the hill with the real class; its well leads into the entrance
  // again, which strips the hero and leaves the guide away.
  ASSERT_GE(WalkInto(game, WayOut, "hus00f_09_00.bmap"), 0) << game.Log();
  EXPECT_FALSE(GetStatusManager()->GetHeroStatus()->IsExtraClass());
  EXPECT_FALSE(WearsNothing());
  EXPECT_EQ(WalkInto(game, HillWell, "dun05_ext00.bmap"), 0) << "no page the second time\n" << game.Log();
  EXPECT_TRUE(WearsNothing());
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(GuideSeenFlag), 1);
  EXPECT_FALSE(GetEventManager()->GetEventObject(Guide)->IsVisible());
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
