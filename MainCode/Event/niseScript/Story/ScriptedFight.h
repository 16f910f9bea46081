// The scripted fights' steps: a fight on an event map spawns a leader whose
// watch re-arms the trigger of an event object (its event list starts the
// after-fight scene), the rest of the band around him, with the map window
// and the return item withheld until the next map's loop is built.
//
//   using namespace niseScript;
//   ScriptRun run("Event_02_01");
//   story::OpenFight();                       // both withheld, the hero at rest
//   story::CountDefeat(3021);                 // a leader who leaves beaten but alive
//   story::SpawnLeader(51002, 3021, 3, 101, 20, 0);
//   story::SpawnBand(3021, 2, 102, 107);
//   story::PanelIn();
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <string>

class TEventActor;
class TEventObject;

namespace niseScript::story {

// The trigger watch's two forms: a share of the maximum hit points (the fight
// ends at or below it, or at once when he has left the field), or 0 with a
// countdown of tests from the first in which he had none left.
inline constexpr uint16_t EndsAtFifth = 20;
inline constexpr uint16_t EndsWhenFallen = 0;
inline constexpr uint32_t FallenCountdown = 80;
// The event object on every fight map whose trigger the leader's watch drives.
inline constexpr uint32_t FightWatcher = 51002;

// MapAllowedFlag and ReturnItemAllowedFlag := 0; filed: the hero's looping
// rest motion.
void OpenFight();
// One more defeat of the monster in the enemy book, at once (a monster
// without a row or a book entry is said once in the log instead).
void CountDefeat(uint32_t monsterId);
// Filed: the leader spawned on the point, the watcher's trigger re-armed on
// him. Not filed, and said once, when the watcher or its trigger is missing.
uint32_t SpawnLeader(uint32_t watcher, uint32_t monsterId, uint32_t level, uint32_t pointId, uint16_t hpPercentage,
                     uint32_t countdown);
// Filed: one of the monster on each point from first to last.
void SpawnBand(uint32_t monsterId, uint32_t level, uint32_t firstPoint, uint32_t lastPoint);

// The short close of a fight (Event_NN_01_01): the field frozen at once, the
// music given 80 frames to fade, the screen darkened, the next scene's map
// (code as SceneChange's) at the entry, and the field released there.
void CloseFightInto(const std::string& map, uint32_t entry, uint32_t code);

// The opening of a scene where the hero faces one other (the speaker): the
// scene opened with the map forbidden, both holding their motion while idle,
// filed: the hero's looping rest; the hero's figure on the left and the
// speaker's on the right; filed: camera on and the shot.
struct FaceOff {
  TEventObject* speaker = nullptr;
  TEventActor* heroActor = nullptr;
  TEventActor* speakerActor = nullptr;
};
FaceOff OpenFaceOff(uint32_t speaker, const D3DXVECTOR3& eye, const D3DXVECTOR3& target);

}  // namespace niseScript::story
