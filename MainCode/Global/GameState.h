// The option and state values of the running game, shared by the shell, the
// field loops, the characters, the events and the menus (all on the main
// thread).
#pragma once

#include <cstdint>

// Freezes the field (menus, event skips, events that stop the field).
extern uint8_t FieldStopFlag;
// Set by the hero's death; while set the extra dungeon's clock stands still.
extern uint8_t GameOverFlag;
// Which field loop runs: 0 the dungeon loop, 1 the town loop, 3 the loading
// loop. The interface and many game parts branch on it.
extern uint32_t FieldKind;

// The thread id of the thread observer that services the music streams.
extern uint32_t ThreadObserverId;
