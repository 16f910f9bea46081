/*
 * Supplies the steps from which a field loop is put together: entering a map, running the parts of
 * a frame, handing over and presenting. On entry the map's events and collision worlds come first,
 * then the hero, then the target frame and camera, which are placed from the hero's transform. In
 * a frame TargetMatrix feeds fieldCamera, and viewCamera is updated from cameraFrame. The steps
 * share heroCharacter, which is null until BuildHero, so whatever uses TargetMatrix has to run
 * after it.
 */
#include "Loop/TFieldLoop.h"

#include <algorithm>
#include <cmath>

#include "AppFrame/vornGameWnd.h"
#include "AppFrame/vornLoopHolder.h"
#include "Camera/CurrentCamera.h"
#include "Common/vornLog.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/DressHeroModel.h"
#include "Loop/TLoadingLoop.h"
#include "MapManager/TMapWindow.h"
#include "Sound/TSoundManager.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornSprite8.h"

using namespace vornSDK;
using vornSDK::Common::WriteLogLine;
using vornSDK::DX8::CD3D8;

namespace {


constexpr uint32_t HandOver = AppFrame::FrameSkipDraw | AppFrame::FrameEndPass | AppFrame::FrameRemoveSelf;

// Every mesh and child of the frame dropped.
void EmptyFrame(DX8::CFrame& frame) {
  frame.GetMeshes().clear();
  frame.RemoveAllChildren();
}

}  // namespace

// The map is given viewCamera and the three frames, so they must stay declared before it in the
// class: members are built in declaration order, whatever the order of this list.
TFieldLoop::TFieldLoop(AppFrame::CGameWnd* ownerObject)
    : CGameLoop(40, true),
      owner(ownerObject),
      sceneFrame(DX8::CreateFrame("Scene", DX8::IdentityMatrix())),
      targetFrame(DX8::CreateFrame("Target", DX8::IdentityMatrix())),
      cameraFrame(DX8::CreateFrame("Camera", DX8::IdentityMatrix())),
      map(&viewCamera, sceneFrame, cameraFrame, targetFrame) {}

// This also runs when a derived constructor fails, and heroCharacter is still null if that
// happened before BuildHero. The hero member is destroyed only after this body, so the character
// it keeps can still be handed to the hook.
TFieldLoop::~TFieldLoop() {
  // Also when the loop goes without leaving its map (the stack cleared).
  if (heroCharacter == nullptr || FieldLoopServices.releaseHero == nullptr) return;
  // An exception leaving a destructor would end the process, so a failure stops here.
  try {
    FieldLoopServices.releaseHero(heroCharacter);
  } catch (...) {
    WriteLogLine("field loop: the hero could not be taken out of the field's registries");
  }
}

D3DXMATRIX TFieldLoop::TargetMatrix() const {
  // A copy, so the changes below leave the hero's own node as it is.
  D3DXMATRIX target = *FIELD_HOOK(bodyNode)(heroCharacter)->GetWorldMatrix();
  target._31 = -target._31;
  target._32 = -target._32;
  target._33 = -target._33;
  target._42 += 1.2f;
  return target;
}

// The result is in degrees, from -180 to 180, and comes from the reversed direction: acos of its x
// gives the size, its z the sign. Facing (0,0,1) gives acos(0) = 90, turned to -90 because the
// reversed z is -1; facing (-1,0,0) gives 0.
float TFieldLoop::BehindYaw(const D3DXVECTOR3& direction) {
  // Rounding can push the x of a unit vector just past 1, where acos answers NaN.
  const float x = std::clamp(-direction.x, -1.0f, 1.0f);
  float yaw = std::acos(x) * 57.29578f;
  if (-direction.z < 0.0f) yaw = -yaw;
  return yaw;
}

