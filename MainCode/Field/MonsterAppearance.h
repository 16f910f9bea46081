// What a monster wears beyond its kind's four-part model: the extra meshes,
// weapons, parts and attached effects its monster data lists. Every spawner
// of a field monster (enemy, summon, companion, won-over enemy) calls it once
// the character is built.
#pragma once

#include <cstdint>

class TCharacter;
class TMonsterData;

// The part id whose effect entries are rings of five effects; the entry's
// value is then the ring's variant, 1 to 6.
constexpr uint16_t RingEffectPart = 10;

// Applies the lists in order (meshes, weapons, parts, effects); empty lists
// leave the character untouched. A part the character lacks raises the
// null-pointer exception with the entries before it applied. A ring variant
// outside 1 to 6 plays nothing (logged) and the entries after it still apply.
void SetupMonsterAppearance(TCharacter* character, const TMonsterData& data);
