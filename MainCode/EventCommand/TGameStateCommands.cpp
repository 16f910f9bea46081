/*
 * Runs scripted state changes through the global managers and the stop flag. Each Execute does its
 * work and raises done, at once or when the fade reaches its end, and IsDone reports it; Describe
 * writes the constructor's values to a note.
 */
#include "EventCommand/TGameStateCommands.h"

#include "Event/TCommandNote.h"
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
  // Without a sound manager the command still finishes, so the queue is not held up.
  if (TSoundManager* sound = GetSoundManager()) sound->HandOverBgm(musicName);
  done = true;
  return done;
}

bool TFadeOutMusicCommand::Execute() {
  if (TSoundManager* sound = GetSoundManager()) sound->HandOverBgm(musicName);
  done = true;
  return done;
}

void TFadeOutMusicCommand::Describe(TCommandNote& note) const { note.Text(musicName); }

bool TScreenFadeCommand::Execute() {
  float& value = GetInterfaceManager()->fadeLevel;
  if (direction == 0) {
    const float sum = value + step;
    // Clamping keeps the value from passing the target: from 0 with step 0.3 and target 1 it goes
    // 0.3, 0.6, 0.9, 1, done on the fourth execute.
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

void TChangeSceneCommand::Describe(TCommandNote& note) const {
  note.Number(sceneCode).Text(mapName).Number(entry);
}

void TSetPauseCommand::Describe(TCommandNote& note) const {
  note.Number(value);
}

void TPlayMusicCommand::Describe(TCommandNote& note) const {
  note.Text(musicName);
}

void TScreenFadeCommand::Describe(TCommandNote& note) const {
  note.Number(direction).Real(target).Real(step).Number(last);
}
