// The extra-dungeon scripts: the run floor by floor with scripted draws, the
// blocks' boss and barn rooms, the barn room's item check, and the two ways
// out with what they keep of the items.
#include <gmock/gmock.h>

#include "Common/vornRandom.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "script_fixture.h"

namespace script_test {
namespace {

using vornSDK::Common::CRandomScript;

// The scene code goes with the room: the barn room is requested as SceneTown, the boss room as
// SceneDungeon like any floor, and the map outside as SceneTownFromDungeon.
constexpr const char* BarnRoom = "dun05_ext00.bmap";
constexpr const char* BossRoom = "dun05_49_00.bmap";
constexpr const char* Outside = "hus00f_09_00.bmap";

// One change inside the dungeon: the draws it answers from, where it leads,
// and the floor counter after it.
struct Change {
  // Listed in the order the script asks for them. The first floor of a block takes four: boss
  // slot, barn slot, map, entry; other floors take only the last two.
  std::vector<uint32_t> draws;
  uint32_t code;
  std::string map;
  uint32_t entry;
  uint16_t floor;
};

Change Floor(std::vector<uint32_t> draws, const std::string& map, uint32_t entry, uint16_t floor) {
  return {std::move(draws), SceneDungeon, map, entry, floor};
}
// The boss and barn rooms take no draws and leave the floor counter alone, so the number passed is
// that of the floor just left.
Change Boss(uint16_t floor) { return {{}, SceneDungeon, BossRoom, 0, floor}; }
Change Barn(uint16_t floor) { return {{}, SceneTown, BarnRoom, 0, floor}; }

class ExtraDungeonTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // set-up would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    Maps({BossRoom, BarnRoom, Outside, "dun05_10_00.bmap"});
  }
  TFieldManager& Field() const { return *GetFieldManager(); }
  // The level sets the length of the run, since the final room follows the floor of that number.
  // The tests set it before Enter, while the hero is still on the ordinary class.
  void ClassLevel(uint32_t level) const { Status().GetClassRecord(Status().GetCurrentClassBit()).level = level; }
  static void Record(uint32_t itemId, uint32_t kind, uint32_t requiredLevel = 0, uint16_t part = 0) {
    TItemRecord record;
    record.itemId = itemId;
    record.kind = kind;
    record.requiredLevel = requiredLevel;
    record.armourPart = part;
    record.classMask = 0xFFFFF;
    GetItemManager()->FileRecord(record);
  }
  // Enters the dungeon: the barn room at floor 0, on the class copy.
  void Enter() {
    const QueueRun run = Run("ExtraDungeon", "");
    ASSERT_EQ(run.requests.size(), 2u);
    EXPECT_EQ(run.requests[1].code, SceneTown);
    EXPECT_EQ(run.requests[1].mapName, BarnRoom);
    EXPECT_EQ(run.kinds, (std::vector<std::string>{"TPlayMusicCommand", "TScreenFadeCommand", "TChangeSceneCommand",
                                                   "TChangeSceneCommand", "TSetPauseCommand"}));
    EXPECT_EQ(run.music, std::vector<std::string>{""});
    EXPECT_FLOAT_EQ(run.fade, 1.0f) << "no fade-in";
    EXPECT_EQ(run.stopFlag, 0);
    EXPECT_EQ(*Field().GetFloor(), 0u);
    EXPECT_TRUE(Status().IsExtraClass());
  }
  // Runs the changes in turn on the same dungeon state, so each expectation depends on the ones
  // before it, and a list can be split to alter the clock in between.
  void Walk(const std::vector<Change>& changes) {
    for (size_t k = 0; k < changes.size(); ++k) {
      const Change& c = changes[k];
      // Made anew for each change, so draws left over from one can't answer the next. The count
      // below catches a script that asks for too many as well as too few.
      CRandomScript script;
      for (uint32_t draw : c.draws) script.Queue(draw);
      const QueueRun run = Run("ExtraMapChange", "");
      EXPECT_EQ(script.DrawCount("ExtraMapChange"), c.draws.size()) << "change " << k;
      ASSERT_EQ(run.requests.size(), 2u) << "change " << k;
      EXPECT_EQ(run.requests[0].code, SceneLeaveField);
      EXPECT_EQ(run.requests[1].code, c.code) << "change " << k;
      EXPECT_EQ(run.requests[1].mapName, c.map) << "change " << k;
      EXPECT_EQ(run.requests[1].entry, c.entry) << "change " << k;
      EXPECT_EQ(*Field().GetFloor(), c.floor) << "change " << k;
      const bool floor = c.map != BossRoom && c.map != BarnRoom;
      EXPECT_FLOAT_EQ(run.fade, floor ? 0.0f : 1.0f) << "only a new floor fades in; change " << k;
      EXPECT_EQ(run.music, std::vector<std::string>{c.map == BarnRoom ? "" : MapMusic(c.map)}) << "change " << k;
      EXPECT_EQ(run.stopFlag, 0);
    }
  }
  // Of the dungeon maps only these two, which SetUp hands to Maps, are expected to have a track;
  // the other floors expect an empty name.
  static std::string MapMusic(const std::string& map) { return map == "dun05_10_00.bmap" || map == BossRoom ? map + ".ogg" : ""; }
};

