// The two process-wide tables of skill and magic records by item id, which
// the item tables' loader fills as it reads the skill and magic items, and the
// look-ups of the skill or magic set in the equipped weapon's or ring's
// sockets for a charge grade. Records are copied in and out by value.
#pragma once

#include <cstdint>

#include "Char/TMagicTableRecord.h"
#include "Char/TSkillTableRecord.h"

// A later record of the same id replaces the earlier one. The counter flag
// comes from the id, not from the record given.
void RegisterSkillRecord(uint32_t skillId, const TSkillTableRecord& record);
void RegisterMagicRecord(uint32_t magicId, const TMagicTableRecord& record);

// The record of the item in the highest filled upper socket of the equipped
// weapon (ring) at or below the input's charge grade. False, the out record
// untouched, for grade 0, for no filled socket in reach and for a socket item
// without a record (that one is logged). A socket serial that names no item
// raises CNullPointerException.
bool GetWeaponSocketSkill(TSkillTableRecord* out, uint16_t attackInput);
bool GetRingSocketMagic(TMagicTableRecord* out, uint16_t attackInput);

// The magic record of an id; an id without one leaves the out record
// untouched and answers false.
bool GetMagicRecord(TMagicTableRecord* out, uint32_t magicId);

// Both tables empty again (for tests: they otherwise last for the run).
void ClearSocketRecords();
