/*
 * Runs the dungeon field. The constructor loads the map, fills it with objects and events, adds
 * the hero and the camera, and then installs the update and draw callbacks. An update first steps
 * the screen shatter, which can hold the field; after that a frame takes either the short stopped
 * path or the full one from events through hits and bodies to the camera. Both paths end in
 * TakeRequest, through which the loop is left for another scene.
 */
#include "Loop/TBattleLoop.h"

#include <algorithm>

#include "Common/vornException.h"
#include "Common/vornString.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/FieldClock.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/ScreenSmash.h"
#include "Loop/ShoulderCamera.h"
#include "MapManager/TMapWindow.h"
#include "Sound/TSoundManager.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornSprite8.h"

using namespace vornSDK;

namespace {

bool PlayShatterSound(uint32_t id) { return GetSoundManager()->PlaySe(id, 0, false, false); }

}  // namespace

TBattleLoop::TBattleLoop(AppFrame::CGameWnd* owner, const std::string& mapFileName, uint32_t entry)
    : TFieldLoop(owner) {
  FieldKind = DungeonFieldKind;
  TrainingFlag = 0;
  BackFromDungeonFlag = 1;
  FieldEnteredFlag = 1;
  MapAllowedFlag = 1;
  ReturnItemFlag = 1;

  FIELD_HOOK(clearHits)();
  map.Load(mapFileName);
  const TEntry start = ChooseEntry(mapFileName, entry);
  LoadMapScene();
  FIELD_HOOK(placeEventObjects)();

  TFieldManager* fields = GetFieldManager();
  TFieldObjectManager* objects = fields->CreateObjectManager(mapFileName);
  map.GetMapMarker()->SetVisitedCells(GetMapWindow()->GetVisitedCells(mapFileName));
  // The value SetUpMap returns drives both AdvancePopPoints and CatchUp, with the load scripts run
  // in between.
  const uint32_t away = objects->SetUpMap(map, sceneFrame, cameraFrame);
  FIELD_HOOK(runLoadScripts)();
  objects->AdvancePopPoints(away);
  catchUpFrames = objects->CatchUp(away);
  for (int i = 0; i < 10; ++i) FIELD_HOOK(updateEventEffects)();
  clearColour = map.GetMapPart()->backgroundColor;

  BuildHero(true, start);
  // From here on the hero is filed with the events, bodies, hits and field, which all take the
  // pointer that BuildHero has set.
  FIELD_HOOK(addHeroEventObject)(heroCharacter, &map);
  RegisterBody(heroCharacter);
  FIELD_HOOK(addHitTarget)(heroCharacter);
  fields->AddCharacter(heroCharacter);
  FIELD_HOOK(setEventHero)(hero);
  if (FIELD_HOOK(classSkillCountdown)() != 0) FIELD_HOOK(restoreClassSkillEffect)(heroCharacter);

  PlaceTargetFrame();
  CreateFieldCamera();
  SettleCamera();
  SettleScene();

  // Without a record there is no current field to read, so the area notice, the companions and the
  // kind test at the end are passed over.
  const bool hasRecord = PlayFieldMusic();
  if (hasRecord) {
    EnterArea();
    if (fields->GetCurrentField()->areaName != LabyrinthName) fields->PlaceCompanions();
  }

  SetUpdater(VTL::make_member_result_callback(this, &TBattleLoop::GuardedUpdate));
  SetRenderer(VTL::make_member_callback(this, &TBattleLoop::Draw));
  AttachScreenSmash(&viewCamera, sceneFrame.get(), cameraFrame.get(),
                    VTL::make_function_result_callback(&PlayShatterSound, 105u),
                    VTL::make_function_result_callback(&PlayShatterSound, 108u));

  if (hasRecord && fields->GetCurrentField()->kind != 0) {
    VORN_THROW(Common::CException, "不正なマップのロード");
  }
}

// The kept shatter scene points at this loop's camera and frames, so it has to be forgotten here,
// before those members are destroyed.
TBattleLoop::~TBattleLoop() { DetachScreenSmash(); }

