// The shatter of the running field loop's scene. The field loops own the
// scene draw and the shatter, and the screens below them link the event
// commands, so the game's top installs the starter at start-up.
#pragma once

using ScreenSmashStarter = void (*)();

void SetScreenSmashStarter(ScreenSmashStarter starter);
// Captures the front loop's scene and breaks it; CNullPointerException naming
// the hook when no starter was installed.
void StartFrontLoopScreenSmash();