TFieldLoop::TEntry TFieldLoop::ChooseEntry(const std::string& mapFileName, uint32_t entry) {
  TEntry chosen;
  // Both the entry value and the map name must match. Otherwise the stored point is kept for later
  // and the entry is looked up in the map; clearing the name below is what uses the point up.
  if (entry == ReturnPointEntry && ReturnPointMapName == mapFileName) {
    chosen.position = D3DXVECTOR3(ReturnPointPosition[0], ReturnPointPosition[1], ReturnPointPosition[2]);
    chosen.direction = D3DXVECTOR3(ReturnPointDirection[0], ReturnPointDirection[1], ReturnPointDirection[2]);
    ReturnPointMapName.clear();
    return chosen;
  }
  const TPlacementRecord* placement = map.FindPlacement(entry);
  chosen.position = placement->position;
  chosen.direction = placement->orientation;
  return chosen;
}

void TFieldLoop::LoadMapScene() {
  SetCurrentCollisions(map.GetBodyCollision(), map.GetCameraCollision(), map.GetHitCollision());
  GetInterfaceManager()->Setup(&viewCamera, map.GetMapMarker());
  FIELD_HOOK(loadMapEvents)(map, sceneFrame, cameraFrame, targetFrame);
  map.GetBodyCollision()->Build();
  map.GetCameraCollision()->Build();
  map.GetHitCollision()->Build();
}

void TFieldLoop::BuildHero(bool dungeon, const TEntry& entry) {
  hero = FIELD_HOOK(createHero)(dungeon, entry.position, entry.direction, sceneFrame, &heroCharacter);
  FIELD_HOOK(loadVoices)(heroCharacter, "character00.tbl");
  DressHeroModel(heroCharacter, dungeon);
}

void TFieldLoop::PlaceTargetFrame() {
  targetFrame->localMatrix = TargetMatrix();
  targetFrame->SetDirty();
}

void TFieldLoop::CreateFieldCamera() {
  fieldCamera.reset(new TCamera(cameraFrame, targetFrame, &viewCamera, TCamera::NearDistance, TCamera::FarDistance,
                                TCamera::NearElevation, TCamera::FarElevation, map.GetCameraCollision()));
  SetCurrentCamera(fieldCamera);
}

void TFieldLoop::ResetCameraBehind() {
  fieldCamera->ResetBehind(TargetMatrix(), BehindYaw(FIELD_HOOK(direction)(heroCharacter)));
}

void TFieldLoop::SettleCamera() {
  ResetCameraBehind();
  // The hero stands still during these updates, so all ten aim at the same target before the first
  // frame is drawn.
  for (int i = 0; i < 10; ++i) fieldCamera->Update(TargetMatrix());
  fieldCamera->Follow(sceneFrame.get());
  viewCamera.Update(*cameraFrame);
  D3DXVECTOR3 view;
  FIELD_HOOK(setCameraDirection)(heroCharacter, *fieldCamera->GetViewDirection(&view));
}

void TFieldLoop::SettleScene() {
  UpdateBodies();
  FIELD_HOOK(updateEventCharacters)();
  FIELD_HOOK(updateObjectVisuals)();
  for (int i = 0; i < 10; ++i) FIELD_HOOK(updateEventEffects)();
}

// A false answer also keeps the caller from reading the area name through the same null record.
bool TFieldLoop::PlayFieldMusic() {
  const TFieldRecord* record = GetFieldManager()->GetCurrentField();
  if (record == nullptr) {
    WriteLogLine("field loop: no current field record; no music, notice or companions");
    return false;
  }
  GetSoundManager()->SetSceneBgm(record->music);
  return true;
}

// The test uses areaName but the text kept is `shown`. With "A" for both, a second map of that
// area stays silent; with "A" shown as "A 2", the kept text differs from "A" and the next map of
// the area is announced again.
bool TFieldLoop::ShowAreaNotice(const std::string& areaName, const std::string& shown) {
  if (areaName.empty() || areaName == ShownPlaceName) return false;
  ShownPlaceName = shown;
  GetInterfaceManager()->ShowNotice(shown, true);
  return true;
}

