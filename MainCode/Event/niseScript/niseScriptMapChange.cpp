// The walk from one map into the next, and the road into a loaded game. Both
// stop the field at once and queue the change: music, fade-out, the hand-over
// to the loading loop (code 3), the target scene, fade-in and the release of
// the field.
#include "Char/ModelCache.h"
#include "Event/ScriptArguments.h"
#include "Event/TEventManager.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/niseScript/EquipmentRefusal.h"
#include "Event/niseScript/Talk/TalkSteps.h"
#include "Event/niseScript/niseScript.h"
#include "EventCommand/TGameStateCommands.h"
#include "EventCommand/TSaveLoadCommands.h"
#include "Field/FieldObjectMeshes.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Item/TItemManager.h"

namespace niseScript {

namespace {

// Hands the new command to a smart pointer at once, so callers must not keep or delete it. These
// commands go to the event manager, not to an object's own queue.
void Queue(TEventCommand* command) { GetEventManager()->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(command)); }

constexpr uint32_t WeaponKind = 8;
constexpr uint32_t RingKind = 16;

}  // namespace

// The wait for the button must stand between the message and its clearing, or the text would be
// taken away before the player has confirmed it.
void RefuseWithoutEquipment(const std::string& text) {
  HoldHeroStanding("RefuseWithoutEquipment");
  Queue(new TMessageWindowFadeCommand(1, 1));
  Queue(new TMessageCommand(text, 1));
  Queue(new TWaitButtonCommand);
  Queue(new TClearMessageCommand);
  Queue(new TMessageWindowFadeCommand(1, 0));
}

// More than a query: a false answer has already queued its message, so callers just return. The
// weapon is tested first, and a hero lacking both gets only the weapon's message.
bool WearsWeaponAndRing() {
  TItemManager& items = *GetItemManager();
  if (!items.GetEquipped(WeaponKind, 0)) {
    RefuseWithoutEquipment("武器を装備してください。");
    return false;
  }
  if (!items.GetEquipped(RingKind, 0)) {
    RefuseWithoutEquipment("指輪を装備してください。");
    return false;
  }
  return true;
}

void MapChange(uint32_t, std::string argument) {
  // Comes before any change, so a refused walk leaves the caches and the stop flag untouched.
  if (!WearsWeaponAndRing()) return;
  ReleaseModelCache();
  ClearDroppedItemMeshes();
  FieldStopFlag = 1;
  std::string field;
  NextScriptField(field, argument);
  const std::string mapName = field;
  NextScriptField(field, argument);
  const uint32_t entry = ScriptNumber(field);
  NextScriptField(field, argument);
  const std::string* music = GetFieldManager()->GetFieldMusic(mapName);
  // A map without a music entry gets an empty name.
  Queue(new TPlayMusicCommand(music != nullptr ? *music : std::string()));
  Queue(new TScreenFadeCommand(0, 1.0f, 0.05f, 1));
  Queue(new TChangeSceneCommand(SceneLeaveField, "", 0));
  Queue(new TChangeSceneCommand(SceneDungeon, mapName, entry));
  // Only the exact third field "NotFade" leaves the fade-in out; the screen then stays dark until
  // something else lightens it.
  if (field != "NotFade") Queue(new TScreenFadeCommand(1, 0.0f, 0.05f, 0));
  Queue(new TSetPauseCommand(0));
}

// Checks no equipment, unlike MapChange. The map and entry number are read from the argument now,
// before the queued load has run.
void LoadChange(uint32_t, std::string argument) {
  FieldStopFlag = 1;
  std::string mapName;
  NextScriptField(mapName, argument);
  Queue(new TPlayMusicCommand(""));
  Queue(new TScreenFadeCommand(0, 1.0f, 0.05f, 1));
  Queue(new TChangeSceneCommand(SceneLeaveField, "", 0));
  // The load stands between leaving the old field and entering the new map, so the map is entered
  // after the load command has had its turn.
  Queue(new TLoadGameCommand);
  Queue(new TChangeSceneCommand(SceneTown, mapName, ScriptNumber(argument)));
  Queue(new TScreenFadeCommand(1, 0.0f, 0.05f, 0));
  Queue(new TSetPauseCommand(0));
}

}  // namespace niseScript