TEST_F(ExtraDungeonTest, AtClassLevelOneTheBarnRoomLeadsToOneFloorThenTheFinalRoom) {
  ClassLevel(1);
  Enter();
  Field().SetTimeLeft(500);
  // Draws 2 and 3 set the block's slots, 10 picks the map, and 4 modulo 3 gives entry 1.
  Walk({Floor({2, 3, 10, 4}, "dun05_10_00.bmap", 1, 1)});
  EXPECT_EQ(*Field().GetTimeLeft(), 0u) << "the clock starts when floor 0 is left";
  // Floor 1 equals the class level, so the final room comes before either slot matters. Running
  // the script again from there leads to the same room and leaves the counter at 1.
  Walk({Boss(1), Boss(1)});
}

TEST_F(ExtraDungeonTest, EachBlockPassesItsBossRoomThenItsBarnRoomOnce) {
  // Level 20 keeps the final room out of reach of this nine-floor walk, so the boss rooms met here
  // come from the blocks' slots.
  ClassLevel(20);
  Enter();
  // Slots 0 and 0: both rooms follow the block's fifth floor, the boss room
  // first. Map numbers skip 49.
  Walk({Floor({5, 10, 48, 0}, "dun05_48_00.bmap", 0, 1), Floor({49, 1}, "dun05_50_00.bmap", 1, 2)});
  // Set in the middle of the run, after floor 0 has been left, so that the check at the end can
  // show later changes don't touch it.
  Field().SetTimeLeft(500);
  // A map draw is taken modulo 59 and moved up by one from 49 on: 58 gives map 59, and 59 * 2 + 10
  // gives map 10. A slot is a draw modulo 5, and its room follows the floor whose number modulo 5
  // equals it: slot 1 comes after floor 6, slot 3 after floor 8, slot 0 after floor 5.
  Walk({Floor({58, 2}, "dun05_59_00.bmap", 2, 3), Floor({59 * 2 + 10, 5}, "dun05_10_00.bmap", 2, 4),
        Floor({0, 3}, "dun05_00_00.bmap", 0, 5), Boss(5), Barn(5),
        // Floor 6 begins a block: slots 1 (boss) and 3 (barn) are drawn first.
        Floor({6, 8, 7, 8}, "dun05_07_00.bmap", 2, 6), Boss(6), Floor({20, 0}, "dun05_20_00.bmap", 0, 7),
        Floor({21, 0}, "dun05_21_00.bmap", 0, 8), Barn(8), Floor({22, 1}, "dun05_22_00.bmap", 1, 9)});
  EXPECT_EQ(*Field().GetTimeLeft(), 500u) << "only leaving floor 0 resets the clock";
}

