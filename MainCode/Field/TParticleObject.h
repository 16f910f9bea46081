// A short-lived object of a dungeon field that the map's object manager keeps
// for the current visit: one node at its start position, run once a frame
// until it answers that it has ended.
#pragma once

#include <d3dx8.h>

#include <cstdint>

class TParticleObject {
 public:
  TParticleObject(const D3DXVECTOR3& start, uint32_t characterId) : position(start), characterId(characterId) {}
  virtual ~TParticleObject() = default;
  TParticleObject(const TParticleObject&) = delete;
  TParticleObject& operator=(const TParticleObject&) = delete;

  // True when the object has ended.
  virtual bool Update() = 0;

  const D3DXVECTOR3& GetPosition() const { return position; }
  uint32_t GetCharacterId() const { return characterId; }

 protected:
  D3DXVECTOR3 position;
  uint32_t characterId;
  uint32_t age = 0;
};
