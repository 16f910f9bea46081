/*
 * Builds a town in its constructor and then runs it through two callbacks, one for the update and
 * one for the draw. An update goes from input through events to bodies and camera, and a request
 * for another scene is taken at its end. FieldStopFlag decides between the full frame and the
 * short stopped one. The draw reads what the update left in the scene tree and viewCamera.
 */
#include "Loop/TTownLoop.h"

#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/ShoulderCamera.h"
#include "MapManager/TMapWindow.h"
#include "Sound/TSoundManager.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornSprite8.h"

using namespace vornSDK;

TTownLoop::TTownLoop(AppFrame::CGameWnd* owner, const std::string& mapFileName, uint32_t entry)
    : TFieldLoop(owner) {
  // These flags are set before the map loads, so event loading and the load scripts already see
  // the values of a town.
  FieldKind = TownFieldKind;
  TrainingFlag = 0;
  MapAllowedFlag = 1;
  ReturnItemFlag = 1;
  FieldEnteredFlag = 1;

  map.Load(mapFileName);
  // Placements belong to the map, so the entry can be looked up only after Load.
  const TEntry start = ChooseEntry(mapFileName, entry);
  LoadMapScene();
  FIELD_HOOK(placeEventObjects)();
  FIELD_HOOK(runLoadScripts)();
  clearColour = map.GetMapPart()->backgroundColor;

  BuildHero(false, start);
  FIELD_HOOK(addHeroEventObject)(heroCharacter, &map);
  RegisterBody(heroCharacter);
  FIELD_HOOK(setEventHero)(hero);
  FIELD_HOOK(resetClassCounters)();

  PlaceTargetFrame();
  CreateFieldCamera();
  // In a town the eye hangs under the scene.
  sceneFrame->AddChild(cameraFrame);
  // The frame now has a parent, so its world matrix has to be worked out again.
  cameraFrame->SetDirty();
  SettleCamera();
  SettleScene();

  if (PlayFieldMusic()) {
    const std::string& area = GetFieldManager()->GetCurrentField()->areaName;
    ShowAreaNotice(area, area);
  }

  // The callbacks come last, when everything a frame touches has been built.
  SetUpdater(VTL::make_member_result_callback(this, &TTownLoop::CallFrameUpdate));
  SetRenderer(VTL::make_member_callback(this, &TTownLoop::Draw));
}

TTownLoop::~TTownLoop() = default;

uint32_t TTownLoop::CallFrameUpdate() { return GuardedFrame(this, &TTownLoop::UpdateFrame); }

uint32_t TTownLoop::UpdateFrame() {
  SharedInput->Update();
  // While the map screen is open the frame ends here, so the button tracker is not updated and a
  // scene request waits until it closes.
  if (RunMapKey()) return AppFrame::FrameEndPass;
  RunPauseKeys(false);
  SharedButtonTracker->Update();

  bool stopped = FieldStopFlag != 0;
  if (!stopped) {
    FIELD_HOOK(updateEvents)();
    // Read again because an event may have stopped the field just now; the rest of the frame must
    // then be left out.
    stopped = FieldStopFlag != 0;
  }
  if (stopped) {
    RunStoppedField();
    return TakeSceneRequest(false);
  }

  FIELD_HOOK(updateHealOverTime)();
  GetSoundManager()->Update();
  GetInterfaceManager()->Update();
  FIELD_HOOK(updateEventEffects)();
  UpdateBodies();
  GetMapWindow()->RecordVisit();
  // An event camera replaces only the field camera's step. viewCamera is updated from cameraFrame
  // in both cases.
  if (!FIELD_HOOK(isEventCameraActive)()) RunFieldCamera();
  viewCamera.Update(*cameraFrame);
  return TakeSceneRequest(false);
}

void TTownLoop::RunFieldCamera() {
  const D3DXMATRIX target = TargetMatrix();
  // The player turns the camera only with control of the field and no busy event; the update below
  // follows the hero regardless.
  if (FieldControlFlag != 0 && !FIELD_HOOK(isEventBusy)()) RunTownShoulderCamera(*fieldCamera);
  fieldCamera->Update(target);
  FollowHero();
}

void TTownLoop::Draw() {
  // A lost device cannot be drawn to, so the frame is left out.
  if (!DX8::CD3D8::GetInstance().TestCooperativeLevel()) return;
  if (DrawMapScreen()) return;
  FIELD_HOOK(updateEventCharacters)();
  FIELD_HOOK(updateObjectVisuals)();
  map.Draw();
  if (!BeginFieldScene()) return;
  DrawScene();
  EndFieldScene();
}

void TTownLoop::DrawScene() {
  sceneFrame->Draw(viewCamera);
  DX8::RenderAllModes();
  if (FIELD_HOOK(messageWindowLayer)() != 0) {
    FIELD_HOOK(drawMessageWindow)();
    GetInterfaceManager()->Draw();
  } else {
    GetInterfaceManager()->Draw();
    FIELD_HOOK(drawMessageWindow)();
  }
  DX8::FlushSprites();
}
