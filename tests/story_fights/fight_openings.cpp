/*
 * Takes a new game through one story scene to its fight, starting the scene by standing the hero
 * on its record, and stops at the first step that fails with the reason in `why`.
 */
#include "fight_openings.h"

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "Loop/TBattleLoop.h"
#include "field_steps.h"
#include "tower_maps.h"

namespace tower {

bool PlayIntoTheFight(vorn_test::HeadlessGame& game, const FightOpening& opening, std::string& why,
                      const std::function<void()>& each) {
  if (!field_steps::NewGame(game)) return why = "no new game", false;
  if (!Enter(game, SceneDungeon, opening.sceneMap, opening.entry)) return why = "the scene's map did not run", false;
  TEventManager& events = *GetEventManager();
  // An event already running after the entry needs no record, so the hero stays where he is.
  if (!events.IsBusy()) {
    if (!events.HasEventObject(opening.record)) return why = "no scene record", false;
    events.GetHero()->SetPosition(events.GetEventObject(opening.record)->GetFrame()->GetPosition());
  }
  constexpr int Cap = 4000;
  // `each` runs before the test, so it also sees the frame that ends the play.
  const int frames = Play(game, Cap, [&](int) {
    if (each) each();
    return !(On(opening.fightMap) && game.FrontLoop<TBattleLoop>() != nullptr);
  });
  if (frames == Cap) return why = "the scene did not lead into its fight", false;
  return true;
}

}  // namespace tower
