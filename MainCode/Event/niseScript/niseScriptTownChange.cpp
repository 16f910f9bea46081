// Scene changes other than the plain map walk: back to the title, into a
// town, out of a dungeon, through magic circles, the transporter home and the
// teleport point back to where it was used.
#include <string>

#include "Char/ModelCache.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Common/vornLog.h"
#include "Event/ScriptArguments.h"
#include "Event/TEventManager.h"
#include "Event/niseScript/SceneSteps.h"
#include "Event/niseScript/niseScript.h"
#include "EventCommand/TGameStateCommands.h"
#include "Field/FieldObjectMeshes.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"

namespace niseScript {

namespace {

// MagicChange only shows a notice while this item is not in the bag.
constexpr uint32_t MagicCircleItem = 9701;
constexpr uint32_t BlackStageFlag = 49;
constexpr uint16_t BlackStageValue = 100;
constexpr uint32_t TransporterUsedFlag = 998;
constexpr uint32_t TransporterEntry = 18;
constexpr const char* NotFade = "NotFade";
// Names are compared whole and exactly; a town map not listed here is entered under the name the
// script gave.
const char* const TownBases[] = {"twn00f_00_00.bmap", "hus00f_02_00.bmap", "hus00f_03_00.bmap",
                                 "hus00f_04_00.bmap", "hus00f_06_00.bmap"};

bool IsTownBase(const std::string& name) {
  for (const char* base : TownBases) {
    if (name == base) return true;
  }
  return false;
}

// map:entry:option: the change to the map of the code, the fade-in left out
// for "NotFade"; a town base becomes the town of the story's stage.
void ChangeWithOption(uint32_t code, std::string argument) {
  // Fields are taken from the front of argument, so the reads must keep the order map, entry,
  // option. With "a.bmap:3:NotFade" the scene is queued for a.bmap at entry 3 and no fade-in
  // follows.
  std::string field;
  NextScriptField(field, argument);
  std::string map = field;
  NextScriptField(field, argument);
  const uint32_t entry = ScriptNumber(field);
  // The variant is chosen before the music is queued, so music and scene are given the same map
  // name.
  if (code == SceneTown && IsTownBase(map)) map = TownVariant(map);
  // The flag takes effect at once, while the steps below only join the queue and run later in this
  // order.
  FieldStopFlag = 1;
  QueueMapMusic(map);
  QueueFadeOut();
  QueueHandOver();
  QueueScene(code, map, entry);
  NextScriptField(field, argument);
  // A missing or different option still fades in; only the exact word leaves it out.
  if (field != NotFade) QueueFadeIn();
  QueueRelease();
}

}  // namespace

// Follows the order of the other changes, but queues no fade-in before the release.
void TitleChange(uint32_t, std::string) {
  FieldStopFlag = 1;
  QueueMusic("");
  QueueFadeOut();
  QueueHandOver();
  QueueScene(SceneTitle, "", 0);
  QueueRelease();
}

void TownChange(uint32_t, std::string argument) { ChangeWithOption(SceneTown, std::move(argument)); }

// The argument is map:entry; what is left after the map is read whole as the entry, so no option
// can follow it. The model cache and the dropped item meshes are released immediately, ahead of
// the queued fade.
void DropDungeon(uint32_t, std::string argument) {
  std::string map;
  NextScriptField(map, argument);
  ReleaseModelCache();
  ClearDroppedItemMeshes();
  FieldStopFlag = 1;
  QueueMapMusic(map);
  QueueFadeOut();
  QueueHandOver();
  if (map == MainTown) map = TownVariant(map);
  QueueScene(SceneTownFromDungeon, map, ScriptNumber(argument));
  QueueFadeIn();
  QueueRelease();
}

// Without the item it returns before the field is stopped or anything is queued.
void MagicChange(uint32_t, std::string argument) {
  if (!GetItemManager()->HasItemInBag(MagicCircleItem)) {
    GetInterfaceManager()->ShowNotice("魔方陣が描かれている。", false);
    return;
  }
  ChangeWithOption(SceneDungeon, std::move(argument));
}

// The flag must equal 100 exactly: at 99 or 101 the script does nothing.
void BlackChange(uint32_t, std::string argument) {
  if (GetEventManager()->GetGlobalFlag(BlackStageFlag) != BlackStageValue) return;
  ChangeWithOption(SceneDungeon, std::move(argument));
}

// Stores where the hero stands, then queues the way to the main town. The return point must be
// taken first, while the current field and hero are still those being left; TP reads it later.
void ReturnChange(uint32_t, std::string) {
  TEventManager* events = GetEventManager();
  const TFieldRecord* field = GetFieldManager()->GetCurrentField();
  TCharacter* hero = events->GetHero();
  // Without a hero or a usable map file the earlier return point stays untouched, and the trip to
  // town still goes ahead.
  if (field != nullptr && field->mapFile != "null" && hero != nullptr) {
    ReturnPointIsTown = FieldKind;
    ReturnPointMapName = field->mapFile;
    D3DXVECTOR3 position(0, 0, 0);
    hero->GetModel().GetBodyNode()->GetPositionRelativeTo(nullptr, position);
    const D3DXVECTOR3 direction = hero->GetDirection();
    for (int i = 0; i < 3; ++i) {
      ReturnPointPosition[i] = position[i];
      ReturnPointDirection[i] = direction[i];
    }
  }
  // Read once, because it decides both the cache release here and the scene code queued below.
  const bool fromDungeon = BackFromDungeonFlag != 0;
  if (fromDungeon) {
    ReleaseModelCache();
    ClearDroppedItemMeshes();
  }
  // Written only when zero, so another value already in the flag is kept.
  if (events->GetGlobalFlag(TransporterUsedFlag) == 0) events->SetGlobalFlag(TransporterUsedFlag, 1);
  Queue(new TSetPauseCommand(1));
  const std::string town = TownVariant(MainTown);
  QueueMapMusic(town);
  QueueFadeOut();
  QueueHandOver();
  QueueScene(fromDungeon ? SceneTownFromDungeon : SceneTown, town, TransporterEntry);
  QueueFadeIn();
  QueueRelease();
}

void TP(uint32_t eventNumber, std::string) {
  // Before the transporter has stored a return point there is nowhere to go
  // back to (Before_TP keeps the point's trigger off until then).
  if (ReturnPointMapName.empty()) {
    vornSDK::Common::WriteLogLine("TP: no return point is stored; the teleport point does nothing");
    return;
  }
  // The entry is the largest uint32_t and no option follows, so the town branch fades in. The
  // saved kind picks the script: zero goes through MapChange, anything else through TownChange.
  const std::string argument = ReturnPointMapName + ":4294967295";
  if (ReturnPointIsTown == 0) {
    MapChange(eventNumber, argument);
  } else {
    TownChange(eventNumber, argument);
  }
}

// Makes the same test as TP, so the trigger is turned off in just the case where TP would do
// nothing.
void Before_TP(uint32_t eventNumber, std::string) {
  if (ReturnPointMapName.empty()) {
    TriggerOff(eventNumber, "");
  } else {
    MapEffect(eventNumber, "689:0:0:0:1");
  }
}

}  // namespace niseScript
