// The commands every scene change queues at the end of the pending list, in
// the order the script names them: music, fade out, the hand-over to the
// loading loop, the scene, fade in, the field released.
#pragma once

#include <cstdint>
#include <string>

class TEventCommand;

namespace niseScript {

// Files the command at the end of the pending list (it takes ownership).
void Queue(TEventCommand* command);
// Music of the name goes on, any other fades out ("" silence).
void QueueMusic(const std::string& name);
// The music of the map's field row.
void QueueMapMusic(const std::string& mapName);
void QueueFadeOut();
void QueueFadeIn();
// Scene code 3: the field loop pushes the loading loop.
void QueueHandOver();
void QueueScene(uint32_t code, const std::string& mapName, uint32_t entry);
// The stop flag cleared.
void QueueRelease();

// The music name of the map's field row ("" when the table holds neither it
// nor the fallback row).
std::string MapMusic(const std::string& mapName);

// The town map of the story's stage: ".bmap" becomes "<suffix>.bmap", the
// suffix chosen by the first set global flag of 41 (f), 27 (e), 19 (d),
// 13 (c) and 7 (b), else "a".
std::string TownVariant(const std::string& baseName);
// "twn00f_00_00.bmap", the town that DropDungeon and the transporter reach.
inline const char* const MainTown = "twn00f_00_00.bmap";

}  // namespace niseScript
