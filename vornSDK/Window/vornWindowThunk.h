// The generated window procedures: one distinct, stable procedure per pair of
// target procedure and id, which calls the target with the id in front of the
// four arguments of a window procedure. Made on first request and kept until
// the process ends.
#pragma once

#include <windows.h>

#include <cstdint>

namespace vornSDK::Window {

using SubClassProcedure = LRESULT(CALLBACK*)(int32_t id, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class CWindowThunk {
 public:
  CWindowThunk(int32_t id, SubClassProcedure target, WNDPROC procedure)
      : id(id), target(target), procedure(procedure) {}
  WNDPROC GetProcedure() const { return procedure; }
  int32_t GetId() const { return id; }
  SubClassProcedure GetTarget() const { return target; }

 private:
  int32_t id;
  SubClassProcedure target;
  WNDPROC procedure;
};

// The procedure for the pair; the same pair always answers the same procedure.
// Raises CRuntimeException when every generated procedure is taken.
WNDPROC GetWindowProcedureThunk(int32_t id, SubClassProcedure target);

// How many pairs can have a procedure at once.
inline constexpr int WindowThunkCapacity = 512;

}  // namespace vornSDK::Window
