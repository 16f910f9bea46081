/*
 * Puts three position readers into the shared MapReadings table, so code that calls through the
 * table needs no character header. Calls through these entries have to wait until the install
 * function has run.
 */
#include "Char/CharacterMapReadings.h"

#include "Char/TCharacter.h"
#include "Global/EventServices.h"
#include "Map/MapReadings.h"

namespace {

// Without a hero it returns false and leaves both outputs untouched.
bool HeroPlace(D3DXVECTOR3& at, D3DXVECTOR3& facing) {
  const TCharacter* hero = GetEventHero();
  if (hero == nullptr) return false;
  hero->GetBodyNode()->GetPositionRelativeTo(nullptr, at);
  facing = hero->GetDirection();
  return true;
}

D3DXVECTOR3 CharacterPosition(const vornSDK::VTL::smart_ptr<TCharacter>& character) {
  return character->GetPosition();
}
D3DXVECTOR3 FigurePosition(const TCharacter& figure) { return figure.GetPosition(); }

}  // namespace

void InstallCharacterMapReadings() {
  MapReadings.heroPlace = &HeroPlace;
  MapReadings.characterPosition = &CharacterPosition;
  MapReadings.figurePosition = &FigurePosition;
}
