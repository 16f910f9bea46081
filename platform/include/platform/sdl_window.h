// The SDL window behind a top-level window, for the graphics layer's OpenGL
// device. Null for child windows, dialogs, unknown handles, and every window of
// the headless backend.
#pragma once

#include <windows.h>

struct SDL_Window;

namespace platform {
SDL_Window* SdlWindowOf(HWND window);
}