// The key counts only while no event is busy, but a window already open is updated either way. If
// that update closes it, the answer is false and the field frame goes on.
bool TFieldLoop::RunMapKey() {
  TMapWindow* window = GetMapWindow();
  if (!FIELD_HOOK(isEventBusy)() && SharedInput->GetKeyTrigger(FieldMapKey, true)) {
    if (MapAllowedFlag == 0) {
      GetInterfaceManager()->ShowNotice(TMapWindow::RefusalNotice, false);
    } else if (!window->IsOpen() && window->Open()) {
      // Ends the frame at once, so the window's first Update comes a frame later and does not see
      // the key press that opened it.
      return true;
    }
  }
  if (!window->IsOpen()) return false;
  window->Update();
  return window->IsOpen();
}

// The pause button wins when both keys come in one frame. Raising FieldStopFlag before the event
// starts shuts this gate for the following frames and makes the rest of the current frame a
// stopped one.
void TFieldLoop::RunPauseKeys(bool blockedByGameOver) {
  if (FieldStopFlag != 0 || (blockedByGameOver && GameOverFlag != 0) || FIELD_HOOK(isEventBusy)()) return;
  if ((SharedInput->GetButtons() & FieldPauseButton) != 0) {
    FieldStopFlag = 1;
    FIELD_HOOK(startEvent)("PauseMenu", "");
  } else if (SharedInput->GetKeyTrigger(FieldSkipKey, true)) {
    // The field menu's skip path: the skip script itself is not registered.
    FieldStopFlag = 1;
    FIELD_HOOK(startEvent)("PauseMenu", "Skip");
  }
}

void TFieldLoop::FollowHero() {
  D3DXVECTOR3 view;
  FIELD_HOOK(setCameraDirection)(heroCharacter, *fieldCamera->GetViewDirection(&view));
  fieldCamera->Follow(sceneFrame.get());
}

void TFieldLoop::RunStoppedField() {
  FIELD_HOOK(runQueues)();
  GetInterfaceManager()->UpdateNotice();
}

// Code 6 means that nothing was asked for. Only code 3 reaches the teardown, so a dropped request
// leaves the map and its frames standing.
uint32_t TFieldLoop::TakeSceneRequest(bool tearDown) {
  std::string mapName;
  uint32_t entry = 0;
  const uint32_t code = FIELD_HOOK(takeSceneRequest)(&mapName, &entry);
  if (code == 6) return AppFrame::FrameEndPass;
  if (code != 3) {
    WriteLogLine("field loop: scene request " + std::to_string(code) + " (" + mapName +
                 ") taken by a field loop, dropped");
    return AppFrame::FrameEndPass;
  }
  if (tearDown) {
    GetFieldManager()->LeaveMap();
    EmptyFrame(*sceneFrame);
    EmptyFrame(*cameraFrame);
  }
  // The new loop joins the stack before this one leaves it through HandOver.
  owner->GetLoopStack().AddLoop(AppFrame::make_smart_ptr(new TLoadingLoop(owner)));
  return HandOver;
}

bool TFieldLoop::BeginFieldScene() {
  CD3D8& d3d = CD3D8::GetInstance();
  d3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour, 1.0f, 0);
  return SUCCEEDED(d3d.device->BeginScene());
}

void TFieldLoop::EndFieldScene() {
  CD3D8& d3d = CD3D8::GetInstance();
  d3d.device->EndScene();
  d3d.Present();
}

// Answers true even when the scene could not be begun, so the field is not drawn in place of an
// open map screen.
bool TFieldLoop::DrawMapScreen() {
  TMapWindow* window = GetMapWindow();
  if (!window->IsOpen()) return false;
  if (!BeginFieldScene()) return true;
  window->Draw();
  DX8::FlushSprites();
  EndFieldScene();
  return true;
}
