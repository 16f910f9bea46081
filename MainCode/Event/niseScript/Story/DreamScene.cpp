/*
 * Prepares the stage on which a dream plays and gives its figures held gestures. OpenDream runs
 * once per dream, ahead of the script's own commands. Pose and Unpose then work as a pair on one
 * figure, with the lines spoken during the gesture queued between them.
 */
#include "Event/niseScript/Story/DreamScene.h"

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventObject.h"
#include "Interface/TInterfaceManager.h"
#include "Interface/TMenuWindow.h"

namespace niseScript::story {

namespace {
// Stretched over the 640 x 480 screen at full alpha.
constexpr float ScreenWidth = 640, ScreenHeight = 480;
constexpr uint32_t PictureMode = 48;
}  // namespace

SceneCast OpenDream(std::initializer_list<uint32_t> objects) {
  DrawWindowOverInterface();
  GetInterfaceManager()->GetWindowList(DreamPictureList)
      ->push_back(TMenuWindow("title01", 0, 0, 1.0f, ScreenWidth, ScreenHeight, 0, PictureMode));
  SceneCast cast = OpenScene(objects, {}, /*forbidMap=*/false);
  // The caller must name the hero first: whichever object stands at index 0 loses its model below.
  TEventObject* hero = cast.Object(0);
  SetMotion(hero, 0, 1);
  if (hero != nullptr) hero->GetCharacter()->GetModel().RemoveFromScene();
  return cast;
}

// The first barrier lets earlier text finish before the gesture starts, the second keeps later
// text back until the pose is reached.
void Pose(TEventObject* object, uint32_t motion) {
  Barrier();
  Motion(object, motion);
  Barrier();
}

void Unpose(TEventObject* object, uint32_t motion) {
  Barrier();
  Motion(object, motion);
  SetMotion(object, 0, 1);
  Barrier();
}

}  // namespace niseScript::story
