// What the dungeon and town loops share: their members (in the same place in
// both, so that a scene draw bound to the front loop works on either) and the
// steps both run, each in the order the loops call them. The loops themselves
// say which steps they run and when.
#pragma once

#include <d3dx8math.h>

#include <cstdint>
#include <string>

#include "AppFrame/vornGameLoop.h"
#include "AppFrame/vornGameLoopStack.h"
#include "Common/vornLog.h"
#include "Field/TCamera.h"
#include "Loop/FieldLoopServices.h"
#include "Map/TIMap.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornFrame.h"

namespace vornSDK::AppFrame {
class CGameWnd;
}

// The entry value that puts the hero at the stored return point.
inline constexpr uint32_t ReturnPointEntry = 0xFFFFFFFFu;
// The keys the field loops read straight from the keyboard.
inline constexpr int FieldMapKey = 0x70;
inline constexpr int FieldSkipKey = 0x71;
// The pad bit that opens the pause menu.
inline constexpr uint32_t FieldPauseButton = 0x100;

class TFieldLoop : public vornSDK::AppFrame::CGameLoop {
 public:
  // Where the hero enters the map.
  struct TEntry {
    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 direction{0, 0, 1};
  };

  vornSDK::DX8::CCamera& GetViewCamera() { return viewCamera; }
  const FieldFrame& GetSceneFrame() const { return sceneFrame; }
  const FieldFrame& GetTargetFrame() const { return targetFrame; }
  const FieldFrame& GetCameraFrame() const { return cameraFrame; }
  uint32_t GetClearColour() const { return clearColour; }
  const vornSDK::VTL::smart_ptr<TCamera>& GetFieldCamera() const { return fieldCamera; }
  const FieldCharacter& GetHero() const { return hero; }
  TCharacter* GetHeroCharacter() const { return heroCharacter; }
  TIMap& GetMap() { return map; }

  // The hero's transform with its z row negated and raised by 1.2: the point
  // the field camera looks at.
  D3DXMATRIX TargetMatrix() const;
  // The yaw that puts the camera behind a hero facing `direction`.
  static float BehindYaw(const D3DXVECTOR3& direction);

 protected:
  // Base loop at 40 frames a second, the three frames with identity matrices
  // and the map, which the loop owns.
  explicit TFieldLoop(vornSDK::AppFrame::CGameWnd* owner);
  ~TFieldLoop() override;

  // The return point when it names this map and the entry is -1 (used once),
  // else the map's placement of the entry.
  TEntry ChooseEntry(const std::string& mapFileName, uint32_t entry);
  // The map's worlds made current, the interface set up on this loop, the
  // map's events loaded, then the three worlds built with their models.
  void LoadMapScene();
  // The hero of the set-up at the entry, with its voices and dressed model.
  void BuildHero(bool dungeon, const TEntry& entry);
  // The target frame placed by the target rule and marked dirty.
  void PlaceTargetFrame();
  // The field camera over the loop's frames, made the current camera.
  void CreateFieldCamera();
  // Behind the hero, ten ordinary updates, the view taken, the pad told.
  void SettleCamera();
  // One body pass, the event objects' characters and visuals, ten effect steps.
  void SettleScene();
  // The record's music; false (logged) without a current field record.
  bool PlayFieldMusic();
  // The text shown as a forced notice and kept as the last area name, when
  // it differs from the last one and is not empty; true when shown.
  bool ShowAreaNotice(const std::string& areaName, const std::string& shown);

  // ---- the frame
  // F1 and the open map screen; true when the frame ends here.
  bool RunMapKey();
  // The pause button and F2 when the field is not stopped and no event runs.
  void RunPauseKeys(bool blockedByGameOver);
  // Behind the hero at once.
  void ResetCameraBehind();
  // The pad's view direction, then the camera follows the scene frame.
  void FollowHero();
  // The stopped field: the command queues and the notice banner only.
  void RunStoppedField();
  // Takes the scene request. Code 3: the loading loop is appended, 0x2c.
  // Other codes are logged and dropped (the field runs on); none: 0x08.
  // `tearDown` empties the frames on any request first, as the dungeon does.
  uint32_t TakeSceneRequest(bool tearDown);
  // The guard of a frame update: a failure is logged and the frame answers 0x08.
  template <class Loop>
  uint32_t GuardedFrame(Loop* loop, uint32_t (Loop::*frame)());

  // ---- the draw
  // Clear to the clear colour and begin; false when nothing is to be drawn.
  bool BeginFieldScene();
  void EndFieldScene();
  // The map screen alone; true when it was open.
  bool DrawMapScreen();

  vornSDK::AppFrame::CGameWnd* owner;
  vornSDK::DX8::CCamera viewCamera;
  FieldFrame sceneFrame;
  FieldFrame targetFrame;
  FieldFrame cameraFrame;
  uint32_t clearColour = 0;
  vornSDK::VTL::smart_ptr<TCamera> fieldCamera;
  FieldCharacter hero;
  TIMap map;
  // The hero the holder keeps.
  TCharacter* heroCharacter = nullptr;
};

template <class Loop>
uint32_t TFieldLoop::GuardedFrame(Loop* loop, uint32_t (Loop::*frame)()) {
  try {
    return (loop->*frame)();
  }
  VORN_CATCH_REPORT(&vornSDK::Common::WriteLogLine)
  return vornSDK::AppFrame::FrameEndPass;
}
