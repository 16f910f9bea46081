// One row of the hit tables: what an attack volume is (its shape, how often it
// may touch, its attack kind and element) and what a contact does to the
// target (reaction, ailment, contact effect and sounds). The three tables store
// different subsets of it; every hit keeps a pointer to its shared row.
#pragma once

#include <d3dx8.h>

#include <cstdint>

struct THitRecord {
  // 1 for a row of the effect hits.
  uint8_t effectRecord = 0;
  uint32_t key = 0;
  uint8_t frameSelector = 0;
  uint8_t frameOverride = 0;
  D3DXVECTOR3 pointA{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 pointB{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
  // 0 physical, 1 magic, 2 both.
  uint8_t attackKind = 0;
  float damageFactor = 0.0f;
  uint8_t element = 0;
  uint8_t spareByte = 0;
  uint16_t contacts = 0;
  uint8_t unlimited = 0;
  uint8_t anySide = 0;
  uint16_t rehitInterval = 0;
  // 0 to 7: how hard the target is thrown off.
  uint8_t reactionKind = 0;
  float reactionForce = 0.0f;
  uint8_t ailmentKind = 0;
  float ailmentChance = 0.0f;
  uint16_t heavyReactionCount = 0;
  float heavyReactionForce = 0.0f;
  uint16_t downReactionCount = 0;
  float downReactionForce = 0.0f;
  // Told to the hero's state when a hero-side hit of the row touches a monster.
  uint16_t connectCode = 0;
  uint16_t shakeFrames = 0;
  float shakeStrength = 0.0f;
  uint8_t unguardable = 0;
  // 0: the receiver chooses one by the reaction kind.
  uint32_t contactEffect = 0;
  uint8_t contactPointMode = 0;
  uint32_t swingSound = 0;
  uint32_t contactSound = 0;
  uint8_t pushMode = 0;
  uint8_t sparesMonsters = 0;
};
