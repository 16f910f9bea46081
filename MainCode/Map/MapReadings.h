// What the minimap and the map window read of the characters and the
// statuses, which stand above the world: the hero's place, a character's
// position, which enemies show and whether the hero sees markers everywhere.
// The character and status libraries install these at start-up; a reading
// used before that raises CNullPointerException naming it.
#pragma once

#include <d3dx8math.h>

#include <cstdint>

#include "VTL/smart_ptr.h"

class TCharacter;

struct TMapReadings {
  // The hero's body in world space and its facing; false without a hero.
  bool (*heroPlace)(D3DXVECTOR3& at, D3DXVECTOR3& facing) = nullptr;
  // A field character's position; an empty holder raises its
  // CNullPointerException.
  D3DXVECTOR3 (*characterPosition)(const vornSDK::VTL::smart_ptr<TCharacter>& character) = nullptr;
  // An event figure's position.
  D3DXVECTOR3 (*figurePosition)(const TCharacter& figure) = nullptr;
  // A field enemy with a status whose monster shows on the minimap.
  bool (*enemyShown)(uint32_t characterId) = nullptr;
  // Markers also in cells not yet seen (the hero's passive 2).
  bool (*markersEverywhere)() = nullptr;
};
extern TMapReadings MapReadings;

bool ReadHeroPlace(D3DXVECTOR3& at, D3DXVECTOR3& facing);
D3DXVECTOR3 ReadCharacterPosition(const vornSDK::VTL::smart_ptr<TCharacter>& character);
D3DXVECTOR3 ReadFigurePosition(const TCharacter& figure);
bool IsEnemyShownOnMap(uint32_t characterId);
bool SeesMarkersEverywhere();
