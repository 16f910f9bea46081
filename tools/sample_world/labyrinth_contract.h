// What the game asks of every floor of the labyrinth, read by both the kit
// that writes the floors (sample_world/labyrinth_entries.h) and the check
// that holds the sample's floors to it (sample_checks/dungeon_floor_check.h):
// the placements it sets the hero down at, the event objects it takes its
// ways on from, and the objects the floor's monsters and random boxes come
// from. Event object k of a kind is that kind's first entry plus k.
#pragma once

#include <cstdint>

namespace vorn_tools {

// The arrivals: placements 0 to 2, one drawn each time the hero comes down.
inline constexpr uint32_t LabyrinthArrivals = 3;

// The exits, one of which the map event loading makes the way on: entries 1
// to 3, each of the record of its own number.
inline constexpr const char* LabyrinthExitRecords = "ExtraMapChange.pev";
inline constexpr uint32_t LabyrinthFirstExit = 1;

// The pop points: entries 80 on, records 1 on (the monsters' kinds).
inline constexpr const char* LabyrinthPopPointRecords = "ExtraPopPoint.pev";
inline constexpr uint32_t LabyrinthFirstPopPoint = 80;

// The spots of the floor's random boxes: entries 70 on, all of record 1.
inline constexpr const char* LabyrinthBoxSpotRecords = "TreasurePoint.pev";
inline constexpr uint32_t LabyrinthFirstBoxSpot = 70;
inline constexpr uint32_t LabyrinthBoxSpotRecord = 1;

}  // namespace vorn_tools
