/*
 * Forwards each reading through a function pointer in one shared table, so the map code needs no
 * link to the character and status libraries.
 */
#include "Map/MapReadings.h"

#include "Global/InstalledHook.h"

TMapReadings MapReadings;

// Both references go straight to the hook; nothing is written to them here.
bool ReadHeroPlace(D3DXVECTOR3& at, D3DXVECTOR3& facing) {
  return VORN_HOOK(MapReadings.heroPlace, "HeroPlace")(at, facing);
}
D3DXVECTOR3 ReadCharacterPosition(const vornSDK::VTL::smart_ptr<TCharacter>& character) {
  return VORN_HOOK(MapReadings.characterPosition, "CharacterPosition")(character);
}
D3DXVECTOR3 ReadFigurePosition(const TCharacter& figure) {
  return VORN_HOOK(MapReadings.figurePosition, "FigurePosition")(figure);
}
bool IsEnemyShownOnMap(uint32_t characterId) {
  return VORN_HOOK(MapReadings.enemyShown, "EnemyShownOnMap")(characterId);
}
bool SeesMarkersEverywhere() { return VORN_HOOK(MapReadings.markersEverywhere, "MarkersEverywhere")(); }
