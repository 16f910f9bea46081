// The timed extra dungeon: entering it, leaving the barn room, every change
// between its floors, and the two ways out. The hero plays a copy of the
// current class from level 1; the real class level is the number of floors.
// In every block of five floors the run passes at most once through the boss
// room and once through the barn room, after floors drawn when the block
// begins.
#include <string>
#include <utility>

#include "Char/ModelCache.h"
#include "Common/vornRandom.h"
#include "Common/vornString.h"
#include "Event/TEventManager.h"
#include "Event/niseScript/EquipmentRefusal.h"
#include "Event/niseScript/SceneSteps.h"
#include "Event/niseScript/niseScript.h"
#include "EventCommand/TNoticeSoundCommands.h"
#include "EventCommand/TScreenCommands.h"
#include "Field/FieldObjectMeshes.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace niseScript {

namespace {

constexpr const char* BarnRoom = "dun05_ext00.bmap";
constexpr const char* BossRoom = "dun05_49_00.bmap";
constexpr const char* Outside = "hus00f_09_00.bmap";
// Floors are drawn from the 59 maps other than the boss room's number.
constexpr uint32_t BossMapNumber = 49;
constexpr uint32_t FloorMaps = 59;
constexpr uint32_t FloorEntries = 3;
constexpr uint32_t BlockSize = 5;
// Only the bag's plain items are examined when the hero leaves the barn room.
constexpr uint32_t ExaminedKind = 1;
constexpr uint16_t ExaminedCount = 8;
constexpr uint32_t FirstExItem = 101;
constexpr uint32_t EndOfExItems = 200;
constexpr uint32_t TimeOverSe = 24;
constexpr uint32_t White = 0xFFFFFF;

// The rooms of the current block of five floors; not saved.
uint16_t bossSlot = 0;
uint16_t barnSlot = 0;
bool bossRoomDone = false;
bool barnRoomDone = false;

THeroStatus& Hero() { return *GetStatusManager()->GetHeroStatus(); }

void ForgetTheField() {
  ReleaseModelCache();
  ClearDroppedItemMeshes();
}

// Back to the class table's record of the class, with full hit points; what
// asks for more than its level comes off (equal stays on).
void LeaveTheClassCopy() {
  THeroStatus& hero = Hero();
  hero.ChangeClass(hero.GetCurrentClassBit());
  const uint32_t level = hero.GetLevel();
  TItemManager& items = *GetItemManager();
  const std::pair<uint32_t, uint32_t> slots[] = {{TItem::KindWeapon, 0},
                                                 {TItem::KindRing, 0},
                                                 {TItem::KindArmour, 0},
                                                 {TItem::KindArmour, 1},
                                                 {TItem::KindArmour, 2}};
  for (const auto& [kind, part] : slots) {
    const TItemManager::ItemPtr item = items.GetEquipped(kind, part);
    if (item && item->requiredLevel > level) items.Unequip(item->serial);
  }
}

void QueueRoom(uint32_t code, const char* map) {
  QueueFadeOut();
  QueueHandOver();
  QueueScene(code, map, 0);
}

}  // namespace

void ExtraDungeon(uint32_t, std::string) {
  ForgetTheField();
  FieldStopFlag = 1;
  Hero().EnterExtraClass();
  GetFieldManager()->SetFloor(0);
  QueueMusic("");
  QueueRoom(SceneTown, BarnRoom);
  QueueRelease();
}

void ExtraBarnOut(uint32_t, std::string) {
  if (!WearsWeaponAndRing()) return;
  TItemManager::ItemList carried;
  GetItemManager()->ListItems(carried, ExaminedKind, TItemManager::ListBag, 0, ExaminedCount);
  for (const auto& entry : carried) {
    const uint32_t id = entry.second->itemId;
    if (id < FirstExItem || id >= EndOfExItems) {
      RefuseWithoutEquipment("アイテムを持ち込むことは出来ません。");
      return;
    }
  }
  ExtraMapChange(0, "");
}

void ExtraMapChange(uint32_t, std::string) {
  if (!WearsWeaponAndRing()) return;
  ForgetTheField();
  FieldStopFlag = 1;
  TFieldManager& field = *GetFieldManager();
  uint16_t floor = *field.GetFloor();
  if (floor == 0) {
    // Slots left from an earlier run must not send the hero anywhere before floor 1.
    field.ResetTimeLeft();
    bossRoomDone = true;
    barnRoomDone = true;
  }
  const uint32_t level = Hero().GetClassLevel();
  if (floor >= level) {
    QueueMapMusic(BossRoom);
    QueueRoom(SceneDungeon, BossRoom);
  } else if (floor % BlockSize == bossSlot && !bossRoomDone) {
    QueueMapMusic(BossRoom);
    QueueRoom(SceneDungeon, BossRoom);
    bossRoomDone = true;
  } else if (floor % BlockSize == barnSlot && !barnRoomDone) {
    QueueMusic("");
    QueueRoom(SceneTown, BarnRoom);
    barnRoomDone = true;
  } else {
    field.SetFloor(++floor);
    vornSDK::Common::CRandom& random = vornSDK::Common::GetRandom();
    if (floor % BlockSize == 1) {
      bossRoomDone = false;
      barnRoomDone = false;
      bossSlot = static_cast<uint16_t>(random.Next() % BlockSize);
      barnSlot = static_cast<uint16_t>(random.Next() % BlockSize);
    }
    uint32_t number = random.Next() % FloorMaps;
    if (number >= BossMapNumber) ++number;
    const std::string map = vornSDK::Common::MakeString("dun05_%02u_00.bmap", number);
    QueueMapMusic(map);
    QueueFadeOut();
    QueueHandOver();
    QueueScene(SceneDungeon, map, random.Next() % FloorEntries);
    QueueFadeIn();
  }
  QueueRelease();
}

void ExtraDropDungeon(uint32_t, std::string) {
  LeaveTheClassCopy();
  ForgetTheField();
  GetItemManager()->RemoveExtraClassItems();
  FieldStopFlag = 1;
  QueueMusic("");
  QueueFadeOut();
  QueueHandOver();
  QueueScene(SceneTownFromDungeon, Outside, 0);
  QueueFadeIn();
  QueueRelease();
}

void ExtraTimeOver(uint32_t, std::string) {
  FieldStopFlag = 1;
  LeaveTheClassCopy();
  GetItemManager()->RemoveExtraDungeonItems();
  ForgetTheField();
  QueueMusic("");
  Queue(new TPlaySoundCommand(TimeOverSe));
  Queue(new TScreenColorCommand(White));
  QueueFadeOut();
  QueueHandOver();
  QueueScene(SceneTownFromDungeon, Outside, 2);
  QueueFadeIn();
  Queue(new TScreenColorCommand(0));
  QueueRelease();
}

}  // namespace niseScript
