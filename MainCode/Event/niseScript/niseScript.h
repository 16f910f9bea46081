// The event scripts: one function per event name, registered by name at start
// (ScriptTable.cpp). Scripts also call one another directly.
#pragma once

#include <cstdint>
#include <string>

#include "Event/niseScript/Facility/FacilityScripts.h"
#include "Event/niseScript/MagicGuild/MagicGuildScripts.h"
#include "Event/niseScript/Talk/GatedScript.h"
#include "Event/niseScript/Tavern/TavernScripts.h"
#include "Event/niseScript/Town/GateScripts.h"
#include "Event/niseScript/Town/ScholarScripts.h"
#include "Event/niseScript/Town/StreetScripts.h"
#include "Event/niseScript/Town/TownScripts.h"

namespace niseScript {


// The story scenes and the prologue dreams.
void Event_00(uint32_t eventNumber, std::string argument);
// The scripts declared here share one shape with EmptyScript, a number and a string in and nothing
// out, so one function pointer type can hold any of them. A script with other parameters would not
// fit it.
void Event_01(uint32_t eventNumber, std::string argument);
// The string comes by value, so a script may change its copy without the caller noticing. Neither
// parameter has a default, and a script calling another directly must pass both.
void Event_02(uint32_t eventNumber, std::string argument);
void Event_02_01(uint32_t eventNumber, std::string argument);
void Event_02_01_01(uint32_t eventNumber, std::string argument);
void Event_03(uint32_t eventNumber, std::string argument);
void Event_03_01(uint32_t eventNumber, std::string argument);
void Event_03_01_01(uint32_t eventNumber, std::string argument);
void Event_04(uint32_t eventNumber, std::string argument);
void Event_05(uint32_t eventNumber, std::string argument);
void Event_05_01(uint32_t eventNumber, std::string argument);
void Event_05_01_01(uint32_t eventNumber, std::string argument);
void Event_05_02(uint32_t eventNumber, std::string argument);
void Event_06(uint32_t eventNumber, std::string argument);
void Event_06_01(uint32_t eventNumber, std::string argument);
void Event_06_01_01(uint32_t eventNumber, std::string argument);
void Event_06_02(uint32_t eventNumber, std::string argument);
void Event_07(uint32_t eventNumber, std::string argument);
// The numbers in this list jump from 07 to 60.
void Event_60(uint32_t eventNumber, std::string argument);
void Event_61(uint32_t eventNumber, std::string argument);
void Event_62(uint32_t eventNumber, std::string argument);
void Dream_00(uint32_t eventNumber, std::string argument);
void Dream_01(uint32_t eventNumber, std::string argument);

// The inn and the save point, and the report of a carried-over save.
void Inn(uint32_t eventNumber, std::string argument);
// A definition must repeat these parameter types exactly. With other types it would be a separate
// overload, and calls made through this declaration would fail at link time.
void SavePoint(uint32_t eventNumber, std::string argument);
void LoadMsg(uint32_t eventNumber, std::string argument);

// The menus opened from events.
void MainMenu(uint32_t eventNumber, std::string argument);
void PauseMenu(uint32_t eventNumber, std::string argument);

// Map and scene changes: the title, maps, towns, dungeon exits, magic
void TitleChange(uint32_t eventNumber, std::string argument);
void MapChange(uint32_t eventNumber, std::string argument);
void LoadChange(uint32_t eventNumber, std::string argument);
void TownChange(uint32_t eventNumber, std::string argument);
void DropDungeon(uint32_t eventNumber, std::string argument);
void MagicChange(uint32_t eventNumber, std::string argument);
void BlackChange(uint32_t eventNumber, std::string argument);
void ReturnChange(uint32_t eventNumber, std::string argument);
void TP(uint32_t eventNumber, std::string argument);
// Spelled with an e, unlike Befor_Town, Befor_Rigimu, Befor_Kaumu and Befor_Domiumu. The name must
// be used as it stands.
void Before_TP(uint32_t eventNumber, std::string argument);
// A function of its own beside MapChange, not an overload. Distinct names let a script's address
// be taken without a cast to pick one.
void ExtraMapChange(uint32_t eventNumber, std::string argument);
void ExtraDungeon(uint32_t eventNumber, std::string argument);
void ExtraDropDungeon(uint32_t eventNumber, std::string argument);
void ExtraBarnOut(uint32_t eventNumber, std::string argument);
void ExtraTimeOver(uint32_t eventNumber, std::string argument);

// Doors that rise, lower, open and close, also automatically and by id.
void DoorUp(uint32_t eventNumber, std::string argument);
void DoorDown(uint32_t eventNumber, std::string argument);
void DoorUpDown(uint32_t eventNumber, std::string argument);
void DoorUpDownAuto(uint32_t eventNumber, std::string argument);
// Written without the underscore that Before_TP has, as is BeforeDoorOpen.
void BeforeDoorUp(uint32_t eventNumber, std::string argument);
void DoorOpen(uint32_t eventNumber, std::string argument);
void DoorClose(uint32_t eventNumber, std::string argument);
void DoorOpenClose(uint32_t eventNumber, std::string argument);
void DoorOpenCloseAuto(uint32_t eventNumber, std::string argument);
void BeforeDoorOpen(uint32_t eventNumber, std::string argument);
// The eight Id scripts match the eight plain door scripts name for name. BeforeDoorUp and
// BeforeDoorOpen have no such partner.
void IdDoorUp(uint32_t eventNumber, std::string argument);
void IdDoorDown(uint32_t eventNumber, std::string argument);
void IdDoorUpDown(uint32_t eventNumber, std::string argument);
void IdDoorUpDownAuto(uint32_t eventNumber, std::string argument);
void IdDoorOpen(uint32_t eventNumber, std::string argument);
void IdDoorClose(uint32_t eventNumber, std::string argument);
void IdDoorOpenClose(uint32_t eventNumber, std::string argument);
void IdDoorOpenCloseAuto(uint32_t eventNumber, std::string argument);

// Map effects, traps, animated gimmicks, barrels and sounds.
void MapEffect(uint32_t eventNumber, std::string argument);
void MapEffectDelay(uint32_t eventNumber, std::string argument);
void MapEffectCount(uint32_t eventNumber, std::string argument);
void MapEffectCountDelay(uint32_t eventNumber, std::string argument);
void TrapOn(uint32_t eventNumber, std::string argument);
void TrapOff(uint32_t eventNumber, std::string argument);
void TrapAction(uint32_t eventNumber, std::string argument);
void SetGimmickAnimation(uint32_t eventNumber, std::string argument);
void StepGimmickAnimation(uint32_t eventNumber, std::string argument);
void BarrelDropItem(uint32_t eventNumber, std::string argument);
void PlaySe(uint32_t eventNumber, std::string argument);

// Scripts that change their own event object: meshes, motions, push
void AddPointSprite(uint32_t eventNumber, std::string argument);
// Has no counterpart for on in this list, unlike the PopPoint and Visual pairs.
void TriggerOff(uint32_t eventNumber, std::string argument);
// A script like its neighbours, with the same two parameters, and not a note to the reader.
void Comment(uint32_t eventNumber, std::string argument);
void PopPointOn(uint32_t eventNumber, std::string argument);
void PopPointOff(uint32_t eventNumber, std::string argument);
void VisualOn(uint32_t eventNumber, std::string argument);
void VisualOff(uint32_t eventNumber, std::string argument);
void ShakeCamera(uint32_t eventNumber, std::string argument);
void PopTreasureBox(uint32_t eventNumber, std::string argument);
void SetTob(uint32_t eventNumber, std::string argument);
void SetMesh(uint32_t eventNumber, std::string argument);
void SetExtensionTob(uint32_t eventNumber, std::string argument);
void SetExt(uint32_t eventNumber, std::string argument);
void SetPushType(uint32_t eventNumber, std::string argument);
// Separate from SetPushType, so a caller has to name the one it means.
void SetCollisionPushType(uint32_t eventNumber, std::string argument);
void SetAnimationNo(uint32_t eventNumber, std::string argument);

}  // namespace niseScript
