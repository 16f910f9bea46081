// The save file "./save/save00.dat" with its backup "./save/save00.dat.bak":
// a zlib stream wrapped as a save block, holding
//   u16 version 1, u16 1, 20 reserved bytes,
//   the blocks of the item manager, the hero status, the field manager, the
//   shop manager, the event manager, the request manager and the map window,
//   u32 day counter, u8 minimap mode, u8 help flag, u32 play time (ms),
//   u16 end word 1, u16 end word 2.
// A save is written through a temporary file renamed over the old one after
// the old one became the backup, so an interrupted save leaves the old or the
// new file, never a cut one; the enemy book then writes its own file.
#pragma once

inline constexpr const char* SaveFileName = "./save/save00.dat";

// Success and failure are told to the player as notices.
void SaveGame();
// True when the file was read whole, each block in its place and end word 1
// is 1; then the game is in the saved state, with the play time counting on
// from now. A missing, read-only, cut or damaged file answers false with a
// log line naming the file and the fault, and leaves the running game as it
// was.
bool LoadGame();
// The title's test whether a load is offered: the file exists, is no longer
// read-only (the mark is cleared first), opens for reading and writing, unwraps,
// inflates and begins with the version word 1 and the 20 reserved bytes.
bool ProbeSaveFile();
