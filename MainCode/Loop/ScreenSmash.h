// The one running screen shatter of the process and the operations through
// which the field loops start, step, draw, attach and drop it. A shatter
// started while a dungeon loop runs is attached to that loop's scene at once;
// one started in a town waits in the holder until the next dungeon loop is
// built, and so does one started in the very frame in which a dungeon loop
// hands over to the loading loop (a story scene's closing shatter before
// its change of scene). Only the dungeon loop steps and draws it.
//
// Every operation runs inside the standard guard: a failure is written to the
// log ("%s %s(%lu)" of the handler kind, file and line) and the field goes
// on. Main thread only.
#pragma once

#include <cstdint>

#include "Interface/TSmashEffect.h"

// The texture the scene is captured into: made once, 512 x 512, one level,
// kept in the texture cache under this name.
inline constexpr const char* ScreenSmashCaptureName = "!efSC";
inline constexpr uint32_t ScreenSmashCaptureSize = 512;
inline constexpr int32_t ScreenSmashCuts = 18;

// Captures the scene that `draw` draws (over the clear colour) and starts a
// shatter on it in place of the one running. A failed capture leaves none.
void StartScreenSmash(const TSmashCallback& draw, uint32_t clearColour);
// One frame of the running shatter (a finished one is dropped); true when the
// field may run its own update this frame.
bool StepScreenSmash();
// Over the finished frame.
void DrawScreenSmash();
// A dungeon loop is built: the running shatter (and every later one until
// DetachScreenSmash) runs over this scene.
void AttachScreenSmash(const vornSDK::DX8::CCamera* camera, vornSDK::DX8::CFrame* sceneFrame,
                       vornSDK::DX8::CFrame* cameraFrame, const TSmashCallback& start, const TSmashCallback& end);
// Drops the running shatter.
void ReleaseScreenSmash();
// The dungeon loop hands over to the loading loop: a shatter that has not yet
// run a frame over its scene (started in this frame) is taken off the scene
// and waits for the next dungeon loop; one already running stays with the
// loop and ends with it.
void HandOverScreenSmash();
// The dungeon loop ends: the shatter running over its scene is dropped (one
// handed over waits on) and the scene is forgotten.
void DetachScreenSmash();

// The running shatter, or null.
TSmashEffect* GetScreenSmash();
