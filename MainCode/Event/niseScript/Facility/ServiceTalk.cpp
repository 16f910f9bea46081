/*
 * Builds a keeper's talk as one sequence split by barriers: both figures settle and turn, slide
 * in, page through the greeting, slide out, and then the caller's menu runs before the panel
 * returns.
 */
#include "Event/niseScript/Facility/ServiceTalk.h"

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Talk/ScriptKit.h"

namespace niseScript::service {

void ServiceTalk(const Keeper& keeper, const std::vector<std::vector<std::string_view>>& greeting,
                 const vornSDK::VTL::smart_ptr<TEventCommand>& menu) {
  TEventObject* hero = FindObject(0);
  TEventObject* speaker = FindObject(keeper.object);
  HoldInIdle(hero);
  HoldInIdle(speaker);
  TEventActor* heroActor = MakeActor(hero, 1);
  TEventActor* speakerActor = MakeActor(speaker, 0);
  SetMotion(hero, 0, 1);
  Barrier();
  // Positions and the keeper's facing are those of now.
  const D3DXVECTOR3 speakerAt = PositionOf(speaker);
  D3DXVECTOR3 facing(0, 0, 1);
  // Without a keeper object nobody turns, but the greeting and menu still follow.
  if (speaker != nullptr) {
    TurnToward(hero, speakerAt);
    if (keeper.facesTheHero) {
      // Read before the keeper is turned, since the turn back needs this direction.
      facing = speaker->GetCharacter()->GetDirection();
      TurnToward(speaker, PositionOf(hero));
    }
  }
  story::PanelOut();
  Speaker(keeper.plate);
  WindowFade(WindowAndPlate, true);
  ActorSlide(heroActor, true);
  ActorSlide(speakerActor, true);
  Barrier();
  // One button press per page: pages of three lines and one line take two presses.
  for (size_t page = 0; page < greeting.size(); ++page) {
    for (const std::string_view line : greeting[page]) Line(line);
    WaitButton();
    ClearWindow();
  }
  Barrier();
  ActorSlide(heroActor, false);
  ActorSlide(speakerActor, false);
  Barrier();
  WindowFade(PlateAlone, false);
  Barrier();
  GetEventManager()->AddCommand(menu, true);
  if (keeper.facesTheHero) {
    Barrier();
    // TurnToward takes a point, so position (10,0,5) with facing (0,0,1) gives (10,0,6).
    if (speaker != nullptr) TurnToward(speaker, speakerAt + facing);
  }
  story::PanelIn();
}

}  // namespace niseScript::service
