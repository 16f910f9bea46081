// The frame of a game over the window base: the ordered start steps (COM,
// sound, Direct3D, the game itself), the loop stack of the running screens,
// and the rules tying them to the window: every idle turn runs one loop-stack
// frame, a frame that asks to quit closes the window, deactivation pauses the
// front loop and activation resumes it, and a full-screen window swallows the
// system commands that would move, size or switch away from it.
#pragma once

#include <windows.h>

#include <list>
#include <string>

#include "AppFrame/vornGameLoopStack.h"
#include "Common/vornInitializeStep.h"
#include "VTL/smart_ptr.h"
#include "Window/vornWndBase.h"

namespace vornSDK::AppFrame {

class CGameWnd : public Window::CWndBase {
 public:
  using StepList = std::list<VTL::smart_ptr<Common::CInitializeStep>>;

  // An empty class name takes the title; instance 0 is the initializer's.
  CGameWnd(const std::string& title, const std::string& className, DWORD style, DWORD exStyle, int x, int y,
           int width, int height, UINT iconId, UINT cursorId, HMENU menu, HWND parent, HINSTANCE instance);
  ~CGameWnd() override;

  bool IsActive() override;
  bool ProcessMessage(HWND window, UINT message, WPARAM* wParam, LPARAM* lParam, LRESULT* result) override;
  // Initialises the steps in order, stopping at the first failure.
  bool SetupComponents() override;
  // Terminates the steps last to first and empties the list.
  void TerminateComponents() override;
  bool OnIdle() override;
  void OnActivate() override;
  void OnDeactivate() override;

  CGameLoopStack& GetLoopStack() { return *loopStack; }
  StepList& GetSteps() { return steps; }
  void AppendStep(const VTL::smart_ptr<Common::CInitializeStep>& step) { steps.push_back(step); }
  void SetComponentsReady(bool ready) { componentsReady = ready; }
  bool IsComponentsReady() const { return componentsReady; }
  const std::string& GetClassName() const { return className; }

 protected:
  std::string className;
  std::string title;
  bool componentsReady = false;
  VTL::smart_ptr<CGameLoopStack> loopStack;
  StepList steps;
};

}  // namespace vornSDK::AppFrame
