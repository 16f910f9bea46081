/*
 * Files the commands that change music, fade the screen, switch scenes and lift the pause, and
 * looks up map names and their music. The Queue functions return at once and their effect comes
 * when the queue reaches the command, but the lookups are answered at the moment of the call.
 */
#include "Event/niseScript/SceneSteps.h"

#include "Event/TEventManager.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "EventCommand/TGameStateCommands.h"
#include "Field/TFieldManager.h"

namespace niseScript {

void Queue(TEventCommand* command) { File(command); }

void QueueMusic(const std::string& name) { Queue(new TPlayMusicCommand(name)); }

void QueueMapMusic(const std::string& mapName) { QueueMusic(MapMusic(mapName)); }

void QueueFadeOut() { Queue(new TScreenFadeCommand(0, 1.0f, 0.05f, 1)); }

void QueueFadeIn() { Queue(new TScreenFadeCommand(1, 0.0f, 0.05f, 0)); }

void QueueHandOver() { Queue(new TChangeSceneCommand(SceneLeaveField, "", 0)); }

void QueueScene(uint32_t code, const std::string& mapName, uint32_t entry) {
  Queue(new TChangeSceneCommand(code, mapName, entry));
}

void QueueRelease() { Queue(new TSetPauseCommand(0)); }

std::string MapMusic(const std::string& mapName) {
  const std::string* music = GetFieldManager()->GetFieldMusic(mapName);
  // A map without music gives an empty name, and QueueMapMusic still queues a command with it.
  return music != nullptr ? *music : std::string();
}

std::string TownVariant(const std::string& baseName) {
  // Highest flag first, as the first one set wins: with 7 and 19 both set the suffix is 'd', with
  // none it stays 'a'.
  static constexpr struct {
    uint32_t flag;
    char suffix;
  } stages[] = {{41, 'f'}, {27, 'e'}, {19, 'd'}, {13, 'c'}, {7, 'b'}};
  char suffix = 'a';
  for (const auto& stage : stages) {
    if (GetEventManager()->GetGlobalFlag(stage.flag) != 0) {
      suffix = stage.suffix;
      break;
    }
  }
  const std::string extension = ".bmap";
  const size_t at = baseName.rfind(extension);
  if (at == std::string::npos) return baseName;
  return baseName.substr(0, at) + suffix + extension;
}

}  // namespace niseScript
