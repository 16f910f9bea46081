// Dresses the hero's model from the equipped armour (kind 32, pieces 0 body,
// 1 hands, 2 feet) and weapon (kind 8): bare pieces stand in for missing
// armour, the hands follow the body armour's glove flag, and the face is set.
// The dungeon's hero holds its weapon, which it must have: without one the
// dressing raises CNullPointerException. The town's hero holds none.
#pragma once

class TCharacter;

void DressHeroModel(TCharacter* hero, bool dungeon);
