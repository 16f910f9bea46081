// The application object: the game window of tk00. It checks the
// configuration before any window exists, runs the four start steps (COM,
// DirectSound, the Direct3D device from setting.ini, the game itself), raises
// the quit confirmation on Escape and releases every game manager in a fixed
// order at shut-down. The SDK's window base pumps the messages and runs the
// loop stack once a frame.
#pragma once

#include <windows.h>

#include "AppFrame/vornGameWnd.h"

class TMainClass : public vornSDK::AppFrame::CGameWnd {
 public:
  // The window object; no window exists yet. Sets MainObject, registers the
  // program's string table and names the screens' loading loop maker.
  TMainClass();
  // Clears MainObject.
  ~TMainClass() override;

  // Escape (not repeated while the quit confirmation is open) pushes the quit
  // confirmation; every message then goes on to the default procedure.
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The configuration check: without "input.ini" or "setting.ini" the user is
  // told, the configuration program is started and the answer is false.
  bool PreCreate() override;
  // Seeds the random generator, appends the four start steps and runs them.
  bool SetupComponents() override;

  // The game step's initialise and terminate callbacks.
  virtual bool Initialize();
  virtual void Terminate();
};