TEST_F(ExtraDungeonTest, TheFinalRoomComesBeforeTheBlocksBarnRoom) {
  ClassLevel(5);
  Enter();
  // Boss slot 2, barn slot 0: the barn room would follow floor 5.
  Walk({Floor({2, 0, 1, 0}, "dun05_01_00.bmap", 0, 1), Floor({2, 0}, "dun05_02_00.bmap", 0, 2), Boss(2),
        Floor({3, 0}, "dun05_03_00.bmap", 0, 3), Floor({4, 0}, "dun05_04_00.bmap", 0, 4),
        Floor({5, 0}, "dun05_05_00.bmap", 0, 5), Boss(5)});
}

TEST_F(ExtraDungeonTest, WithoutRingNothingOfTheRunChanges) {
  ClassLevel(5);
  Enter();
  Field().SetTimeLeft(500);
  GetItemManager()->SetEquipped(TItem::KindRing, 0, {});
  CRandomScript script;
  const QueueRun run = Run("ExtraMapChange", "");
  EXPECT_TRUE(run.requests.empty());
  EXPECT_EQ(run.texts, std::vector<std::string>{"指輪を装備してください。"});
  // The ring is checked before anything is drawn or counted, so a refused change uses up no random
  // numbers and the run can go on from the same state.
  EXPECT_EQ(script.DrawCount("ExtraMapChange"), 0u);
  EXPECT_EQ(*Field().GetFloor(), 0u);
  EXPECT_EQ(*Field().GetTimeLeft(), 500u);
}

TEST_F(ExtraDungeonTest, TheBarnRoomLetsOnlyExItemsOfTheFirstEightPlainOnesPass) {
  ClassLevel(5);
  // The ids on either side of the limits show the range: 101 and 199 pass, 100 and 200 do not.
  const struct {
    std::vector<std::pair<uint32_t, uint32_t>> bag;  // item id, kind
    bool passes;
  } cases[] = {
      {{}, true},
      {{{150, TItem::KindPlain}, {101, TItem::KindPlain}, {199, TItem::KindPlain}}, true},
      {{{50, TItem::KindPlain}}, false},
      {{{100, TItem::KindPlain}}, false},
      {{{200, TItem::KindPlain}}, false},
      // Other kinds are not examined (the worn weapon and ring are of ids below 101 too).
      {{{50, TItem::KindBuildup}, {60, TItem::KindImportant}}, true},
      // The list is by item id: the ninth plain item is not examined, the eighth is.
      {{{101, 1}, {102, 1}, {103, 1}, {104, 1}, {105, 1}, {106, 1}, {107, 1}, {108, 1}, {250, 1}}, true},
      {{{101, 1}, {102, 1}, {103, 1}, {104, 1}, {105, 1}, {106, 1}, {107, 1}, {250, 1}}, false},
  };
  // Counts on through all the cases, so no two bag items of this test share a serial.
  uint32_t serial = 100;
  for (const auto& c : cases) {
    // A case that passes moves the counter to 1, so it is put back before the next one.
    Field().SetFloor(0);
    std::vector<uint32_t> carried;
    for (const auto& [id, kind] : c.bag) carried.push_back(BagItem(id, kind, ++serial)->serial);
    const QueueRun run = Run("ExtraBarnOut", "");
    EXPECT_EQ(run.requests.size(), c.passes ? 2u : 0u) << c.bag.size() << " items";
    EXPECT_EQ(run.texts, c.passes ? std::vector<std::string>{}
                                  : std::vector<std::string>{"アイテムを持ち込むことは出来ません。"});
    EXPECT_EQ(*Field().GetFloor(), c.passes ? 1u : 0u);
    for (uint32_t s : carried) GetItemManager()->DeleteItemBySerial(s);
    // Commands and messages of one case must not reach the next, so both managers are released.
    // The new event manager knows nothing of the fixture and has to be given its scene, camera
    // frames, hero and hero object again.
    ReleaseEventManager();
    ReleaseMessageWindow();
    GetEventManager()->SetScene(scene);
    GetEventManager()->SetCameraFrames(eye, target);
    GetEventManager()->SetHero(hero);
    GetEventManager()->AddEventObject(smart_ptr<TEventObject>(new TEventObject(hero.get())));
  }
}

