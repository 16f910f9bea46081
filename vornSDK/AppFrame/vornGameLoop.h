// One screen or mode of the game: an update and a draw callback run once a
// frame, paced by a frame-rate controller. The update answers the frame flags
// (vornGameLoopStack.h); two of them steer drawing: skip the drawing of this
// frame, or draw even when the frame is late.
#pragma once

#include <windows.h>

#include <cstdint>

#include "AppFrame/vornFrameRateController.h"
#include "VTL/function_callback.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::AppFrame {

using LoopUpdater = VTL::smart_ptr<VTL::result_callback<uint32_t>>;
using LoopRenderer = VTL::smart_ptr<VTL::function_callback<void()>>;

class IGameLoop {
 public:
  virtual ~IGameLoop() = default;
  virtual uint32_t RunFrame() = 0;
  virtual void OnHook() = 0;
  virtual bool OnMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual bool IsPaused() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual double GetFps() = 0;
};

class CGameLoop : public IGameLoop {
 public:
  CGameLoop(uint32_t framesPerSecond, bool flag = true);
  ~CGameLoop() override;

  // Update, then draw unless the update asked to skip it or the last frame was
  // late (and the update did not ask to draw anyway), then wait out the
  // period. Answers the update's flags without the two drawing flags.
  uint32_t RunFrame() override;
  void OnHook() override {}
  bool OnMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsPaused() override { return paused; }
  void Pause() override { paused = true; }
  void Resume() override { paused = false; }
  double GetFps() override { return static_cast<double>(frameRate.GetFps()); }

  // An empty pointer installs a callback that does nothing (flags 0).
  void SetUpdater(const LoopUpdater& updater);
  void SetRenderer(const LoopRenderer& renderer);
  CFrameRateController& GetFrameRateController() { return frameRate; }
  bool GetFlag() const { return flag; }

 private:
  bool paused = false;
  bool flag;
  CFrameRateController frameRate;
  LoopUpdater updater;
  LoopRenderer renderer;
};

}  // namespace vornSDK::AppFrame