void TBattleLoop::EnterArea() {
  TFieldManager* fields = GetFieldManager();
  const std::string& area = fields->GetCurrentField()->areaName;
  const std::string shown = area == LabyrinthName ? Common::MakeString("キャロドの迷宮%d階", *fields->GetFloor()) : area;
  // Time is added only when the notice is shown, and the new total never passes MostTime.
  if (!ShowAreaNotice(area, shown)) return;
  fields->SetTimeLeft(std::min(*fields->GetTimeLeft() + FloorTime, MostTime));
}

uint32_t TBattleLoop::GuardedUpdate() {
  // While the shatter holds the field, the whole frame is skipped, input and clock included.
  if (!StepScreenSmash()) return 0;
  return GuardedFrame(this, &TBattleLoop::UpdateFrame);
}

uint32_t TBattleLoop::UpdateFrame() {
  SharedInput->Update();
  if (RunMapKey()) return AppFrame::FrameEndPass;
  RunPauseKeys(true);

  // The flag is read again after updateEvents because an event may stop the field; the rest of
  // that same frame is then left out.
  bool stopped = FieldStopFlag != 0;
  if (!stopped) {
    AdvanceFieldClock();
    SharedButtonTracker->Update();
    FIELD_HOOK(updateEvents)();
    stopped = FieldStopFlag != 0;
  }
  if (stopped) {
    RunStoppedField();
    // A stopped field still takes scene requests, so an event can change the scene while it holds
    // the field.
    return TakeRequest();
  }

  FIELD_HOOK(updateHealOverTime)();
  GetSoundManager()->Update();
  GetFieldManager()->Update();
  FIELD_HOOK(updateHits)();
  FIELD_HOOK(checkTriggers)();
  FIELD_HOOK(updateEventEffects)();
  UpdateBodies();
  GetInterfaceManager()->Update();
  GetMapWindow()->RecordVisit();
  // An event camera replaces only the player's camera step; the view is still refreshed from
  // cameraFrame below.
  if (!FIELD_HOOK(isEventCameraActive)()) RunFieldCamera();
  viewCamera.Update(*cameraFrame);
  return TakeRequest();
}

uint32_t TBattleLoop::TakeRequest() {
  const uint32_t flags = TakeSceneRequest(true);
  // Has to happen before the destructor runs: that drops an attached shatter, while one taken off
  // the scene here lives on for the next dungeon.
  if ((flags & AppFrame::FrameRemoveSelf) != 0) HandOverScreenSmash();
  return flags;
}

void TBattleLoop::RunFieldCamera() {
  const D3DXMATRIX target = TargetMatrix();
  // Without the player's control, during an event or after game over, the shoulders are ignored
  // but the camera still follows its target.
  if (FieldControlFlag != 0 && !FIELD_HOOK(isEventBusy)() && GameOverFlag == 0) {
    RunDungeonShoulderCamera(*fieldCamera, target, BehindYaw(FIELD_HOOK(direction)(heroCharacter)));
  } else {
    fieldCamera->Update(target);
  }
  FollowHero();
}

void TBattleLoop::Draw() {
  if (!DX8::CD3D8::GetInstance().TestCooperativeLevel()) return;
  if (DrawMapScreen()) return;
  FIELD_HOOK(updateEventCharacters)();
  FIELD_HOOK(updateObjectVisuals)();
  GetFieldManager()->UpdateModels();
  map.Draw();
  // EndFieldScene is reached only when the scene has begun.
  if (!BeginFieldScene()) return;
  DrawScene();
  // Comes after DrawScene has flushed its sprites, so the shatter lies over the interface and the
  // message window too.
  DrawScreenSmash();
  EndFieldScene();
}

void TBattleLoop::DrawScene() {
  sceneFrame->Draw(viewCamera);
  DX8::RenderAllModes();
  GetInterfaceManager()->Draw();
  FIELD_HOOK(drawMessageWindow)();
  DX8::FlushSprites();
}
