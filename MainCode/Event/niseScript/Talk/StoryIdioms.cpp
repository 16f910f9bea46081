/*
 * Gives story scripts their vocabulary for windows, camera, screen, music and map changes. Most
 * steps file a command and answer its serial, which a script can wait for. A smaller group writes
 * game or interface state at once, while the script builds, so its place among the filed steps
 * does not matter to the playback. OpenScene uses that second group to hide the screen and panel
 * before a scene's first command plays.
 */
#include "Event/niseScript/Talk/StoryIdioms.h"

#include "Event/TEventCameraCommands.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "EventCommand/TGameStateCommands.h"
#include "EventCommand/TNoticeSoundCommands.h"
#include "EventCommand/TScreenCommands.h"
#include "EventCommand/TSpawnCommands.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"

namespace niseScript::story {

namespace {
// A full fade from 0 to 1 takes 20 steps of this size.
constexpr float FadeStep = 0.05f;
constexpr uint32_t ShakeSound = 32;
constexpr uint16_t PageBreakWait = 20;
}  // namespace

void PageEnd() {
  WaitButton();
  ClearWindow();
}

void PageBreak() {
  PageEnd();
  PlateOut();
  // Keeps a gap after the plate has been sent out, before the next speaker's page.
  WindowWait(PageBreakWait);
}

void Page(std::string_view speaker, std::initializer_list<std::string_view> lines, PageEnding ending) {
  Speaker(speaker);
  WindowIn();
  // Holds the lines back until the window is in; leave it out and the text types during the fade.
  Barrier();
  for (const std::string_view line : lines) Line(line);
  if (ending == EndsWithPageBreak) {
    PageBreak();
  } else {
    PageEnd();
  }
}

uint32_t Shot(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
  File(new TSetCameraEyeCommand(eye));
  // Only the target's serial is answered; the eye command before it cannot be waited for through
  // this result.
  return File(new TSetCameraTargetCommand(target));
}

// A cut is a camera move that lasts a single frame.
uint32_t Cut(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) { return CameraMove(1, eye, target); }

uint32_t CameraMove(uint16_t frames, const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
  return File(new TMoveCameraCommand(eye, target, frames));
}

uint32_t Shake(float amplitude, uint16_t frames) { return File(new TShakeCameraCommand(amplitude, frames, ShakeSound)); }

uint32_t CameraOn() { return File(new TEventCameraOnCommand()); }

uint32_t CameraOff() { return File(new TEventCameraOffCommand()); }

uint32_t FadeOut() { return SlowFadeOut(FadeStep); }

uint32_t FadeIn() { return SlowFadeIn(FadeStep); }

uint32_t SlowFadeOut(float step) { return File(new TScreenFadeCommand(0, 1.0f, step, 1)); }

uint32_t SlowFadeIn(float step) { return File(new TScreenFadeCommand(1, 0.0f, step, 0)); }

uint32_t FadeColour(uint32_t colour) { return File(new TScreenColorCommand(colour)); }

uint32_t PanelIn() { return File(new TStatusPanelSlideCommand(1)); }

uint32_t PanelOut() { return File(new TStatusPanelSlideCommand(0)); }

uint32_t StopField() { return File(new TSetPauseCommand(1)); }

uint32_t ReleaseField() { return File(new TSetPauseCommand(0)); }

uint32_t MusicOut() { return File(new TFadeOutMusicCommand("")); }

uint32_t AmbientSound(const std::string& file) { return File(new TPlaySoundFileCommand(file)); }

uint32_t Sound(uint32_t soundEffect) { return File(new TPlaySoundCommand(soundEffect)); }

uint32_t Smash() { return File(new TScreenSmashCommand()); }

uint32_t SpawnEnemy(uint32_t enemyId, uint32_t level, uint32_t pointId) {
  // Checked before the command is created; the answered NoSerial lets a wait for this enemy end at
  // once.
  if (!HasPoint(pointId)) return NoSerial;
  return File(new TSpawnEnemyCommand(enemyId, level, pointId));
}

void SceneChange(const std::string& map, uint32_t entry, uint32_t code) {
  // Two commands in a fixed order: the field is left first, then the new map is entered. No serial
  // is answered, so a script cannot wait for the change.
  File(new TChangeSceneCommand(SceneLeaveField, "", 0));
  File(new TChangeSceneCommand(code, map, entry));
}

// Acts during the build, unlike StopField, which stops the field only when its command plays;
// either way a ReleaseField is needed to let it go on.
void StopFieldNow() { FieldStopFlag = 1; }

void ForbidMap() { MapAllowedFlag = 0; }

void ForbidReturnItem() { ReturnItemFlag = 0; }

// Sets the level a filed FadeIn later brings down to 0; without such a fade the screen stays
// covered.
void CoverScreen() { GetInterfaceManager()->fadeLevel = 1.0f; }

void HidePanel() { GetInterfaceManager()->statusPanel.y = TStatusPanelSlideCommand::HiddenOffset; }

void DrawWindowOverInterface() { GetMessageWindow()->drawOrderFlag = false; }

SceneCast OpenScene(std::initializer_list<uint32_t> animated, std::initializer_list<ActorCast> actors,
                    bool forbidMap) {
  CoverScreen();
  HidePanel();
  if (forbidMap) ForbidMap();
  GetEventManager()->CreateEventCamera();
  SceneCast cast;
  for (const uint32_t number : animated) {
    TEventObject* object = FindObject(number);
    HoldInIdle(object);
    // A missing object is stored as null instead of being dropped, so the indexes still match the
    // caller's list: with the first number missing, the second is still at index 1.
    cast.objects.push_back(object);
  }
  for (const ActorCast& actor : actors) cast.actors.push_back(MakeActor(FindObject(actor.object), actor.side));
  return cast;
}

}  // namespace niseScript::story