TEST_F(ExtraDungeonTest, LeavingKeepsTheFindsTimingOutLosesThemBothFitTheEquipmentToTheClassLevel) {
  const struct {
    const char* script;
    uint32_t entry;
    bool findsKept;
  } cases[] = {{"ExtraDropDungeon", 0, true}, {"ExtraTimeOver", 2, false}};
  for (const auto& c : cases) {
    TItemManager& items = *GetItemManager();
    ClassLevel(10);
    Record(5, TItem::KindPlain);
    Record(105, TItem::KindPlain);
    Record(250, TItem::KindPlain);
    // At class level 10 the weapon needs one level too many and the ring exactly enough, so the
    // pair tests both sides of the limit on leaving.
    Record(3001, TItem::KindWeapon, 11);
    Record(3002, TItem::KindRing, 10);
    const auto weapon = items.CreateItem(3001);
    const auto ring = items.CreateItem(3002);
    items.SetEquipped(TItem::KindWeapon, 0, weapon);
    items.SetEquipped(TItem::KindRing, 0, ring);
    items.PutInBag(weapon);
    items.PutInBag(ring);
    // Has the same item id as the find made later in the dungeon, so only the extraDungeon mark
    // can tell the two apart when the time runs out.
    const auto kept = items.CreateItem(250);
    items.PutInBag(kept);
    Enter();
    // Made on the copy: a find, an Ex item in the bag and one sent to storage.
    const auto find = items.CreateItem(250);
    const auto ex = items.CreateItem(5);
    const auto stored = items.CreateItem(5);
    // While the hero is on the class copy, asking for item 5 makes item 105, which is why both
    // records are filed above.
    ASSERT_EQ(ex->itemId, 105u);
    ASSERT_EQ(find->extraDungeon, 1);
    items.PutInBag(find);
    items.PutInBag(ex);
    items.AddToStorage(stored);
    // Lowered so that the full HP checked after leaving must come from the script.
    Status().SetHp(1);
    Hush();
    const QueueRun run = Run(c.script, "");
    ASSERT_EQ(run.requests.size(), 2u) << c.script;
    EXPECT_EQ(run.requests[1].code, SceneTownFromDungeon);
    EXPECT_EQ(run.requests[1].mapName, Outside);
    EXPECT_EQ(run.requests[1].entry, c.entry);
    EXPECT_FLOAT_EQ(run.fade, 0.0f);
    EXPECT_EQ(run.stopFlag, 0);
    EXPECT_FALSE(Status().IsExtraClass());
    EXPECT_EQ(Status().GetLevel(), 10u);
    EXPECT_EQ(Status().GetHp(), Status().GetMaxHp());
    EXPECT_FALSE(items.GetEquipped(TItem::KindWeapon, 0)) << c.script << ": level 11 comes off";
    EXPECT_EQ(items.GetEquipped(TItem::KindRing, 0), ring) << c.script << ": level 10 stays";
    EXPECT_TRUE(items.IsInBag(weapon->serial)) << "taken off, not lost";
    EXPECT_TRUE(items.IsInBag(kept->serial));
    // Ex items are removed by both ways out, and moving one to storage doesn't save it.
    EXPECT_FALSE(items.GetItem(ex->serial));
    EXPECT_FALSE(items.GetItem(stored->serial));
    EXPECT_EQ(items.IsInBag(find->serial), c.findsKept) << c.script;
    if (c.findsKept) EXPECT_EQ(find->extraDungeon, 0) << "the find is the player's";
    if (!c.findsKept) {
      EXPECT_THAT(run.kinds, testing::Contains("TPlaySoundCommand"));
      EXPECT_TRUE(Sounded(24));
      EXPECT_EQ(GetInterfaceManager()->GetFadeSprite().corners[0].diffuse, 0u) << "white, then black again";
    }
    // Loops over a copy of the map, since deleting from the map being walked would invalidate the
    // iterator. The fixture's own weapon and ring are spared, and the rest goes so that the second
    // case starts without the first one's items.
    for (const auto& [serial, item] : TItemManager::ItemMap(items.GetAllItems())) {
      if (serial != Weapon().serial && serial != Ring().serial) items.DeleteItemBySerial(serial);
    }
  }
}

}  // namespace
}  // namespace script_test
