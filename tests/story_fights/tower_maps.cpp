/*
 * Steers a headless game onto the tower's maps and reads back what the fight tests check. Entering
 * a fight first drops the event left by an earlier scene, then loads the map and steps frames
 * until the event manager is no longer busy. The readers at the end take log entries and find
 * their live commands by serial, so a null entry or a vanished command gives a plain negative
 * answer.
 */
#include "tower_maps.h"

#include "Char/TCharacter.h"
#include "EnemyBookManager/TEnemyBookManager.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Field/TFieldObjectManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "Status/TEnemyStatus.h"
#include "Status/TMonsterData.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "field_steps.h"
#include "support/replay/replay.h"

namespace tower {

bool NewGame(vorn_test::HeadlessGame& game) {
  if (!field_steps::NewGame(game)) return false;
  GetEventManager()->SetGlobalFlag(AmbushGate, 1);
  return true;
}

bool Enter(vorn_test::HeadlessGame& game, uint32_t code, const std::string& map, uint32_t entry) {
  // As a field loop leaves on a scene change: its map's enemies go with it.
  if (GetFieldManager()->GetCurrentField() != nullptr) GetFieldManager()->LeaveMap();
  field_steps::Request(game, code, map, entry);
  game.Step(2);
  // Any code but SceneTown is taken to need a battle loop. The field is looked at only when that
  // loop is in front.
  const bool running = code == SceneTown ? game.FrontLoop<TTownLoop>() != nullptr : game.FrontLoop<TBattleLoop>() != nullptr;
  return running && GetFieldManager()->GetCurrentField()->mapFile == map;
}

int Play(vorn_test::HeadlessGame& game, int cap, const std::function<bool(int)>& each) {
  constexpr uint32_t ConfirmButton = 0x10, FastButton = 0x20;
  bool pressed = false;
  int frame = 0;
  for (; frame < cap; ++frame) {
    // A fresh press each time: nothing is pressed in the frame after one.
    const bool press = !pressed && GetMessageWindow()->pageMarkShown;
    game.HoldButtons(FastButton | (press ? ConfirmButton : 0));
    pressed = press;
    game.Step(1);
    if (!each(frame)) break;
  }
  // Buttons stay held between steps, so they are released before the caller goes on. A result
  // equal to cap means that the callback never ended the run.
  game.HoldButtons(0);
  return frame;
}

bool IntoTheFight(vorn_test::HeadlessGame& game, const std::string& map) {
  // An event still running from the last scene would keep the manager busy in the wait below.
  DropEvent();
  if (!Enter(game, SceneDungeon, map)) return false;
  for (int frame = 0; frame < 60 && GetEventManager()->IsBusy(); ++frame) game.Step(1);
  return !GetEventManager()->IsBusy() && EnemyOn(FightLeaderPoint(map)) != nullptr;
}

void DropEvent() {
  TEventManager& events = *GetEventManager();
  events.HoldEvent();
  // Restoring an empty held event leaves nothing of the old one to play on.
  events.RestoreEvent(TEventManager::HeldEvent());
  GetMessageWindow()->ClearCommands();
  FieldStopFlag = 0;
}

TCharacter* EnemyOn(uint32_t pointId) { return vorn_test::FieldEnemyOn(pointId); }

TEnemyStatus* StatusOf(const TCharacter* enemy) {
  // A character can still be on the field after its status was removed, so the status is asked for
  // first.
  if (enemy == nullptr || !GetStatusManager()->HasEnemyStatus(enemy->GetId())) return nullptr;
  return GetStatusManager()->GetEnemyStatus(enemy->GetId());
}

size_t EnemyCount() {
  size_t count = 0;
  for (const auto& [id, enemy] : GetFieldManager()->GetObjectManager()->GetCharacters()) {
    if (GetStatusManager()->HasEnemyStatus(id)) ++count;
  }
  return count;
}

uint16_t Defeats(uint32_t monsterId) {
  const TMonsterData* monster = GetStatusManager()->GetMonsterData(monsterId);
  // The book is keyed by the monster's book number, not its id; no entry counts as zero defeats.
  const TEnemyBookEntry* entry = GetEnemyBookManager()->GetEntry(monster->BookNumber);
  return entry != nullptr ? entry->GetDefeatCount() : 0;
}

bool On(const std::string& map) {
  return GetFieldManager()->GetCurrentField() != nullptr && GetFieldManager()->GetCurrentField()->mapFile == map;
}

const script_kit::LogEntry* Entry(const script_kit::FilingLog& log, const std::string& form) {
  for (const script_kit::LogEntry& entry : log.Entries()) {
    if (entry.Form() == form) return &entry;
  }
  return nullptr;
}

const script_kit::LogEntry* FirstOf(const script_kit::FilingLog& log, const std::string& className) {
  for (const script_kit::LogEntry& entry : log.Entries()) {
    if (entry.className == className) return &entry;
  }
  return nullptr;
}

bool Started(const script_kit::LogEntry* entry) {
  const TEventCommand* command = entry == nullptr ? nullptr : GetEventManager()->GetCommand(entry->serial);
  return command != nullptr && !GetEventManager()->IsPending(command);
}

bool Done(const script_kit::LogEntry* entry) {
  const TEventCommand* command = entry == nullptr ? nullptr : GetEventManager()->GetCommand(entry->serial);
  return command != nullptr && command->GetDoneFlag();
}

bool Typing(const script_kit::LogEntry* entry) {
  const auto* text =
      entry == nullptr ? nullptr : dynamic_cast<const TMessageCommand*>(GetEventManager()->GetCommand(entry->serial));
  // Sizes are compared, not contents: 5 of 12 typed answers true, 12 of 12 false. A command of
  // another class fails the cast and answers false.
  return text != nullptr && text->GetText().size() < entry->raw.at(0).text.size();
}

uint32_t MotionOf(uint32_t number) {
  const TEventObject* object = GetEventManager()->GetEventObject(number);
  const vornSDK::DX8::CMesh8* mesh =
      object == nullptr || !object->HasCharacter() ? nullptr : object->GetCharacter()->GetMainMesh();
  return mesh == nullptr ? 0xFFFFFFFF : mesh->motion;
}

}  // namespace tower
