// The keyboard shortcuts the hero's neutral and town states share: they
// choose whether the number keys equip weapons or rings, and equip the first
// to eighth of them from the bag.
#pragma once

#include <cstdint>

// The kind the number keys equip: 8 weapons (at program start) or 16 rings.
// Lives for the whole run; not saved.
extern uint32_t SelectedEquipmentKind;

// Keys that went down this frame, first match only: Q selects the weapons
// and W the rings (each with its notice when the choice changes), 1 to 8
// call EquipBagItemByNumber.
void HandleEquipmentKeys();
// Equips the n-th (from 1) weapon or ring of the bag listing. Told by sound
// only: 3 no such item; 5 equipped, the hero's queue emptied and the matching
// charge button's hold restarted; 25 refused.
void EquipBagItemByNumber(uint32_t number);
