// The tower's maps of the sample game as the fight tests enter them: a new
// game (weapon and ring worn) with the ambush's gate flag already set, so
// that no scene record fires on arrival unless a test asks for it; the
// leader of a fight found by the point he was spawned on.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <functional>
#include <string>

#include "support/game/headless_game.h"
#include "support/script/filing_log.h"

class TCharacter;
class TEnemyStatus;

namespace tower {

inline constexpr uint32_t AmbushGate = 9302;
inline constexpr uint32_t Thief = 3021, Leader = 3020, Guardian = 3030, Demon = 3060;

// A new game, the ambush's gate closed; false when it did not start.
bool NewGame(vorn_test::HeadlessGame& game);
// The map built by a loading loop (code 0 dungeon, 1 town) at the entry and
// one frame of it run; true once its loop runs that map.
bool Enter(vorn_test::HeadlessGame& game, uint32_t code, const std::string& map, uint32_t entry = 0);
// The point a fight map's leader is spawned on (101 for the thieves, 100
// for the Guardian and the band leader).
inline uint32_t FightLeaderPoint(const std::string& map) { return map == "id_02_01.bmap" ? 101 : 100; }
// The fight map entered and its fight sub-event played out (the panel back);
// true once the fight's leader stands on the field.
bool IntoTheFight(vorn_test::HeadlessGame& game, const std::string& map);
// What an event left behind dropped (its queues, its pending commands, the
// frozen field), as a test that has seen enough of a scene wants it.
void DropEvent();
// Frames with confirm tapped whenever the page mark shows and the texts typed
// ten characters a frame; `each` sees the frame's number after it ran and
// ends the run by answering false. Answers the frames run.
int Play(vorn_test::HeadlessGame& game, int cap, const std::function<bool(int)>& each);
// The field enemy spawned on the point (its status's start), else null.
TCharacter* EnemyOn(uint32_t pointId);
TEnemyStatus* StatusOf(const TCharacter* enemy);
// The field enemies with a status.
size_t EnemyCount();
// The defeats the enemy book holds for the monster.
uint16_t Defeats(uint32_t monsterId);

// A scene read as it plays, through the log of its filing.
bool On(const std::string& map);
// The entry of the form, or the first of the class; null when none was filed.
const script_kit::LogEntry* Entry(const script_kit::FilingLog& log, const std::string& form);
const script_kit::LogEntry* FirstOf(const script_kit::FilingLog& log, const std::string& className);
// The entry's command handed out of the pending list (playing or played),
// and done; both false once the next map's load has let the commands go.
bool Started(const script_kit::LogEntry* entry);
bool Done(const script_kit::LogEntry* entry);
// A message entry that has begun typing and not yet typed all of its text.
bool Typing(const script_kit::LogEntry* entry);
// The motion the event object's figure plays (0xFFFFFFFF without one).
uint32_t MotionOf(uint32_t number);

}  // namespace tower
