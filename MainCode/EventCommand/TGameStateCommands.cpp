#include "EventCommand/TGameStateCommands.h"

#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Sound/TSoundManager.h"

bool TChangeSceneCommand::Execute() {
  GetEventManager()->RequestScene({sceneCode, mapName, entry});
  done = true;
  return done;
}

bool TSetPauseCommand::Execute() {
  FieldStopFlag = value;
  done = true;
  return done;
}

bool TPlayMusicCommand::Execute() {
  if (TSoundManager* sound = GetSoundManager()) sound->HandOverBgm(musicName);
  done = true;
  return done;
}

bool TScreenFadeCommand::Execute() {
  float& value = GetInterfaceManager()->fadeLevel;
  if (direction == 0) {
    const float sum = value + step;
    if (sum >= target) {
      value = target;
      done = true;
    } else {
      value = sum;
    }
  } else {
    const float rest = value - step;
    if (rest <= 0.0f) {
      value = 0.0f;
      done = true;
    } else {
      value = rest;
    }
  }
  return done;
}
