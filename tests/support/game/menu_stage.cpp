/*
 * Puts a scene and a hero into the event manager before a menu test, and takes the hero out again
 * after it.
 */
#include "support/game/menu_stage.h"

#include "Char/CharacterCreation.h"
#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "support/d3dx_matrices.h"
#include "support/game/requested_sounds.h"

namespace vorn_test {

void SetUpMenuStage(vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene, vornSDK::VTL::smart_ptr<TCharacter>& hero) {
  scene = vornSDK::DX8::CreateFrame("scene", Identity());
  GetEventManager()->SetScene(scene);
  hero = CreateHero(false, {0, 0, 0}, {0, 0, 1}, scene);
  GetEventManager()->SetHero(hero);
  GetStatusManager()->GetHeroStatus()->ChangeClass(0x1);
  FieldKind = 1;
  // Comes last, so that sounds asked for while the hero is made or changes class stay out of the
  // test's first take.
  TakeRequestedSe();
}

void TearDownMenuStage(vornSDK::VTL::smart_ptr<TCharacter>& hero) {
  GetEventManager()->SetHero(vornSDK::VTL::smart_ptr<TCharacter>());
  hero.reset();
}

}  // namespace vorn_test
