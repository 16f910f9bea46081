// The loops of the game, newest first, run once a frame from the front
// backwards. Each loop answers its frame with flags, which the stack applies.
#pragma once

#include <windows.h>

#include <cstdint>
#include <list>

#include "AppFrame/vornGameLoop.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::AppFrame {

// Frame flags, answered by every loop's update.
inline constexpr uint32_t FrameStackEmpty = 0x01;   // set by the stack: nothing left
inline constexpr uint32_t FrameQuit = 0x02;         // the game window closes
inline constexpr uint32_t FrameRemoveSelf = 0x04;   // this loop is removed after its frame
inline constexpr uint32_t FrameEndPass = 0x08;      // the loops behind do not run this frame
inline constexpr uint32_t FrameDrawWhenLate = 0x10; // draw even after a late frame
inline constexpr uint32_t FrameSkipDraw = 0x20;     // no drawing this frame
inline constexpr uint32_t FrameClearAll = 0x40;     // every loop is removed after the pass
inline constexpr uint32_t FrameRemoveNewer = 0x80;  // the loops in front are removed; ends the pass
inline constexpr uint32_t FrameRemoveOlder = 0x100; // the loops behind are removed; ends the pass

using LoopPointer = VTL::smart_ptr<CGameLoop>;
using LoopList = std::list<LoopPointer>;

class IGameLoopStack {
 public:
  virtual ~IGameLoopStack() = default;
  virtual uint32_t RunFrame() = 0;
  virtual void PauseFront() = 0;
  virtual void ResumeFront() = 0;
  virtual bool OnMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual size_t GetCount() = 0;
  virtual bool IsEmpty() = 0;
  virtual void PushLoop(const LoopPointer& loop) = 0;
  virtual void AddLoop(const LoopPointer& loop) = 0;
  virtual bool InsertBefore(const CGameLoop* existing, const LoopPointer& loop) = 0;
  virtual void InsertAt(size_t position, const LoopPointer& loop) = 0;
  virtual bool InsertAfter(const CGameLoop* existing, const LoopPointer& loop) = 0;
  virtual void PopLoop(int count) = 0;
  virtual void PopBackLoop(int count) = 0;
  virtual LoopPointer& Front() = 0;
  virtual LoopPointer& Back() = 0;
  virtual void Clear() = 0;
};

class CGameLoopStack : public IGameLoopStack {
 public:
  CGameLoopStack() = default;
  // Removes every loop without pausing or resuming any.
  ~CGameLoopStack() override;

  // One pass (see FrameRemoveSelf and the others); answers the flags of the
  // last loop that ran, without FrameRemoveSelf and FrameEndPass.
  uint32_t RunFrame() override;
  void PauseFront() override;
  void ResumeFront() override;
  // Only the front loop is asked; false for an empty stack.
  bool OnMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  size_t GetCount() override { return loops.size(); }
  bool IsEmpty() override { return loops.empty(); }
  // Pauses the current front loop, puts the new one in front and resumes it.
  void PushLoop(const LoopPointer& loop) override;
  // Appends at the back (an empty stack pushes).
  void AddLoop(const LoopPointer& loop) override;
  bool InsertBefore(const CGameLoop* existing, const LoopPointer& loop) override;
  // In front of the entry at `position` from the front; past the count appends.
  void InsertAt(size_t position, const LoopPointer& loop) override;
  bool InsertAfter(const CGameLoop* existing, const LoopPointer& loop) override;
  // Removes the front loop and resumes the next one (-1: one loop).
  void PopLoop(int count) override;
  void PopBackLoop(int count) override;
  // Callers test IsEmpty first.
  LoopPointer& Front() override { return loops.front(); }
  LoopPointer& Back() override { return loops.back(); }
  void Clear() override;

 private:
  LoopList loops;
};

}  // namespace vornSDK::AppFrame
