/*
 * Plays a gate guard's whole talk from one Gate record, from holding the hero to walking him to
 * the gate's place. Positions are taken before the first turn, and one decision on whether the
 * guard turns serves both his turn to the hero and his turn back.
 */
#include "Event/niseScript/Town/GateTalk.h"

#include "Char/TCharacter.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Talk/TalkSteps.h"

namespace niseScript::town {

void GateTalk(const Gate& gate) {
  TEventObject* hero = FindObject(0);
  TEventObject* guard = FindObject(gate.guard);
  HoldInIdle(hero);
  if (gate.held) HoldInIdle(guard);
  TEventActor* heroActor = MakeActor(hero, 1);
  TEventActor* guardActor = MakeActor(guard, 0);
  SetMotion(hero, 0, 1);
  Barrier();
  // Positions and the guard's facing are those of now, before anything moves.
  const D3DXVECTOR3 heroAt = PositionOf(hero);
  const D3DXVECTOR3 guardAt = PositionOf(guard);
  if (guard != nullptr) TurnToward(hero, guardAt);
  ActorSlide(heroActor, true);
  ActorSlide(guardActor, true);
  const bool turns = gate.held && guard != nullptr;
  D3DXVECTOR3 facing{0, 0, 1};
  if (turns) {
    TurnToward(guard, heroAt);
    facing = guard->GetCharacter()->GetDirection();
  }
  Speaker(gate.plate);
  WindowFade(WindowAndPlate, true);
  Barrier();
  for (const std::vector<std::string_view>& page : gate.pages) {
    for (const std::string_view line : page) Line(line);
    WaitButton();
    ClearWindow();
  }
  Barrier();
  ActorSlide(heroActor, false);
  ActorSlide(guardActor, false);
  Barrier();
  WindowFade(WindowAndPlate, false);
  // A point ahead of where the guard stood, so he takes up his earlier facing: at (5, 0, 2) facing
  // (0, 0, 1) he turns toward (5, 0, 3).
  if (turns) TurnToward(guard, guardAt + facing);
  if (gate.place != NoPlace) {
    TurnToFacing(hero, gate.place);
    WalkTo(hero, gate.place);
  }
}

}  // namespace niseScript::town
